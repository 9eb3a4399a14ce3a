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
  // A name whose last dot comes first keeps its whole text, so ".flac" does not get an empty stem.
  // The view points into the argument, which must outlive it.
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
  // On a false return `found` may already hold some paths, so the caller has to drop it. Links are
  // passed over, neither followed nor collected.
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
  // Entries with an error are left out of the count, and Before and After return early for them
  // too. If the two disagreed, a folder would reach zero too early or not at all.
  for (std::size_t i = 0; i < files.Count(); ++i) {
    if (files.Error(i).empty()) ++FFolders[FolderOf(files.Path(i))].Remaining;
  }
}

void TCompanionMover::List(const std::string& path, Folder& folder) const {
  folder.Listed = true;
  // Two passes are needed: a sidecar can stand before its track in the listing, so all stems must
  // be known before any name is matched.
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
      // A fresh vector for each sub-folder, so that paths gathered before a listed audio file
      // turned up are dropped with it.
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
    // Dots are tried from right to left, which gives the longest stem first: "01.live.lrc" tries
    // "01.live", then "01". The test for a dot above position 0 also keeps `dot - 1` from wrapping
    // round.
    for (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0 && !sidecar;
         dot = name.rfind('.', dot - 1)) {
      const std::string_view stem = std::string_view(name).substr(0, dot);
      if (stems.contains(stem) && IsSidecarOf(name, stem)) {
        folder.Sidecars[std::string(stem)].push_back(name);
        sidecar = true;
      }
    }
    // A name already taken as a sidecar is not listed here as well, or it would be handled twice.
    if (!sidecar && IsFolderCompanionName(name)) folder.Companions.push_back(name);
  }
  folder.Companions.insert(folder.Companions.end(), artwork.begin(), artwork.end());
}

void TCompanionMover::Before(std::size_t index) {
  if (!FFiles.Error(index).empty()) return;
  const std::string path = FolderOf(FFiles.Path(index));
  const auto found = FFolders.find(path);
  // Listed once per folder: a second look, after the first track had moved, would miss that track
  // among the folder's own.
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
  // Companion moves made with the folder's last group are reported also when the batch stops.
  if (!FCutShort || FForeseen.contains(path)) FollowFolder(path, folder);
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
  // Each destination is kept once, so the size of the list is the number of different folders the
  // tracks went to.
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
  // Taken out of the map before the loop, so they follow once: if "01.flac" and "01.mp3" share the
  // stem "01", the first one to go takes the sidecars.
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

std::string TCompanionMover::StayReason(const Folder& folder, std::vector<std::string> going,
                                        std::size_t destinations) {
  std::sort(going.begin(), going.end());
  const std::size_t stay = static_cast<std::size_t>(
      std::count_if(folder.Tracks.begin(), folder.Tracks.end(), [&](const std::string& name) {
        return !std::binary_search(going.begin(), going.end(), name);
      }));
  if (stay > 0) return TracksStay(stay);
  if (destinations > 1) {
    return "the folder's tracks go to " + std::to_string(destinations) + " folders";
  }
  return {};
}

void TCompanionMover::FollowFolder(const std::string& path, Folder& folder) {
  // Moves foreseen with the folder's last group: made with it, or withdrawn (the group's moves
  // of the folder were not all made) and the companions taken as they would have been.
  if (const auto foreseen = FForeseen.find(path); foreseen != FForeseen.end()) {
    Foreseen record = std::move(foreseen->second);
    FForeseen.erase(foreseen);
    if (record.Made) {
      FinishGroup(record.Companions);
      return;
    }
    for (PreparedMove& move : record.Companions.Moves) FOperation.DropMove(move);
    if (FCutShort) return;
  }
  if (folder.Companions.empty() || folder.Going.empty()) return;
  std::string why = StayReason(folder, std::move(folder.Going), folder.Destinations.size());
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
  Group group;
  const auto flush = [&] {
    if (group.Moves.empty()) return;
    MakeGroup(group);
    group = Group{};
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
      group.Results.push_back(Waiting{std::move(result), source, target});
      group.Moves.push_back(std::move(move));
      continue;
    }
    flush();
    if (Take(source, target, result)) Followed(source, result);
  }
  flush();
}

void TCompanionMover::MakeGroup(Group& group) {
  if (FOperation.NoteMoves(group.Moves)) {
    for (PreparedMove& move : group.Moves) move.Make();
  }
  FinishGroup(group);
}

