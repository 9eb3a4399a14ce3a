#pragma once

#include <taglib/tiostream.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/FileSnapshot.h"
#include "platform/ReadOnlyFile.h"

namespace brimsel {

// The bytes TagLib reads: a file opened read-only through TReadOnlyFile (opened once, its size
// taken once, each read going to the file at TagLib's position), a buffer in memory, or a
// snapshot of a file. Every
// writing call does nothing: TagLib never changes a file of ours. A read never asks for more
// than the bytes that are there, so a size field in a damaged file cannot make TagLib allocate
// more than the file holds.
class TReadOnlyStream : public TagLib::IOStream {
 public:
  explicit TReadOnlyStream(const std::string& path);
  explicit TReadOnlyStream(std::span<const std::uint8_t> bytes);
  // The bytes of a file already read for its other readers (named `path`): what the snapshot
  // holds comes from memory, the rest from the file it keeps open. The snapshot must outlive
  // the stream.
  TReadOnlyStream(const TFileSnapshot& file, const std::string& path);
  ~TReadOnlyStream() override;
  TReadOnlyStream(const TReadOnlyStream&) = delete;
  TReadOnlyStream& operator=(const TReadOnlyStream&) = delete;

  TagLib::FileName name() const override { return FName.c_str(); }
  TagLib::ByteVector readBlock(unsigned long length) override;
  void writeBlock(const TagLib::ByteVector& data) override;
  void insert(const TagLib::ByteVector& data, unsigned long start, unsigned long replace) override;
  void removeBlock(unsigned long start, unsigned long length) override;
  bool readOnly() const override { return true; }
  bool isOpen() const override { return FOpen; }
  void seek(long offset, Position position) override;
  void clear() override {}
  long tell() const override { return FPosition; }
  long length() override { return FLength; }
  void truncate(long length) override;

 private:
  std::string FName;
  TReadOnlyFile FFile;                       // the file, when the stream reads one
  std::span<const std::uint8_t> FBytes;      // the buffer, when it reads memory
  const TFileSnapshot* FSnapshot = nullptr;  // the snapshot, when it reads one
  bool FFromMemory = false;
  bool FOpen = false;
  long FLength = 0;
  long FPosition = 0;
};

}  // namespace brimsel
