#include "batch/CompanionMover.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "batch/CompanionRules.h"
#include "batch/FolderEntries.h"
#include "batch/PlaylistFollower.h"
#include "fileops/FileMover.h"
#include "fileops/FileOperation.h"
#include "fileops/PreparedMove.h"
#include "identity/AudioIdentity.h"
#include "platform/CancelToken.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

// A file's name without its extension ("01.flac": "01").
std::string_view StemOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// "1 track of the folder stays", "2 tracks of the folder stay".
std::string TracksStay(std::size_t count) {
  return count == 1 ? "1 track of the folder stays"
                    : std::to_string(count) + " tracks of the folder stay";
}

// The files of an artwork sub-folder, at any depth, relative to the source folder; false when
// it holds a listed audio file (then it is a folder of tracks, not of artwork).
bool ArtworkFiles(const TFileList& files, const std::string& base, const std::string& relative,
                  std::vector<std::string>& found) {
  for (const FolderEntry& entry : files.Listings().List(JoinPath(base, relative)).Entries) {
    const std::string path = JoinPath(relative, entry.Name);
    if (entry.Link) continue;
    if (entry.Folder) {
      if (!ArtworkFiles(files, base, path, found)) return false;
    } else if (files.IsListedName(entry.Name)) {
      return false;
    } else {
      found.push_back(path);
    }
  }
  return true;
}

}  // namespace

TCompanionMover::TCompanionMover(const TFileList& files, const BatchOptions& options,
                                 TFileOperation& operation, const TCancelToken& cancel,
                                 TPlaylistFollower& playlists, Done done,
                                 std::function<void(const std::string&)> vacated)
    : FFiles(files),
      FOptions(options),
      FOperation(operation),
      FCancel(cancel),
      FPlaylists(playlists),
      FDone(std::move(done)),
      FVacated(std::move(vacated)) {
  for (std::size_t i = 0; i < files.Count(); ++i) {
    if (files.Error(i).empty()) ++FFolders[FolderOf(files.Path(i))].Remaining;
  }
}

void TCompanionMover::List(const std::string& path, Folder& folder) const {
  folder.Listed = true;
  const std::vector<FolderEntry>& entries = FFiles.Listings().List(path).Entries;
  std::unordered_set<std::string_view> stems;
  for (const FolderEntry& entry : entries) {
    if (entry.Folder || entry.Link || !FFiles.IsListedName(entry.Name)) continue;
    folder.Tracks.push_back(entry.Name);
    stems.insert(StemOf(entry.Name));
  }
  std::vector<std::string> artwork;
  for (const FolderEntry& entry : entries) {
    const std::string& name = entry.Name;
    if (entry.Link) continue;
    if (entry.Folder) {
      std::vector<std::string> found;
      if (IsArtworkFolderName(name) && ArtworkFiles(FFiles, path, name, found)) {
        artwork.insert(artwork.end(), found.begin(), found.end());
      }
      continue;
    }
    if (FFiles.IsListedName(name)) continue;
    // The longest track stem that makes it a sidecar ("01.live.lrc" is of "01.live.flac"
    // rather than of "01.flac").
    bool sidecar = false;
    for (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0 && !sidecar;
         dot = name.rfind('.', dot - 1)) {
      const std::string_view stem = std::string_view(name).substr(0, dot);
      if (stems.contains(stem) && IsSidecarOf(name, stem)) {
        folder.Sidecars[std::string(stem)].push_back(name);
        sidecar = true;
      }
    }
    if (!sidecar && IsFolderCompanionName(name)) folder.Companions.push_back(name);
  }
  folder.Companions.insert(folder.Companions.end(), artwork.begin(), artwork.end());
}

void TCompanionMover::Before(std::size_t index) {
  if (!FFiles.Error(index).empty()) return;
  const std::string path = FolderOf(FFiles.Path(index));
  const auto found = FFolders.find(path);
  if (found != FFolders.end() && !found->second.Listed) List(path, found->second);
}

