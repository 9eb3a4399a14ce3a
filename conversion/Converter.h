#pragma once

#include <string>

#include "fileops/FileOperation.h"
#include "mpeg/MPEGaudio.h"
#include "platform/FileReadCache.h"
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"

namespace brimsel {

// Filled by the caller for each file: the window from its folder list and its two check boxes,
// the command line from its arguments.
struct ConvertOptions {
  std::string CurrentDir;     // the file's folder, without a trailing "/" except for "/" itself
  bool GenreFolders = false;  // "Separar por Gênero"
  bool KeepOriginal = false;  // "Manter arquivo original": copy instead of move
};

enum class ConvertAction { Moved, Copied, Unchanged, Skipped, Failed };

struct ConvertResult {
  std::string Source;
  ConvertAction Action = ConvertAction::Skipped;
  std::string Destination;  // empty when nothing was planned
  std::string Reason;       // why skipped, failed or unchanged; empty otherwise
  bool Abandoned = false;   // a stop request cut the copy short: nothing changed
};

// What the tags of one file say, before anything on disk changes.
struct ConvertPlan {
  std::string Source;
  bool Qualifies = false;   // a valid stream with a title or an artist
  std::string Reason;       // why not, when it does not qualify
  std::string Title;        // cleaned
  std::string Artist;       // cleaned
  std::string Genre;        // cleaned and trimmed
  std::string GenreDir;     // the genre folder to create; empty when none
  std::string Destination;  // the full destination path
  bool KeepOriginal = false;
};

// The conversion of one file: stream check, tag lookup with its precedence, the destination
// name, and one move or copy. One object per thread; it reuses its readers for every file.
class TConverter {
 public:
  TConverter() = default;

  // Reads, plans and applies in one go.
  ConvertResult ConvertFile(const std::string& path, const ConvertOptions& options,
                            TFileOperation& operation);
  // Reads the file and forms its destination; changes nothing on disk.
  ConvertPlan Plan(const std::string& path, const ConvertOptions& options);
  // Creates the genre folder when asked for, then moves or copies the file.
  static ConvertResult Apply(const ConvertPlan& plan, TFileOperation& operation);

  // Values of the file handled last.
  const std::string& Title() const { return FTitle; }
  const std::string& Artist() const { return FArtist; }
  const std::string& Genre() const { return FGenre; }
  const std::string& TargetDir() const { return FTargetDir; }

 private:
  // Sets FTitle, FArtist and FGenre from the file's tags; returns a reason when it does not.
  std::string ReadTags(const std::string& path);

  // One open and a few block reads serve every reader of the file being planned.
  TFileReadCache FCache;
  TMPEGaudio FAudio;
  TID3v1 FTagV1;
  TID3v2 FTagV2;
  std::string FTitle;
  std::string FArtist;
  std::string FGenre;
  std::string FTargetDir;
};

}  // namespace brimsel
