#pragma once

#include <memory>
#include <string>
#include <vector>

#include "conversion/NameFields.h"
#include "conversion/NamePattern.h"
#include "conversion/NameRules.h"
#include "fileops/FileOperation.h"
#include "formats/FormatReader.h"
#include "formats/ListedExtensions.h"
#include "formats/TagWriter.h"
#include "identity/AudioIdentity.h"
#include "mpeg/MPEGaudio.h"
#include "platform/FileSnapshot.h"
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"

namespace brimsel {

struct TagFromNameOptions;
struct TagPlan;
class TTagFromName;

// Filled by the caller for each file: the window from its folder list and its two check boxes,
// the command line from its arguments.
struct ConvertOptions {
  std::string CurrentDir;     // the file's folder, without a trailing "/" except for "/" itself
  bool GenreFolders = false;  // "Separar por Gênero"
  bool KeepOriginal = false;  // "Manter arquivo original": copy instead of move
  // The naming pattern; none means the default "%artist% - %title%".
  std::shared_ptr<const TNamePattern> Pattern;
  // Where the pattern's path starts; empty means at CurrentDir.
  std::string TargetRoot;
  NameChoice Names = NameChoice::Auto;  // whose name rules the new names meet
  // Mpeg: the designed way only. All: a file without a valid MPEG stream is read through
  // TagLib as well.
  FormatSet Formats = FormatSet::Mpeg;
  // Every name made from tags transliterated to ASCII, for players and volumes that show only
  // ASCII (`rename --ascii`).
  bool AsciiNames = false;
  // A file whose tags give neither title nor artist is first tagged from its name with these
  // options (`rename --from-name`), then named after its new tags; none: never.
  std::shared_ptr<const TagFromNameOptions> FromName;
  // The plan carries the source's audio shape, read from the bytes its tags are read from, for
  // a batch that looks for duplicates: their search reads no source a second time for it.
  bool AudioShapes = false;
};

enum class ConvertAction { Moved, Copied, Unchanged, Skipped, Failed };

struct ConvertResult {
  std::string Source;
  ConvertAction Action = ConvertAction::Skipped;
  std::string Destination;  // empty when nothing was planned
  std::string Reason;       // why skipped, failed or unchanged; empty otherwise
  bool Abandoned = false;   // a stop request cut the copy short: nothing changed
  TagValues Tags{};         // with FromName: the values written (in a dry run: that would be)
  // A duplicate (a batch with duplicates looked for): the file holds the same audio as (for a
  // companion: the same bytes as) Destination, its twin, which stays. The file stayed where it
  // is (Action Skipped), or went to the trash (Trashed; Action Skipped as well).
  bool Duplicate = false;
  bool Trashed = false;
};

// What the tags of one file say, before anything on disk changes.
struct ConvertPlan {
  std::string Source;
  bool Qualifies = false;                // a valid stream with a title or an artist
  std::string Reason;                    // why not, when it does not qualify
  std::string Title;                     // cleaned
  std::string Artist;                    // cleaned
  std::string Genre;                     // cleaned and trimmed
  std::string GenreDir;                  // the genre folder to create; empty when none
  std::vector<std::string> PatternDirs;  // the pattern's folders to create, outermost first
  std::string Destination;               // the full destination path
  bool KeepOriginal = false;
  // What the source name is, as its open found it: the move's journal lines carry this
  // identity, so applying it needs no second look. Unknown (Device 0) when the name is a link
  // or the file could not be opened.
  FileIdentity SourceIdentity;
  bool SourceIsFile = false;  // a regular file, not a link
  // With ConvertOptions::AudioShapes: the source's audio shape (Kind None: it has none, or it
  // could not be read); SourceShapeRead says it was looked for.
  bool SourceShapeRead = false;
  AudioShape SourceShape;
  // With FromName: the tags to write before the move, and how; none when the file's own tags
  // name it.
  std::shared_ptr<const TagPlan> Tagging;
  std::shared_ptr<const TagFromNameOptions> TagOptions;
};

// The conversion of one file: stream check, tag lookup with its precedence, the destination
// name, and one move or copy. One object per thread; it reuses its readers for every file.
class TConverter {
 public:
  TConverter();
  ~TConverter();
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  // Reads, plans and applies in one go.
  ConvertResult ConvertFile(const std::string& path, const ConvertOptions& options,
                            TFileOperation& operation);
  // Reads the file and forms its destination; changes nothing on disk.
  ConvertPlan Plan(const std::string& path, const ConvertOptions& options);
  // Creates the genre folder when asked for and the pattern's folders, then moves or copies
  // the file.
  static ConvertResult Apply(const ConvertPlan& plan, TFileOperation& operation);
  // The file's outcome from its move or copy (`done`).
  static ConvertResult Outcome(const ConvertPlan& plan, const FileOpResult& done);

