#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "batch/BatchOptions.h"
#include "batch/StepWorkers.h"
#include "conversion/Converter.h"
#include "identity/AudioIdentity.h"

namespace brimsel {

class TFileList;
class TFileOperation;

// Finds the duplicates of a batch (BatchOptions::Duplicates): a file is a duplicate when the
// folder it would go to holds a file of the same audio, under its destination name or any
// other, or an earlier file of the batch of the same audio went there. Identities cost a whole
// read (a FLAC a whole decode), so they are taken only where needed: a candidate twin must have
// the file's shape first (its kind of identity, its audio's length and format, from headers),
// and each file's shape and identity are read once per batch. Shapes are read on `threads`
// threads: a folder's files at once, and the files of the list a block ahead. A file found a
// duplicate is nobody's twin afterwards. Called on the batch's thread only.
class TDuplicateFinder {
 public:
  TDuplicateFinder(const TFileList& files, DuplicatePolicy policy, unsigned threads)
      : FFiles(files), FPolicy(policy), FWorkers(threads == 0 ? 1 : threads) {}

  // The twin of entry `index` of the list, `source`, in the folder of `destination` (a listed
  // file of the batch's formats, not `source` itself); empty when there is none.
  std::string TwinOf(std::size_t index, const std::string& source, const std::string& destination);
  // Settles the duplicate `source` of `twin` by the policy: it stays, or it goes to the trash
  // through `operation` (a journaled step). The outcome is the file's: Duplicate set, twin as
  // its destination; Failed, with the reason, when the trash could not take it.
  ConvertResult Settle(const std::string& source, const std::string& twin,
                       TFileOperation& operation);
  // A file of the batch went from `source` to `destination` (moved, or copied when `copied`):
  // it is now one of the destination folder's files, for the files after it.
  void Went(const std::string& source, const std::string& destination, bool copied);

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
  struct Folder {
    bool Listed = false;
    std::vector<std::pair<std::string, SoundPointer>> Files;  // full paths
  };

  SoundPointer SoundOf(const std::string& path);
  // Reads the shapes of these files that are not read yet, on the threads.
  void ReadShapes(const std::vector<std::pair<std::string, SoundPointer>>& files);
  static const AudioShape* ShapeOf(Sound& sound, const std::string& path);
  static const AudioIdentity& IdentityOf(Sound& sound, const std::string& path);
  Folder& Listed(const std::string& folder);

  const TFileList& FFiles;
  DuplicatePolicy FPolicy;
  std::unordered_map<std::string, SoundPointer> FSounds;  // by full path
  std::unordered_map<std::string, Folder> FFolders;       // destination folders looked at
  TStepWorkers FWorkers;
  std::size_t FShapedAhead = 0;  // the list's entries before this one have their shapes read
};

}  // namespace brimsel