void TCompanionMover::After(std::size_t index, const ConvertResult& track) {
  if (!FFiles.Error(index).empty()) return;
  const std::string path = FolderOf(track.Source);
  const auto found = FFolders.find(path);
  if (found == FFolders.end()) return;
  Folder& folder = found->second;
  if (!folder.Listed) List(path, folder);
  // A duplicate counts as gone to its twin's folder.
  if (!FCutShort && (track.Action == ConvertAction::Moved ||
                     track.Action == ConvertAction::Copied || track.Duplicate)) {
    FollowTrack(track, folder);
  }
  if (folder.Remaining > 0) --folder.Remaining;
  if (folder.Remaining > 0) return;
  if (!FCutShort) FollowFolder(path, folder);
  FFolders.erase(found);
}

bool TCompanionMover::Take(const std::string& source, const std::string& destination,
                           CompanionResult& result) {
  if (FOptions.Duplicates != DuplicatePolicy::Off && FOperation.Exists(destination) &&
      SameBytes(source, destination)) {
    SettleDuplicate(source, destination, result);
    return false;
  }
  const bool copy = FOptions.Convert.KeepOriginal;
  return Went(source, destination,
              copy ? FOperation.Copy(source, destination) : FOperation.Move(source, destination),
              result);
}

bool TCompanionMover::Went(const std::string& source, const std::string& destination,
                           const FileOpResult& done, CompanionResult& result) {
  const bool copy = FOptions.Convert.KeepOriginal;
  ConvertResult& outcome = result.Result;
  outcome.Source = source;
  outcome.Destination = done.Destination.empty() ? destination : done.Destination;
  outcome.Reason = done.Reason;
  switch (done.Outcome) {
    case FileOpOutcome::Done:
      outcome.Action = copy ? ConvertAction::Copied : ConvertAction::Moved;
      break;
    case FileOpOutcome::Skipped:
      outcome.Action = done.SourceItself ? ConvertAction::Unchanged : ConvertAction::Skipped;
      break;
    case FileOpOutcome::Failed:
      outcome.Action = ConvertAction::Failed;
      break;
  }
  // A copy cut short by the token changed nothing, and the batch ends here.
  if (done.Abandoned) {
    FCutShort = true;
    return false;
  }
  const bool went = done.Outcome == FileOpOutcome::Done;
  if (went) {
    FPlaylists.Followed(source, outcome.Destination, copy);
    if (!copy) FVacated(TFileMover::ParentOf(source));
  }
  FDone(result);
  return went;
}

// A companion whose destination holds the same bytes is a duplicate: it stays, or goes to the
// trash, as the policy says.
void TCompanionMover::SettleDuplicate(const std::string& source, const std::string& twin,
                                      CompanionResult& result) {
  ConvertResult& outcome = result.Result;
  outcome.Source = source;
  outcome.Destination = twin;
  outcome.Action = ConvertAction::Skipped;
  outcome.Duplicate = true;
  if (FOptions.Duplicates == DuplicatePolicy::Trash) {
    const FileOpResult done = FOperation.Trash(source, twin);
    if (done.Outcome == FileOpOutcome::Done) {
      outcome.Trashed = true;
      FVacated(TFileMover::ParentOf(source));
    } else {
      outcome.Action = ConvertAction::Failed;
      outcome.Duplicate = false;
      outcome.Reason = done.Reason;
    }
  }
  FDone(result);
}

void TCompanionMover::FollowTrack(const ConvertResult& track, Folder& folder) {
  const std::string name = FileNameOf(track.Source);
  const std::string destinationFolder = FolderOf(track.Destination);
  folder.Going.push_back(name);
  if (std::find(folder.Destinations.begin(), folder.Destinations.end(), destinationFolder) ==
      folder.Destinations.end()) {
    folder.Destinations.push_back(destinationFolder);
  }
  // A duplicate kept stays where it is, as a copied file's source does.
  FPlaylists.Followed(track.Source, track.Destination,
                      track.Action == ConvertAction::Copied || (track.Duplicate && !track.Trashed));

  const std::string stem(StemOf(name));
  const auto found = folder.Sidecars.find(stem);
  if (found == folder.Sidecars.end()) return;
  const std::vector<std::string> sidecars = std::move(found->second);
  folder.Sidecars.erase(found);
  const std::string newStem(StemOf(FileNameOf(track.Destination)));
  const std::string sourceFolder = FolderOf(track.Source);
  for (const std::string& sidecar : sidecars) {
    if (FCancel.Cancelled() || FCutShort) {
      FCutShort = true;
      return;
    }
    CompanionResult result;
    result.What = CompanionResult::Kind::Sidecar;
    result.Of = track.Source;
    const std::string source = JoinPath(sourceFolder, sidecar);
    // A track's own cue sheet is a playlist too: its FILE line follows the track's new name.
    if (Take(source, JoinPath(destinationFolder, newStem + std::string(SidecarTail(sidecar, stem))),
             result) &&
        PlaylistKindOf(sidecar) != nullptr) {
      FPlaylists.CompanionPlaylist(source, result.Result.Destination);
    }
  }
}