  // Reads only the tags of a file into Fields(), without the stream check; returns a reason
  // when no tag gives them (the filename field is filled either way).
  std::string ReadFields(const std::string& path);
  // The same from a file already read (`file`, whose path is `path`).
  std::string ReadFields(const TFileSnapshot& file, const std::string& path);

  // Checks the stream, then fills Fields() from the file's tags; returns a reason when it
  // cannot (a file without a tag: "no ID3 tag", with its stream checked).
  std::string ReadTags(const std::string& path, FormatSet formats);
  // Whether the values of the file handled last came from an ID3v1 tag, the file having no
  // ID3v2 tag.
  bool FromID3v1Only() const { return FFromID3v1Only; }
  // Whether the file handled last is an MPEG file without an ID3v2 tag.
  bool MpegWithoutID3v2() const { return !FOtherFormat && !FTagV2.Present(); }

  // Values of the file handled last.
  const NameFields& Fields() const { return FFields; }
  const std::string& Title() const { return FFields[NameField::Title]; }
  const std::string& Artist() const { return FFields[NameField::Artist]; }
  const std::string& Genre() const { return FFields[NameField::Genre]; }
  const std::string& TargetDir() const { return FTargetDir; }

 private:
  // The same from a file of another format (`file`, named `path`), read through TagLib.
  std::string ReadOtherFormat(const TFileSnapshot& file, const std::string& path);
  // Why a file whose tags were read gives neither title nor artist.
  std::string NoNameReason() const;
  // The name rules of the destination folder: the option's, or its file system's for Auto.
  NameRules RulesFor(const ConvertOptions& options);

  // Apply without the tags: the folders, then the move or copy.
  static ConvertResult Place(const ConvertPlan& plan, TFileOperation& operation);
  // Fills the plan's tags from the file's name when its tags give neither title nor artist;
  // false, with the plan's reason extended, when the name gives none.
  bool TagFromName(ConvertPlan& plan, const ConvertOptions& options);

  std::unique_ptr<TTagFromName> FTagger;  // made for the first file that needs it
  TMPEGaudio FAudio;
  TID3v1 FTagV1;
  TID3v2 FTagV2;
  NameFields FFields;
  TFormatReader FOther;
  bool FOtherFormat = false;  // the file handled last was read through TagLib
  bool FV1WouldName = false;  // the ID3v2 tag names nothing, the unused ID3v1 tag would
  bool FFromID3v1Only = false;
  // Who the file handled last is, from its open; unknown for a link.
  FileIdentity FSourceIdentity;
  bool FSourceIsFile = false;
  bool FWantShape = false;  // ReadTags reads the file's audio shape too
  bool FSourceShapeRead = false;
  AudioShape FSourceShape;
  std::string FTargetDir;
  // The folder whose file system was looked at last, and its rules.
  std::string FProbedDir;
  NameRules FProbedRules = NameRules::Posix;
};

}  // namespace brimsel
