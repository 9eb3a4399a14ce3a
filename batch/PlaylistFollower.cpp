#include "batch/PlaylistFollower.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <span>

#include "batch/CompanionRules.h"
#include "batch/FolderEntries.h"
#include "batch/PlaylistText.h"
#include "fileops/FileOperation.h"
#include "fileops/RewriteGroup.h"
#include "platform/PathText.h"
#include "platform/ReadOnlyFile.h"
#include "platform/StepWorkers.h"

namespace brimsel {

namespace {

// The new bytes of the playlists waiting for their group's rewrite are held up to this much.
constexpr std::size_t MaxHeldBytes = std::size_t{64} << 20U;
// How many playlists are read and planned side by side before they are taken in turn: enough
// that the threads' start on a share (a wake-up each) weighs little against its reading.
constexpr unsigned PlannedAtOnce = 256;

// The playlists in `folder`, and with `recursive` in the folders below it.
void FindPlaylists(TFolderListings& listings, const std::string& folder, bool recursive,
                   std::vector<std::string>& found) {
  for (const FolderEntry& entry : listings.List(folder).Entries) {
    if (entry.Link) continue;
    const std::string path = JoinPath(folder, entry.Name);
    if (entry.Folder) {
      if (recursive) FindPlaylists(listings, path, recursive, found);
    } else if (PlaylistKindOf(entry.Name) != nullptr) {
      found.push_back(path);
    }
  }
}

}  // namespace

TPlaylistFollower::TPlaylistFollower(TFolderListings& listings,
                                     const std::vector<std::string>& namedFolders, bool recursive,
                                     const std::vector<std::string>& playlistFolders, bool dryRun,
                                     unsigned threads)
    : FDryRun(dryRun), FThreads(threads) {
  std::set<std::string> seen;
  const auto find = [&](const std::string& folder, bool below) {
    std::vector<std::string> found;
    FindPlaylists(listings, folder, below, found);
    for (std::string& path : found) {
      if (seen.insert(path).second) FNamedPlaylists.push_back(std::move(path));
    }
  };
  for (const std::string& folder : namedFolders) find(folder, recursive);
  // A playlist folder is looked at with its sub-folders: it holds playlists, not albums.
  for (const std::string& folder : playlistFolders) find(AbsolutePath(folder), true);
}

void TPlaylistFollower::Followed(const std::string& from, const std::string& to, bool copy) {
  FPlaces[AbsolutePath(from)] = Place{AbsolutePath(to), copy};
}

void TPlaylistFollower::CompanionPlaylist(const std::string& from, const std::string& to) {
  FCompanions.push_back(Playlist{FDryRun ? from : to, FolderOf(from), to, true});
}

void TPlaylistFollower::Finish(TFileOperation& operation,
                               const std::function<void(const CompanionResult&)>& done) {
  // Nothing went anywhere: no playlist has an entry to rewrite, so none is read.
  if (FPlaces.empty() && FCompanions.empty()) return;
  // The rewrites go to the disk in groups (see TFileOperation::RewriteAll); the outcomes are
  // handed on in the playlists' order, each group's after it is made.
  std::vector<Planned> planned;
  const std::size_t groupSize = RewriteGroupSize();
  std::size_t writes = 0;
  std::size_t bytes = 0;
  // The threads that read the playlists. They end before a group's rewrites are made: a group
  // holds a descriptor for every new file, and while a process has other threads, each growth
  // of its descriptor table waits for the kernel's grace period.
  std::optional<TStepWorkers> readers;
  const auto flush = [&] {
    readers.reset();
    std::vector<FileRewrite> rewrites;
    rewrites.reserve(writes);
    for (const Planned& one : planned) {
      if (one.Entries > 0) rewrites.push_back(FileRewrite{one.Result.Of, one.Text, {}});
    }
    operation.RewriteAll(rewrites);
    auto written = rewrites.begin();
    for (Planned& one : planned) {
      if (one.Entries > 0) {
        const FileOpResult& result = (written++)->Result;
        one.Result.Result.Reason = result.Reason;
        if (result.Outcome == FileOpOutcome::Done) {
          one.Result.Result.Action = ConvertAction::Moved;
          one.Result.Result.Destination = one.Result.Of;
          one.Result.Entries = one.Entries;
        } else {
          one.Result.Result.Action = ConvertAction::Failed;
        }
      }
      done(one.Result);
    }
    planned.clear();
    writes = 0;
    bytes = 0;
  };
  const auto add = [&](std::optional<Planned>& one) {
    if (!one) return;
    if (one->Entries > 0) ++writes;
    planned.push_back(std::move(*one));
    bytes += planned.back().Text.size();
    if (writes == groupSize || bytes >= MaxHeldBytes) flush();
  };
  // The playlists to read, the companions first; one that went with its album is rewritten at
  // its new place, not where it was.
  std::vector<Playlist> playlists = FCompanions;
  for (const std::string& path : FNamedPlaylists) {
    if (!FPlaces.contains(path)) playlists.push_back(Playlist{path, FolderOf(path), path, false});
  }
  // They are read and planned a share at a time on the batch's threads (reading is what takes
  // the time, and it runs side by side), then taken in order; a share's new bytes are held
  // besides those of the group.
  std::vector<std::optional<Planned>> share;
  for (std::size_t start = 0; start < playlists.size(); start += PlannedAtOnce) {
    const std::size_t count = std::min<std::size_t>(PlannedAtOnce, playlists.size() - start);
    share.assign(count, std::nullopt);
    const auto plan = [&](std::size_t i) { share[i] = Plan(playlists[start + i]); };
    if (!readers) readers.emplace(std::min<unsigned>(FThreads, PlannedAtOnce));
    readers->Run(count, plan);
    for (std::optional<Planned>& one : share) add(one);
  }
  flush();
}

std::optional<TPlaylistFollower::Planned> TPlaylistFollower::Plan(const Playlist& playlist) const {
  const PlaylistKind* kind = PlaylistKindOf(FileNameOf(playlist.Path));
  std::string bytes;
  if (kind == nullptr || !ReadWholeFile(playlist.Bytes, bytes)) return {};
  // A playlist that stays leads to files that moved; one that went along with its album also
  // to the copies, since it lies beside them.
  const NewPlaceOf newPlaceOf = [&](const std::string& path) -> std::optional<std::string> {
    const auto found = FPlaces.find(path);
    if (found == FPlaces.end() || (found->second.Copy && !playlist.Companion)) return {};
    return found->second.Path;
  };
  // A file that stays where a playlist names it (for entries written on Windows).
  const FileThere fileThere = [](const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  };
  PlaylistRewrite rewrite = RewritePlaylist(bytes, *kind, playlist.OldFolder,
                                            FolderOf(playlist.Path), newPlaceOf, fileThere);
  Planned planned;
  CompanionResult& result = planned.Result;
  result.What = CompanionResult::Kind::Playlist;
  result.Of = playlist.Path;
  result.Result.Source = playlist.Path;
  if (!rewrite.Reason.empty()) {
    result.Result.Action = ConvertAction::Skipped;
    result.Result.Reason = rewrite.Reason;
    return planned;
  }
  if (rewrite.Entries == 0) return {};
  planned.Text = std::move(rewrite.Text);
  planned.Entries = rewrite.Entries;
  return planned;
}

}  // namespace brimsel
