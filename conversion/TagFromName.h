#pragma once

#include <memory>
#include <string>

#include "conversion/Converter.h"
#include "conversion/NameFields.h"
#include "conversion/NamePattern.h"
#include "conversion/NameReading.h"
#include "fileops/FileOperation.h"
#include "formats/ListedExtensions.h"
#include "formats/TagWriter.h"
#include "identity/AudioIdentity.h"

namespace brimsel {

// What filling tags from names does, the same for every file of a batch.
struct TagFromNameOptions {
  // The pattern the names are read with (parsed for PatternUse::Reading).
  std::shared_ptr<const TNamePattern> Pattern;
  bool Overwrite = false;    // replace values the tags hold; otherwise only empty fields are filled
  bool Underscores = false;  // "_" in a name counts as a blank
  unsigned Id3v2Version = Id3v2Version4;  // of a new ID3v2 tag: 3 or 4
  FormatSet Formats = FormatSet::Mpeg;
  // Plan reads the audio identity of a file to write (a real run does; a dry run needs none).
  bool ReadIdentity = true;
};

enum class TagAction { Tag, Unchanged, Skip, Fail };

// What one file's name and tags say, before anything on disk changes.
struct TagPlan {
  std::string Source;
  TagAction Action = TagAction::Skip;
  std::string Reason;  // why it is skipped, failed or unchanged; empty otherwise
  // The values to write, in the order of the naming fields (NameField): the fields the name
  // gives that the tags leave empty (all that differ, with Overwrite).
  TagValues Values;
  // Values the file reads from an ID3v1 tag, which the new ID3v2 tag in front of it takes over
  // (a file with an ID3v2 tag is read from that tag alone, so without them it would read less).
  TagValues Carried;
  // What the file reads, values written included, once written: the check of the copy.
  NameFields Expected;
  // The audio identity of the file as planned, which the copy must keep.
  AudioIdentity Audio;
  // An MPEG file without an ID3v2 tag: its copy starts with room for the new tag.
  bool RoomForTag = false;
};

// The reason of a file whose tags hold every field its name gives.
inline constexpr std::string_view TagsHoldTheName =
    "the tags already hold every value the name gives";

// Fills a file's empty tag fields from its name: reads its tags with Brimsel's readers (stream
// check included), reads its name with the pattern, and writes the missing values through one
// checked copy (TTagWrite). One object per thread; it reuses its readers.
class TTagFromName {
 public:
  explicit TTagFromName(TagFromNameOptions options) : FOptions(std::move(options)) {}

  // Reads the file and decides what to write; changes nothing on disk. `fields`, when given,
  // are the values the tags hold (read already by the caller); `formats` then unused.
  TagPlan Plan(const std::string& path);
  TagPlan Plan(const std::string& path, const NameFields& held, bool fromID3v1Only);
  // Writes a plan whose action is Tag through `operation` (in a dry run only the checks): the
  // plan comes back with Fail and the reason when the write is abandoned.
  TagPlan Apply(TagPlan plan, TFileOperation& operation);

  const TagFromNameOptions& Options() const { return FOptions; }

 private:
  // Checks the written copy against the plan: values read back, stream, audio identity.
  bool CheckCopy(const TagPlan& plan, const std::string& original, const std::string& copy,
                 std::string& reason);

  TagFromNameOptions FOptions;
  TConverter FReader;
};

// The values of a plan as the naming fields they fill (Expected merged for naming).
NameFields FieldsAfter(const TagPlan& plan);

}  // namespace brimsel
