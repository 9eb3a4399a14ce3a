#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brimsel {

// Which file a name stands for: enough to tell whether it is still the file a step left there.
struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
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
  };

  // `device` unknown: the file system of a source is not known to the caller.
  static constexpr std::uint64_t UnknownDevice = 0;

  // Renames within one file system, never replacing a file at `to`. Given the source's device,
  // a file system that refused the no-replace flag once is not asked again.
  static Status RenameNoReplace(const std::string& from, const std::string& to, std::string& reason,
                                std::uint64_t device = UnknownDevice);
  // Copies the regular file `from` to the new name `to` through a hidden temporary file in the
  // destination folder, flushed to disk and carrying the source's permission bits and times
  // before it takes the final name. Never returns CrossDevice.
  static Status CopyNoReplace(const std::string& from, const std::string& to, std::string& reason);
  // Renames; across file systems copies, then removes the source once the copy is on disk.
  // Never returns CrossDevice. `device` as for RenameNoReplace.
  static Status MoveNoReplace(const std::string& from, const std::string& to, std::string& reason,
                              std::uint64_t device = UnknownDevice);

  // The identity of what `path` names itself (a link is not followed); false when nothing.
  static bool Identify(const std::string& path, FileIdentity& identity);
  // Creates `path` and any missing folders above it with the given permission bits; true when
  // a folder is there afterwards.
  static bool MakeFolders(const std::string& path, unsigned int mode, std::string& reason);
  // Flushes a folder's entries to disk.
  static bool SyncFolder(const std::string& folder);

  // A short phrase for a failed system call on `path`, e.g. "permission denied: /music".
  static std::string Reason(int error, const std::string& path);

  // The folder part of a path ("." for a bare name, "/" for a name in the root).
  static std::string ParentOf(const std::string& path);
  // The last component of a path.
  static std::string NameOf(const std::string& path);
  // `name` with `insert` placed before its extension ("a.mp3", " (2)" -> "a (2).mp3"); the part
  // before the extension is shortened at a UTF-8 character boundary so that the result keeps
  // within `maxBytes`.
  static std::string InsertBeforeExtension(std::string_view name, std::string_view insert,
                                           std::size_t maxBytes);
};

}  // namespace brimsel
