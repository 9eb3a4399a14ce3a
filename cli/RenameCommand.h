#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/BatchOptions.h"
#include "conversion/NamePattern.h"
#include "conversion/NameRules.h"
#include "fileops/FileOperation.h"

namespace brimsel {

// The values of --on-conflict.
struct ConflictPolicyName {
  std::string_view Name;
  ConflictPolicy Policy;
};
inline constexpr std::array<ConflictPolicyName, 4> ConflictPolicyNames = {{
    {"skip", ConflictPolicy::Skip},
    {"overwrite", ConflictPolicy::Replace},
    {"number", ConflictPolicy::Number},
    {"ask", ConflictPolicy::Ask},
}};

// The values of --duplicates.
struct DuplicatePolicyName {
  std::string_view Name;
  DuplicatePolicy Policy;
};
inline constexpr std::array<DuplicatePolicyName, 2> DuplicatePolicyNames = {{
    {"keep", DuplicatePolicy::Keep},
    {"trash", DuplicatePolicy::Trash},
}};

// The options of `brimsel-cli rename`.
// Threads that read and check the files of a batch unless -j says otherwise: one per core, and
// never fewer than this. On a cold cache reading waits on the disk, not on the cores: 4 threads on
// 2 cores read about twice as fast as 2, while more threads than that slow a warm-cache run down
// (bench/README.md has the figures).
constexpr unsigned MinDefaultReadThreads = 4;
unsigned DefaultReadThreads();

struct RenameSettings {
  bool DryRun = false;
  bool Json = false;
  bool GenreFolders = false;
  bool KeepOriginal = false;
  bool Recursive = false;
  std::string Formats = "mpeg";              // "mpeg" or "all"
  std::optional<ConflictPolicy> OnConflict;  // none: ask on a terminal, else skip
  unsigned Jobs = DefaultReadThreads();
  std::shared_ptr<const TNamePattern> Pattern;  // none: the default "%artist% - %title%"
  std::string TargetRoot;  // --to: where the pattern's path starts; empty: each file's folder
  NameChoice Names = NameChoice::Auto;  // --names
  bool Prune = false;                   // --prune: remove the folders the batch left empty
  bool Companions = false;              // -c: companion files and playlists follow their tracks
  std::vector<std::string> PlaylistFolders;  // --playlists: more folders whose playlists follow
  bool AsciiNames = false;                   // --ascii: names made from tags in ASCII
  // --from-name: files whose tags give neither title nor artist are tagged from their names
  // first (a pattern parsed for reading); none: never.
  std::shared_ptr<const TNamePattern> FromName;
  // --duplicates: files of the same audio as one where they would go stay or go to the trash
  DuplicatePolicy Duplicates = DuplicatePolicy::Off;
  std::vector<std::string> Paths;
};

// The journal's record of who made a batch: this program, on the folders it was given (the
// folder of each file given).
BatchOrigin OriginOf(const std::vector<std::string>& paths);

// What a batch does to each file under these settings (its origin left to the caller);
// `unchosen` is the conflict policy when --on-conflict is not given.
BatchOptions BatchOptionsOf(const RenameSettings& settings, ConflictPolicy unchosen);

// Names the files of the given paths after their tags: plans every file (on several threads),
// applies the plans one at a time in list order through one batch's file operation, and writes
// a line per file and a closing summary. The result is the exit status.
class TRenameCommand {
 public:
  explicit TRenameCommand(RenameSettings settings) : FSettings(std::move(settings)) {}

  int Run();

 private:
  RenameSettings FSettings;
};

}  // namespace brimsel