void TCompanionMover::FollowFolder(const std::string& path, Folder& folder) {
  if (folder.Companions.empty() || folder.Going.empty()) return;
  std::sort(folder.Going.begin(), folder.Going.end());
  const std::size_t stay = static_cast<std::size_t>(
      std::count_if(folder.Tracks.begin(), folder.Tracks.end(), [&](const std::string& name) {
        return !std::binary_search(folder.Going.begin(), folder.Going.end(), name);
      }));
  std::string why;
  if (stay > 0) {
    why = TracksStay(stay);
  } else if (folder.Destinations.size() > 1) {
    why = "the folder's tracks go to " + std::to_string(folder.Destinations.size()) + " folders";
  }
  if (!why.empty()) {
    CompanionResult kept;
    kept.What = CompanionResult::Kind::FolderKept;
    kept.Of = path;
    kept.Result.Source = path;
    kept.Result.Action = ConvertAction::Skipped;
    kept.Result.Reason = std::move(why);
    FDone(kept);
    return;
  }
  const std::string& destination = folder.Destinations.front();
  if (destination == path) return;
  // Moves that can be prepared wait in a group: their intents go to the journal in one write,
  // and they are made and reported in the folder's order. Any other companion (a copy, a
  // duplicate, a move that goes the one-at-a-time way) is taken after the group before it.
  struct Waiting {
    CompanionResult Result;
    std::string Source;
    std::string Target;
  };
  std::vector<Waiting> waiting;
  std::vector<PreparedMove> moves;
  const auto followed = [this](const std::string& source, const CompanionResult& result) {
    if (PlaylistKindOf(FileNameOf(source)) != nullptr) {
      FPlaylists.CompanionPlaylist(source, result.Result.Destination);
    }
  };
  const auto flush = [&] {
    if (moves.empty()) return;
    if (FOperation.NoteMoves(moves)) {
      for (PreparedMove& move : moves) move.Make();
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
      Waiting& one = waiting[i];
      if (Went(one.Source, one.Target, FOperation.FinishMove(moves[i]), one.Result)) {
        followed(one.Source, one.Result);
      }
    }
    waiting.clear();
    moves.clear();
  };
  const bool grouping = !FOptions.Convert.KeepOriginal;
  for (const std::string& relative : folder.Companions) {
    if (FCancel.Cancelled() || FCutShort) {
      flush();
      FCutShort = true;
      return;
    }
    CompanionResult result;
    result.What = CompanionResult::Kind::FolderFile;
    result.Of = path;
    const std::string source = JoinPath(path, relative);
    const std::string target = JoinPath(destination, relative);
    // An artwork file's sub-folders, made (and journaled) one level at a time, after the group
    // before it.
    std::string reason;
    bool folders = true;
    if (relative.find('/') != std::string::npos) flush();
    for (std::size_t slash = relative.find('/'); slash != std::string::npos && folders;
         slash = relative.find('/', slash + 1)) {
      folders = FOperation.MakeFolder(JoinPath(destination, relative.substr(0, slash)), reason);
    }
    if (!folders) {
      result.Result.Source = source;
      result.Result.Destination = target;
      result.Result.Action = ConvertAction::Failed;
      result.Result.Reason = "cannot create the folder: " + reason;
      FDone(result);
      continue;
    }
    PreparedMove move;
    if (grouping && !(FOptions.Duplicates != DuplicatePolicy::Off && FOperation.Exists(target)) &&
        FOperation.PrepareMove(source, target, move)) {
      waiting.push_back(Waiting{std::move(result), source, target});
      moves.push_back(std::move(move));
      continue;
    }
    flush();
    if (Take(source, target, result)) followed(source, result);
  }
  flush();
}

}  // namespace brimsel
