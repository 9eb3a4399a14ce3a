#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fileops/FileMover.h"
#include "platform/FileLook.h"
#include "platform/UniqueFd.h"

namespace brimsel {

// A hidden temporary file that a copy or a rewrite writes before it takes its final name: never
// a partial file under a final name, even after a kill. The writer holds a lock on it for as long
// as it is open, so that no other batch's cleaner takes it for an abandoned one. Unless it got
// its final name, it is removed again when this object goes.
class TTemporaryFile {
 public:
  TTemporaryFile() = default;
  ~TTemporaryFile();
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  // Creates the file in `folder`, open for writing and locked; false with a reason when none can
  // be made.
  bool Open(const std::string& folder, std::string& reason);
  int Fd() const { return FOutput.Get(); }
  const std::string& Path() const { return FPath; }
  // Which file it is (device, inode, birth time), as looked at when it was opened: the file that
  // its final name holds once it has one.
  const FileLook& Opened() const { return FOpened; }

  // Writes `bytes` as the whole file with the permission bits `mode`; false with a reason. A
  // volume that cannot store permission bits keeps the file as it is. Not flushed: see Flush.
  bool Write(std::string_view bytes, unsigned int mode, std::string& reason);

  // Makes the file a copy of the open file `source` with the permission bits `mode`: a reflink
  // (the volume shares the blocks until either file changes them) where the volume offers one,
  // else a copy of the bytes in the kernel, else through a buffer. False with a reason (a full
  // volume, for one); `reflinked` says which way it went. Not flushed: see Flush.
  // `head`: bytes the file starts with before the source's own (then never a reflink).
  bool CopyOf(int source, unsigned int mode, bool& reflinked, std::string& reason,
              std::span<const std::uint8_t> head = {});
  // Puts the file's bytes on the disk; false with a reason.
  bool Flush(std::string& reason);

  // Gives the file, written in full and on the disk, its final name `to` without replacing a
  // file there; the folder's entry is flushed too. The lock goes with the descriptor, so it stays
  // open until the file has its final name: a cleaner that found the file unlocked would take a
  // finished file for an abandoned one. The bytes are on disk already; closing afterwards has
  // nothing left to report. `syncFolder` as for NameOver.
  TFileMover::Status Name(const std::string& to, std::string& reason, bool syncFolder = true);

  // Gives the file its final name `to` in one rename that replaces the file there (see
  // TFileOperation::Replace, which keeps that file in the trash first); the folder's entry is
  // flushed too, unless `syncFolder` is false (a group of files named in one folder flushes it
  // once, after the last).
  bool NameOver(const std::string& to, std::string& reason, bool syncFolder = true);

  // A file system that cannot store permission bits or times (FAT, some network shares) refuses
  // them with these errors; the file is still good.
  static bool MetadataRefused(int error);
  // How many random names a writer tries before giving up.
  static constexpr int NameTries = 64;
  // The suffixes of the two kinds of hidden name: a temporary file's, and the name a case-only
  // rename holds a file under between its two renames.
  static constexpr std::string_view FileSuffix = ".part";
  static constexpr std::string_view CaseSuffix = ".case";
  // A new random hidden name ".brimsel-<random><suffix>", never one a listing takes for audio.
  static std::string RandomName(std::string_view suffix);
  // Whether `name` has the form of RandomName's names with `suffix`.
  static bool HasRandomForm(std::string_view name, std::string_view suffix);
  // Whether `name` is that of a temporary file: ".brimsel-*.part".
  static bool IsTemporaryName(std::string_view name) { return HasRandomForm(name, FileSuffix); }
  // Removes the temporary files in `folder` whose writer is gone (nobody holds their lock); the
  // number removed. A temporary file that a running writer still holds is left alone.
  static std::size_t RemoveStale(const std::string& folder);
  // The same for a folder whose names a listing of this batch already holds (`names`, its
  // hidden ones at least): the folder is not read again.
  static std::size_t RemoveStale(const std::string& folder, std::span<const std::string> names);

 private:
  TUniqueFd FOutput;
  std::string FPath;
  FileLook FOpened;
  bool FNamed = false;
};

}  // namespace brimsel
