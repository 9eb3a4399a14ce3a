#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "batch/BatchOptions.h"
#include "batch/CompanionResult.h"
#include "batch/FileList.h"
#include "conversion/Converter.h"
#include "fileops/PreparedMove.h"

namespace brimsel {

class TCancelToken;
struct FileOpResult;
class TFileOperation;
class TPlaylistFollower;

// Companion files follow their tracks through a batch (BatchOptions::Companions), by the rules
// of CompanionRules. A track's sidecars follow it right after it, under its new stem, when it
// was moved or copied (not when it was skipped, unchanged or failed). A folder's companions and
// the files of its artwork sub-folders follow once the folder's last track of the batch is
// handled, and only when every listed audio file of the folder went to one and the same other
// folder; otherwise they stay, and one result says why. Each goes through the batch's file
// operation as a track does: copied with KeepOriginal, a taken name met by the batch's conflict
// policy, every step journaled, a dry run only planned. The cancel token stops it between two
// companions. With BatchOptions::Duplicates a track found a duplicate counts as gone to its
// twin's folder, and a companion whose destination holds the same bytes is a duplicate too.
class TCompanionMover {
 public:
  using Done = std::function<void(const CompanionResult&)>;
  // `vacated` hears of each folder a companion was moved out of (for --prune); `playlists`
  // hears of every file moved or copied, tracks included.
  TCompanionMover(const TFileList& files, const BatchOptions& options, TFileOperation& operation,
                  const TCancelToken& cancel, TPlaylistFollower& playlists, Done done,
                  std::function<void(const std::string&)> vacated);

  // Before entry `index` of the list is applied: its folder is looked at while it is whole.
  void Before(std::size_t index);
  // After entry `index` was handled with the outcome `track`: its sidecars, then, after the
  // folder's last entry, the folder's companions.
  void After(std::size_t index, const ConvertResult& track);
  // Whether the cancel token stopped it before a companion.
  bool CutShort() const { return FCutShort; }

  // With `on`, a folder's companion moves are foreseen for a group of moves (see Foresee).
  void Foresight(bool on) { FForesight = on; }
  // Before the batch notes a group of moves (`moves`, in list order) in the journal: the
  // companion moves of each folder whose last entries of the batch are in the group, prepared
  // on the guess that every move of the group is made, are appended to `moves`, so that their
  // intents go to the journal in the group's one write rather than in one of their own. Only
  // for a folder without sidecars or artwork sub-folders whose companions all prepare.
  void Foresee(std::vector<PreparedMove>& moves);
  // Once the group's own moves (the first `own` of `moves`) are made: makes the foreseen moves
  // of each folder whose own moves all were, and takes the foreseen ones back from `moves`.
  // After then finishes and reports them in their turn, or withdraws them where the guess
  // failed and takes the folder's companions as it would have.
  void MakeForeseen(std::vector<PreparedMove>& moves, std::size_t own);
  // At the batch's end: withdraws the foreseen moves whose folder's turn never came (a file of
  // the group was cut short, so none of them was made).
  void WithdrawForeseen();

 private:
  struct Folder {
    std::size_t Remaining = 0;  // entries of the batch in the folder not handled yet
    bool Listed = false;
    std::vector<std::string> Tracks;  // the listed audio files, by name
    // Sidecars by the stem of their track (the longest stem that makes the name a sidecar).
    std::unordered_map<std::string, std::vector<std::string>> Sidecars;
    std::vector<std::string> Companions;  // paths relative to the folder, artwork files too
    std::vector<std::string> Going;       // names of the tracks moved or copied
    std::vector<std::string> Destinations;
  };
  // A folder's companion moves noted with a group of moves, to be made, finished and reported
  // in the folder's order.
  struct Waiting {
    CompanionResult Result;
    std::string Source;
    std::string Target;
  };
  struct Group {
    std::vector<Waiting> Results;
    std::vector<PreparedMove> Moves;
  };
  struct Foreseen {
    std::vector<std::size_t> Own;  // where the folder's own moves are in the group
    std::size_t First = 0;         // where its companion moves begin in the group's moves
    bool Made = false;             // its own moves were all made, and so its companion moves
    Group Companions;
  };

  // Why a folder's companions stay when its tracks `going` (names) went to `destinations`
  // folders; empty when they follow.
  static std::string StayReason(const Folder& folder, std::vector<std::string> going,
                                std::size_t destinations);
  void List(const std::string& path, Folder& folder) const;
  void FollowTrack(const ConvertResult& track, Folder& folder);
  void FollowFolder(const std::string& path, Folder& folder);
  void SettleDuplicate(const std::string& source, const std::string& twin, CompanionResult& result);
  // Moves or copies one companion; true when it went.
  bool Take(const std::string& source, const std::string& destination, CompanionResult& result);
  // Reports the outcome `done` of a companion's move or copy; true when it went.
  bool Went(const std::string& source, const std::string& destination, const FileOpResult& done,
            CompanionResult& result);
  // A companion that went: a playlist among them is rewritten at its new place.
  void Followed(const std::string& source, const CompanionResult& result);
  // Notes a group's moves, makes them, finishes and reports them.
  void MakeGroup(Group& group);
  // Finishes and reports a group's noted moves, made or not (see TFileOperation::FinishMove).
  void FinishGroup(Group& group);

  const TFileList& FFiles;
  const BatchOptions& FOptions;
  TFileOperation& FOperation;
  const TCancelToken& FCancel;
  TPlaylistFollower& FPlaylists;
  Done FDone;
  std::function<void(const std::string&)> FVacated;
  std::unordered_map<std::string, Folder> FFolders;  // source folders with tracks to come
  bool FCutShort = false;
  bool FForesight = false;
  std::unordered_map<std::string, Foreseen> FForeseen;  // by source folder
  std::vector<std::string> FInGroup;  // the folders foreseen for the group being made, in order
};

}  // namespace brimsel
