#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brimsel {

class TCancelToken;
struct FileLook;

// Which file a name stands for: enough to tell whether it is still the file a step left there.
struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  // Birth time in nanoseconds since 1970 where the file system gives it (Identify asks for it;
  // the plan's overlay does not), else 0: it tells a file from a later one that got its inode.
  std::uint64_t Birth = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The single-file steps under every move and copy: each gives a file a new name without ever
// replacing what is already there, and none leaves a partial file under a final name.
class TFileMover {
 public:
  enum class Status {
    Done,
    Occupied,     // the new name is taken; nothing changed
    CrossDevice,  // the two names lie on different file systems; nothing changed
    Failed,       // nothing changed; the reason says why
    Stopped,      // a stop request cut a copy short; its temporary file is gone
  };

  // `device` unknown: the file system of a source is not known to the caller.
  static constexpr std::uint64_t UnknownDevice = 0;

  // A file named relative to an open folder (`Folder`, or AT_FDCWD for a path), with its whole
  // path for the reasons a step gives.
  struct NameAt {
    int Folder;
    const char* Name;
    const std::string& Path;
  };

  // Renames within one file system, never replacing a file at `to`. Given the source's device,
  // a file system that refused the no-replace flag once is not asked again.
  static Status RenameNoReplace(const std::string& from, const std::string& to, std::string& reason,
                                std::uint64_t device = UnknownDevice);
  // The same, each name relative to its folder.
  static Status RenameNoReplaceAt(const NameAt& from, const NameAt& to, std::string& reason,
                                  std::uint64_t device = UnknownDevice);
  // The target a symbolic link with target `target` needs in `toFolder` to lead where it led in
  // `fromFolder`: an absolute target stays; a relative one is taken from the new folder through
  // the old one (both resolved, so ".." steps are real), "name/.." pairs folded away.
  static std::string RetargetLink(const std::string& target, const std::string& fromFolder,
                                  const std::string& toFolder);
  // Copies the regular file `from` to the new name `to` through a hidden temporary file in the
  // destination folder, flushed to disk and carrying the source's permission bits and times
  // before it takes the final name. The writer holds a lock on the temporary file for its whole
  // life, so that no other batch takes it for a stale one. Once `stop` is set, a copy longer
  // than one chunk is abandoned (Stopped) and its temporary file removed. A symbolic link is
  // copied as a link to the same file (its target retargeted for the new folder). Never returns
  // CrossDevice.
  static Status CopyNoReplace(const std::string& from, const std::string& to, std::string& reason,
                              const TCancelToken* stop = nullptr);
  // Renames; across file systems copies, then removes the source once the copy is on disk.
  // A symbolic link that changes folder is made anew at `to` with its target retargeted (so
  // that it still leads to its file), then the old link goes. Never returns CrossDevice.
  // `device` as for RenameNoReplace.
  static Status MoveNoReplace(const std::string& from, const std::string& to, std::string& reason,
                              const TCancelToken* stop = nullptr,
                              std::uint64_t device = UnknownDevice);

  // Whether `to` is another spelling of `from` that differs only in letter case, in the same
  // folder, on a volume that ignores case: the folder lists `from` and no entry named exactly
  // `to`, yet `to` names something there. (Some FUSE volumes give each spelling its own inode
  // number, so the listing decides rather than the identity.)
  static bool IsCaseOnlyRename(const std::string& from, const std::string& to);
  // Gives `from` the spelling `to` on a volume that ignores case, through a hidden temporary
  // name in the same folder (a direct rename to a name the volume takes for the same one changes
  // nothing). Never replaces a file; when the second step fails the old name comes back.
  static Status RenameCaseOnly(const std::string& from, const std::string& to, std::string& reason);
  // The hidden temporary name in `folder` under which a case-only rename cut off between its two
  // renames left the file `device`/`inode`; false when there is none.
  static bool FindCaseTemporary(const std::string& folder, std::uint64_t device,
                                std::uint64_t inode, std::string& path);

  // The identity of what `path` names itself (a link is not followed), birth time included where
  // the file system keeps one; false when nothing.
  // With `regular`, also whether it is a regular file. `cached`: from what the system holds
  // already, where a network file system would ask its server again (right after an open, for
  // instance; device and inode do not change meanwhile); the birth time is then known only
  // where it is held too.
  static bool Identify(const std::string& path, FileIdentity& identity, bool* regular = nullptr,
                       bool cached = false);
  // Whether the name `path` still holds `old`, a regular file of the same device, inode and
  // size (a file replaced or rewritten since is another); `now`, when given, gets what is there.
  static bool StillTheFile(const std::string& path, const FileIdentity& old,
                           FileIdentity* now = nullptr);
  // The identity of what `name` in the open folder `folder` is (a link is not followed), from
  // what the system holds after its walk to the name: right after a step that named the file,
  // this asks a share for nothing the step did not fetch. False when nothing is there.
  static bool IdentifyAt(int folder, const char* name, FileIdentity& identity);
  // The identity a look at a file found (a folder's size counts as 0).
  static FileIdentity IdentityOf(const FileLook& look);
  // Creates `path` and any missing folders above it with the given permission bits; true when
  // a folder is there afterwards.
  static bool MakeFolders(const std::string& path, unsigned int mode, std::string& reason);
  // Flushes a folder's entries to disk.
  static bool SyncFolder(const std::string& folder);
  // Flushes everything written to the file system that holds `folder` (files, names, and what
  // other programs wrote there too): one wait for many files, where a flush of each would wait
  // once a file. False with a reason when something could not be written.
  static bool SyncVolume(const std::string& folder, std::string& reason);

  // A short phrase for a failed system call on `path`, e.g. "permission denied: /music".
  static std::string Reason(int error, const std::string& path);

  // The folder part of a path ("." for a bare name, "/" for a name in the root).
  static std::string ParentOf(const std::string& path);
  // `name` with `insert` placed before its extension ("a.mp3", " (2)" -> "a (2).mp3"); the part
  // before the extension is shortened at a UTF-8 character boundary so that the result keeps
  // within `maxBytes`.
  static std::string InsertBeforeExtension(std::string_view name, std::string_view insert,
                                           std::size_t maxBytes);
};

}  // namespace brimsel
