#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brimsel {

// One open file whose blocks are kept in memory while one file is being looked at. The tag
// readers and the stream check each open the file they are given by its path; while a cache is
// open for that path on the same thread, every TReadOnlyFile of that path reads through it
// instead of opening the file again, so one file costs one open and a few block reads however
// many readers look at it. The bytes the readers see are the file's bytes either way.
class TFileReadCache {
 public:
  static constexpr std::size_t BlockSize = 16 * 1024;
  static constexpr std::size_t BlockCount = 8;

  TFileReadCache();
  ~TFileReadCache();
  TFileReadCache(const TFileReadCache&) = delete;
  TFileReadCache& operator=(const TFileReadCache&) = delete;

  // Opens `path` (a regular file) and shares it with this thread's readers until Close. False
  // when the file cannot be opened; nothing is shared then.
  bool Open(const std::string& path);
  void Close();

  // Opens on construction and closes when the scope ends.
  class Scope {
   public:
    Scope(TFileReadCache& cache, const std::string& path) : FCache(cache) {
      FOpened = FCache.Open(path);
    }
    ~Scope() { FCache.Close(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    bool Opened() const { return FOpened; }

   private:
    TFileReadCache& FCache;
    bool FOpened = false;
  };

  // The cache open for `path` on this thread, if any.
  static TFileReadCache* ActiveFor(const std::string& path);

  std::int64_t Size() const { return FSize; }
  // Reads up to buffer.size() bytes at `position`; `count` is what the file held there.
  bool ReadAt(std::int64_t position, std::span<std::uint8_t> buffer, std::size_t& count);

 private:
  struct Block {
    std::int64_t Index = -1;  // block number in the file; -1 when the slot is free
    std::size_t Valid = 0;    // bytes of the file in it (fewer at the end of the file)
    std::uint64_t LastUse = 0;
  };
  Block& Load(std::int64_t index, bool& ok);

  int FFd = -1;
  std::string FPath;
  std::int64_t FSize = 0;
  std::uint64_t FClock = 0;
  std::array<Block, BlockCount> FBlocks{};
  std::vector<std::uint8_t> FStorage;
  TFileReadCache* FPrevious = nullptr;  // the cache this one shadows on this thread
};

}  // namespace brimsel
