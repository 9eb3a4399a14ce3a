/*
 * Builds an edited copy beside the file and swaps it in last, so a failure on the way leaves the
 * original as it was. The order matters: look at the source, copy, edit, check, flush, compare the
 * source again, replace. One open descriptor serves both the first look and the copying.
 */
#include "fileops/CopyWrite.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "fileops/TemporaryFile.h"
#include "platform/UniqueFd.h"

namespace brimsel {

FileOpResult WriteThroughCopy(TFileOperation& operation, const std::string& path,
                              const CopyWriteSteps& steps) {
  FileOpResult result;
  result.Destination = path;
  const auto stop = [&result](std::string reason) {
    result.Outcome = FileOpOutcome::Failed;
    result.Reason = std::move(reason);
    return result;
  };
  // O_NOFOLLOW makes a symbolic link as the last name fail here with ELOOP, so its target is never
  // copied.
  const TUniqueFd source(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  struct stat before {};
  if (!source.IsOpen() || ::fstat(source.Get(), &before) != 0) {
    return stop(TFileMover::Reason(errno, path));
  }
  if (!S_ISREG(before.st_mode)) return stop("not a regular file: " + path);
  if (operation.DryRun()) {
    result.Outcome = FileOpOutcome::Done;
    return result;
  }
  FileIdentity original;
  if (!TFileMover::Identify(path, original)) return stop(TFileMover::Reason(errno, path));

  std::string reason;
  TTemporaryFile copy;
  bool reflinked = false;
  if (!copy.Open(TFileMover::ParentOf(path), reason) ||
      !copy.CopyOf(source.Get(), static_cast<unsigned>(before.st_mode), reflinked, reason,
                   steps.Head)) {
    return stop(reason);
  }
  if (!steps.Edit(copy.Path(), reason)) return stop("cannot write the tag: " + reason);
  if (!steps.Check(path, copy.Path(), reason)) return stop("the written copy " + reason);
  // Flushed only after Edit, whose bytes might otherwise not be on disk when the copy takes the
  // name.
  if (!copy.Flush(reason)) return stop(reason);
  // Another program may have written the original meanwhile: its change would be lost.
  struct stat after {};
  // Size alone would miss a change that keeps the length, so the modification time counts too, to
  // the nanosecond.
  if (::stat(path.c_str(), &after) != 0 || after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
      after.st_mtim.tv_nsec != before.st_mtim.tv_nsec || after.st_size != before.st_size) {
    return stop("the file changed meanwhile: " + path);
  }
  return operation.Replace(path, copy, original);
}

}  // namespace brimsel
