#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "fileops/FileMover.h"
#include "fileops/PreparedMove.h"

namespace brimsel {

class TCancelToken;
class TJournal;
struct FileRewrite;
class TTemporaryFile;

// What to do when a destination name is already taken.
enum class ConflictPolicy {
  Skip,     // leave the source alone
  Replace,  // send the occupant to the trash, then take its name
  Number,   // take "name (2).ext", "name (3).ext", ...: the first free number
  Ask,      // ask the caller's callback, file by file
};

// The caller's answer for one occupied destination; the "All" answers hold for the rest of the
// batch (the rest of this object's life).
enum class ConflictAnswer { Replace, Skip, ReplaceAll, SkipAll };

using ConflictCallback =
    std::function<ConflictAnswer(const std::string& source, const std::string& destination)>;

enum class FileOpOutcome { Done, Skipped, Failed };

struct FileOpResult {
  FileOpOutcome Outcome = FileOpOutcome::Failed;
  std::string Destination;        // the name the file has now (or would have, in a dry run)
  std::string Reason;             // why it was skipped or failed; empty when done
  bool ReplacedExisting = false;  // the earlier occupant went to the trash
  bool SourceItself = false;      // skipped: the destination is another name of the source
  bool Abandoned = false;         // failed: a stop request cut the copy short; nothing changed
};

struct FileOpSettings {
  ConflictPolicy Policy = ConflictPolicy::Skip;
  ConflictCallback Ask;                // used with ConflictPolicy::Ask; no callback means skip
  TJournal* Journal = nullptr;         // every completed step is recorded here when given
  bool DryRun = false;                 // plan only: nothing on disk changes, no folder is created
  const TCancelToken* Stop = nullptr;  // a copy under way is abandoned once it is set
  unsigned Threads = 1;                // threads a group of rewrites may spread its writes over
};

// Moves and copies single files for one batch, safely: never replaces a file unless the policy
// says so (and then the occupant goes to the trash, never unlinked), never leaves a partial file
// under a final name, and records each completed step in the journal. In a dry run the object
// remembers the names the batch has taken and freed, so that later files see the conflicts the
// real run would meet.
class TFileOperation {
 public:
  explicit TFileOperation(FileOpSettings settings);
  ~TFileOperation();
  TFileOperation(const TFileOperation&) = delete;
  TFileOperation& operator=(const TFileOperation&) = delete;

  // `known`: the source's identity when the caller has found it a regular file already (from
  // its open); a dry run then does not look at the source again.
  FileOpResult Move(const std::string& source, const std::string& destination,
                    const FileIdentity* known = nullptr);
  FileOpResult Copy(const std::string& source, const std::string& destination);
  // Gives the file at `path` the contents `bytes`, as journaled steps that undo reverses byte
  // for byte: the new bytes are written beside it under a hidden temporary name, with its
  // permission bits; the old file goes to the trash and the new one takes its name. Where the
  // volume gives a file a second name, the old one enters the trash as a hard link and the new
  // one takes its name in one rename, so the name holds the old file or the new one at every
  // moment, even through a kill; elsewhere the old file moves to the trash first. In a dry run
  // only the checks. A group of one (see RewriteAll).
  FileOpResult Rewrite(const std::string& path, std::string_view bytes);
  // Rewrites several files as Rewrite does each, in groups (fileops/RewriteGroup.h): the new
  // files of a group are written and put on the disk together, the intents of all its steps go
  // to the journal in one write before any is made, the old files go to the trash together, and
  // each folder is flushed once; every rewrite still succeeds or fails alone, and each
  // FileRewrite's Result says which.
  void RewriteAll(std::span<FileRewrite> rewrites);
  // Puts `written` (a finished hidden temporary file beside `path`, on the disk) in place of the
  // file at `path`, which must still be `original` (device, inode and size), with the journaled
  // steps that Rewrite makes: the old file to the trash, the new one under its name. Where the
  // volume gives a file a second name, the old file enters the trash as a hard link and the new
  // one takes its name in one rename, so that the name holds the old file or the new one at
  // every moment, even through a kill; elsewhere the old file moves to the trash first. Not in a
  // dry run.
  FileOpResult Replace(const std::string& path, TTemporaryFile& written,
                       const FileIdentity& original);
  bool DryRun() const;

  // Overlapped apply, for a real run with a journal. PrepareMove checks a move as Move does
  // before it makes it; false when the move must go the one-at-a-time way instead (a dry run,
  // a link, a missing source or folder, a folder that may not change: Move gives the reason).
  // `known` is the source's identity when the caller has looked at it already (`knownFile`:
  // a regular file); the source is then not looked at again.
  bool PrepareMove(const std::string& source, const std::string& destination, PreparedMove& move,
                   const FileIdentity* known = nullptr, bool knownFile = false);
  // Notes the intents of prepared moves in one write of the journal, before any is made; false
  // when the journal cannot take them, and then none may be made (FinishMove says so).
  bool NoteMoves(std::span<PreparedMove> moves);
  // Records a made move's completion, or drops a move that was not made and makes it the
  // one-at-a-time way (a taken name meets the conflict policy there). On the batch's thread,
  // in list order.
  FileOpResult FinishMove(PreparedMove& move);
  // Drops a noted move that was not made and will not be: its intent is withdrawn.
  void DropMove(PreparedMove& move);

  // Sends the file at `path`, a duplicate of the file at `twin`, to the trash as one journaled
  // step that names its twin and that undo brings back. In a dry run only the checks, and the
  // name is free afterwards.
  FileOpResult Trash(const std::string& path, const std::string& twin);
  // Creates one folder level when nothing exists at `path`. True when a folder is there
  // afterwards; otherwise false with a reason (a file in the way, permission, missing parent).
  bool MakeFolder(const std::string& path, std::string& reason);
  // Removes a folder that holds nothing (hidden names count as something), recording its
  // permission bits in the journal so that undo makes it again. False with a reason otherwise.
  bool RemoveEmptyFolder(const std::string& path, std::string& reason);

  // Whether something is at `path` as this batch sees it (a dry run includes its own plan).
  bool Exists(const std::string& path) const;
  bool IsFolder(const std::string& path) const;

 private:
  struct State;
  // One group of RewriteAll, at most RewriteGroupSize files.
  void RewriteGroup(std::span<FileRewrite> group);
  std::unique_ptr<State> FState;
};

}  // namespace brimsel
