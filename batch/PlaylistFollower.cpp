#include "batch/PlaylistFollower.h"

#include <sys/stat.h>

#include <set>
#include <span>

#include "batch/CompanionRules.h"
#include "batch/FolderEntries.h"
#include "batch/PlaylistText.h"
#include "fileops/FileOperation.h"
#include "platform/PathText.h"
#include "platform/ReadOnlyFile.h"

namespace brimsel {

namespace {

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
                                     const std::vector<std::string>& playlistFolders, bool dryRun)
    : FDryRun(dryRun) {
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
  for (const Playlist& playlist : FCompanions) Rewrite(playlist, operation, done);
  for (const std::string& path : FNamedPlaylists) {
    // One that went with its album is rewritten above, at its new place.
    if (FPlaces.contains(path)) continue;
    Rewrite(Playlist{path, FolderOf(path), path, false}, operation, done);
  }
}

void TPlaylistFollower::Rewrite(const Playlist& playlist, TFileOperation& operation,
                                const std::function<void(const CompanionResult&)>& done) const {
  const PlaylistKind* kind = PlaylistKindOf(FileNameOf(playlist.Path));
  std::string bytes;
  if (kind == nullptr || !ReadWholeFile(playlist.Bytes, bytes)) return;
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
  const PlaylistRewrite rewrite = RewritePlaylist(bytes, *kind, playlist.OldFolder,
                                                  FolderOf(playlist.Path), newPlaceOf, fileThere);
  CompanionResult result;
  result.What = CompanionResult::Kind::Playlist;
  result.Of = playlist.Path;
  result.Result.Source = playlist.Path;
  if (!rewrite.Reason.empty()) {
    result.Result.Action = ConvertAction::Skipped;
    result.Result.Reason = rewrite.Reason;
    done(result);
    return;
  }
  if (rewrite.Entries == 0) return;
  const FileOpResult written = operation.Rewrite(playlist.Path, rewrite.Text);
  result.Result.Reason = written.Reason;
  if (written.Outcome == FileOpOutcome::Done) {
    result.Result.Action = ConvertAction::Moved;
    result.Result.Destination = playlist.Path;
    result.Entries = rewrite.Entries;
  } else {
    result.Result.Action = ConvertAction::Failed;
  }
  done(result);
}

}  // namespace brimsel
