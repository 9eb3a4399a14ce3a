#pragma once

#include <string>
#include <vector>

// GCC 12 reports a false "potential null pointer dereference" inside CLI11's string helpers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

#include "batch/TagBatch.h"

namespace brimsel {

// The options of `brimsel-cli tag`.
struct TagSettings {
  std::string FromName;  // --from-name: the pattern the names are read with
  bool DryRun = false;
  bool Json = false;
  bool Recursive = false;
  std::string Formats = "mpeg";  // "mpeg" or "all"
  bool Overwrite = false;
  bool Underscores = false;
  unsigned Id3v2 = 4;  // --id3v2: the version of a new ID3v2 tag
  unsigned Jobs = 1;
  std::vector<std::string> Paths;
};

// The help text of the patterns that read names, with the field names from their one table.
std::string ReadingPatternHelp();

// Reads a pattern given to --from-name for PatternUse::Reading; a pattern that cannot be read
// is reported on standard error as a usage error (false), `command` naming the command.
bool ParseReadingPattern(const std::string& text, const char* command,
                         std::shared_ptr<const TNamePattern>& pattern);

// "artist \"Artist C\", title \"Song Five\"": the values of a file's line.
std::string TagValuesText(const TagValues& values);

// Fills empty tag fields from file names: plans every file (on several threads), writes the
// tags in list order through one journaled batch, and writes a line per file and a closing
// summary. The result is the exit status.
class TTagCommand {
 public:
  // Adds the options of `tag` to `command`; parsing fills `settings`.
  static void AddOptions(CLI::App& command, TagSettings& settings);

  explicit TTagCommand(TagSettings settings) : FSettings(std::move(settings)) {}
  int Run();

 private:
  TagSettings FSettings;
};

}  // namespace brimsel
