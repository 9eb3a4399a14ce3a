#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "batch/BatchOptions.h"
#include "batch/FolderShapes.h"
#include "conversion/Converter.h"
#include "identity/AudioIdentity.h"
#include "platform/StepWorkers.h"

namespace brimsel {

class TFileList;
class TFileOperation;

// Finds the duplicates of a batch (BatchOptions::Duplicates): a file is a duplicate when the
// folder it would go to holds a file of the same audio, under its destination name or any
// other, or an earlier file of the batch of the same audio went there. Identities cost a whole
// read (a FLAC a whole decode), so they are taken only where needed: a candidate twin must have
// the file's shape first (its kind of identity, its audio's length and format, from headers),
// and each file's shape and identity are read once per batch. A source's shape comes with its
// plan (read with its tags); the shapes of a destination folder's files are read ahead by the
// threads that plan the batch (AheadShapes), or else on `threads` threads when the folder is
// first looked at; each folder keeps its files by shape, so a file is compared only with those
// of its own shape. A file found a duplicate is nobody's twin afterwards. Called on the batch's
// thread only, but for AheadShapes.
class TDuplicateFinder {
 public:
  TDuplicateFinder(const TFileList& files, DuplicatePolicy policy, unsigned threads);

  // The shapes of destination folders, for the planning threads to read ahead of the batch.
  TFolderShapes& AheadShapes() { return FAhead; }

  // The twin of the plan's source in the folder of its destination (a listed file of the
  // batch's formats, not the source itself); empty when there is none.
  std::string TwinOf(const ConvertPlan& plan);
  // Settles the duplicate `source` of `twin` by the policy: it stays, or it goes to the trash
  // through `operation` (a journaled step). The outcome is the file's: Duplicate set, twin as
  // its destination; Failed, with the reason, when the trash could not take it.
  ConvertResult Settle(const std::string& source, const std::string& twin,
                       TFileOperation& operation);
  // A file of the batch went from `source` to `destination` (moved, or copied when `copied`):
  // it is now one of the destination folder's files, for the files after it.
  void Went(const std::string& source, const std::string& destination, bool copied);

  // Moves made in groups (overlapped apply): the plan's move waits in a group, not made yet.
  void Pending(const ConvertPlan& plan);
  // Whether a move waiting in the group may decide the twin of `plan`: one of the same shape
  // that leaves or enters the folder of its destination. The group is then made first.
  bool AwaitsPending(const ConvertPlan& plan) const;
  // The group's moves are made and their outcomes reported (Went): none waits any more.
  void PendingMade() { FPending.clear(); }

 private:
  // What is known of one file's sound, read at most once.
  struct Sound {
    bool ShapeRead = false;
    bool HasShape = false;
    AudioShape Shape;
    bool IdentityRead = false;
    AudioIdentity Identity;
    bool Duplicate = false;  // found a duplicate by this batch: nobody's twin
  };
  using SoundPointer = std::shared_ptr<Sound>;
  // A file of a folder apart from those read ahead: one the batch put there, or one the folder
  // held when it was read now (not read ahead).
  struct Entry {
    std::string Path;
    SoundPointer Of;
  };
  struct Folder {
    bool Listed = false;
    // Its files as the planning threads read them ahead (when they did), and of them those the
    // batch has moved away since or put another file in the place of (by the index of Names).
    const TFolderShapes::Folder* Ahead = nullptr;
    std::vector<bool> AheadGone;
    // Before it is listed: the names of files the batch moved out of it or into it since it was
    // read ahead, which hide what was read there.
    std::vector<std::string> Changed;
    // The other files with a shape, by a key of their shape, in the order they came.
    std::unordered_multimap<std::uint64_t, Entry> ByShape;
  };
  struct Move {
    std::string From;  // folders
    std::string To;
    AudioShape Shape;
  };

  SoundPointer SoundOf(const std::string& path);
  // The plan's source with the shape its plan brought, when it brought one.
  SoundPointer SourceOf(const ConvertPlan& plan);
  static const AudioShape* ShapeOf(Sound& sound, const std::string& path);
  static const AudioIdentity& IdentityOf(Sound& sound, const std::string& path);
  Folder& Listed(const std::string& folder);
  // Puts the file `path` among the folder's other files (with a shape), or takes it out.
  static void Enter(Folder& folder, const std::string& path, SoundPointer sound);
  static void Leave(Folder& folder, const std::string& path, const Sound& sound);
  // The file `path` of the folder as read ahead is no longer there as it was.
  static void AheadLeft(Folder& folder, const std::string& path);
  // The first of `candidates` (files of the destination folder) that holds the audio of the
  // plan's source (`sound`, of shape `shape`); empty when none does.
  static std::string FirstTwin(const ConvertPlan& plan, Sound& sound, const AudioShape& shape,
                               const std::vector<Entry>& candidates);

  const TFileList& FFiles;
  DuplicatePolicy FPolicy;
  std::unordered_map<std::string, SoundPointer> FSounds;  // by full path
  std::unordered_map<std::string, Folder> FFolders;       // destination folders looked at
  std::vector<Move> FPending;
  TFolderShapes FAhead;
  unsigned FThreads;
  std::optional<TStepWorkers> FWorkers;  // made when a folder's shapes are first read here
};

}  // namespace brimsel