void TCompanionMover::FinishGroup(Group& group) {
  for (std::size_t i = 0; i < group.Moves.size(); ++i) {
    Waiting& one = group.Results[i];
    if (Went(one.Source, one.Target, FOperation.FinishMove(group.Moves[i]), one.Result)) {
      Followed(one.Source, one.Result);
    }
  }
}

void TCompanionMover::Followed(const std::string& source, const CompanionResult& result) {
  if (PlaylistKindOf(FileNameOf(source)) != nullptr) {
    FPlaylists.CompanionPlaylist(source, result.Result.Destination);
  }
}

void TCompanionMover::Foresee(std::vector<PreparedMove>& moves) {
  FInGroup.clear();
  if (!FForesight || FOptions.Convert.KeepOriginal || FCutShort || FCancel.Cancelled()) return;
  // The group's moves of each folder, the folders in the order of their last move (the order
  // in which their companions would follow).
  std::vector<std::pair<std::string, std::vector<std::size_t>>> folders;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    std::string path = FolderOf(moves[i].Source);
    const auto same = std::find_if(folders.begin(), folders.end(),
                                   [&path](const auto& one) { return one.first == path; });
    if (same == folders.end()) {
      folders.emplace_back(std::move(path), std::vector<std::size_t>{i});
    } else {
      same->second.push_back(i);
      std::rotate(same, same + 1, folders.end());
    }
  }
  for (auto& [path, own] : folders) {
    const auto found = FFolders.find(path);
    if (found == FFolders.end()) continue;
    const Folder& folder = found->second;
    if (!folder.Listed || folder.Remaining != own.size() || !folder.Sidecars.empty() ||
        folder.Companions.empty() || FForeseen.contains(path)) {
      continue;
    }
    std::vector<std::string> going = folder.Going;
    std::vector<std::string> destinations = folder.Destinations;
    for (const std::size_t i : own) {
      going.push_back(FileNameOf(moves[i].Source));
      std::string to = FolderOf(moves[i].Destination);
      if (std::find(destinations.begin(), destinations.end(), to) == destinations.end()) {
        destinations.push_back(std::move(to));
      }
    }
    if (!StayReason(folder, going, destinations.size()).empty() || destinations.front() == path) {
      continue;
    }
    Foreseen record;
    record.Own = own;
    bool prepared = true;
    for (const std::string& relative : folder.Companions) {
      PreparedMove move;
      const std::string source = JoinPath(path, relative);
      const std::string target = JoinPath(destinations.front(), relative);
      prepared =
          relative.find('/') == std::string::npos && FOperation.PrepareMove(source, target, move);
      if (!prepared) break;
      CompanionResult result;
      result.What = CompanionResult::Kind::FolderFile;
      result.Of = path;
      record.Companions.Results.push_back(Waiting{std::move(result), source, target});
      record.Companions.Moves.push_back(std::move(move));
    }
    if (!prepared) continue;
    record.First = moves.size();
    for (PreparedMove& move : record.Companions.Moves) moves.push_back(std::move(move));
    FInGroup.push_back(path);
    FForeseen.emplace(path, std::move(record));
  }
}

void TCompanionMover::MakeForeseen(std::vector<PreparedMove>& moves, std::size_t own) {
  // In the order their folders' last moves have in the group.
  for (const std::string& path : FInGroup) {
    Foreseen& record = FForeseen.at(path);
    // The token stops the batch before a companion, as it would have in the folder's turn.
    record.Made = !FCancel.Cancelled() &&
                  std::all_of(record.Own.begin(), record.Own.end(), [&](std::size_t i) {
                    return moves[i].Made && moves[i].Status == TFileMover::Status::Done;
                  });
    for (std::size_t i = 0; i < record.Companions.Moves.size(); ++i) {
      PreparedMove& move = moves[record.First + i];
      if (record.Made && move.Step != 0) move.Make();
      record.Companions.Moves[i] = std::move(move);
    }
  }
  FInGroup.clear();
  moves.resize(own);
}

void TCompanionMover::WithdrawForeseen() {
  for (auto& [path, record] : FForeseen) {
    if (record.Made) {
      FinishGroup(record.Companions);  // not reached: a made group's files all reach their turn
      continue;
    }
    for (PreparedMove& move : record.Companions.Moves) FOperation.DropMove(move);
  }
  FForeseen.clear();
}

}  // namespace brimsel
