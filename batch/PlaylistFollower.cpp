#include "batch/PlaylistFollower.h"

#include <set>
#include <span>

#include "batch/CompanionRules.h"
#include "batch/FileList.h"
#include "batch/FolderEntries.h"
#include "batch/PlaylistText.h"
#include "fileops/FileOperation.h"
#include "platform/PathText.h"
#include "platform/ReadOnlyFile.h"

namespace brimsel {

namespace {

// The playlists in `folder`, and with `recursive` in the folders below it.
void FindPlaylists(const std::string& folder, bool recursive, std::vector<std::string>& found) {
  for (const FolderEntry& entry : ListFolder(folder)) {
    const std::string path = JoinPath(folder, entry.Name);
    if (entry.Folder) {
      if (recursive) FindPlaylists(path, recursive, found);
    } else if (PlaylistKindOf(entry.Name) != nullptr) {
      found.push_back(path);
    }
  }
}

}  // namespace

TPlaylistFollower::TPlaylistFollower(const std::vector<std::string>& namedFolders, bool recursive,
                                     bool dryRun)
    : FDryRun(dryRun) {
  std::set<std::string> seen;
  for (const std::string& folder : namedFolders) {
    std::vector<std::string> found;
    FindPlaylists(folder, recursive, found);
    for (std::string& path : found) {
      if (seen.insert(path).second) FNamedPlaylists.push_back(std::move(path));
    }
  }
}

void TPlaylistFollower::Followed(const std::string& from, const std::string& to, bool copy) {
  FPlaces[TFileList::Absolute(from)] = Place{TFileList::Absolute(to), copy};
}

void TPlaylistFollower::CompanionPlaylist(const std::string& from, const std::string& to) {
  FCompanions.push_back(Playlist{FDryRun ? from : to, TFileList::Folder(from), to, true});
}

void TPlaylistFollower::Finish(TFileOperation& operation,
                               const std::function<void(const CompanionResult&)>& done) {
  // Nothing went anywhere: no playlist has an entry to rewrite, so none is read.
  if (FPlaces.empty() && FCompanions.empty()) return;
  for (const Playlist& playlist : FCompanions) Rewrite(playlist, operation, done);
  for (const std::string& path : FNamedPlaylists) {
    // One that went with its album is rewritten above, at its new place.
    if (FPlaces.contains(path)) continue;
    Rewrite(Playlist{path, TFileList::Folder(path), path, false}, operation, done);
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
  const PlaylistRewrite rewrite = RewritePlaylist(bytes, *kind, playlist.OldFolder,
                                                  TFileList::Folder(playlist.Path), newPlaceOf);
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
