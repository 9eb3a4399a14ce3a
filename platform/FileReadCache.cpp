/*
 * Serves small reads of one regular file from eight 16 KiB blocks in memory, replacing the least
 * recently used. A thread's open caches form a stack, with t_active on top and FPrevious linking
 * downwards, so ActiveFor finds the latest one open for a path. ReadAt cuts a request at block
 * borders and Load supplies each block. Caches must close in reverse order of opening, since Close
 * unlinks only the top.
 */
#include "platform/FileReadCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/FdIo.h"

namespace brimsel {

namespace {

thread_local TFileReadCache* t_active = nullptr;

}  // namespace

TFileReadCache::TFileReadCache() = default;

TFileReadCache::~TFileReadCache() {
  Close();
}

bool TFileReadCache::Open(const std::string& path) {
  Close();
  // O_NONBLOCK keeps a FIFO from blocking the open; regular files ignore it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  if (FStorage.empty()) FStorage.resize(BlockSize * BlockCount);
  FFd = fd;
  FPath = path;
  FSize = static_cast<std::int64_t>(info.st_size);
  // Block numbers left from an earlier file would otherwise match and hand out its bytes.
  FBlocks.fill(Block{});
  FPrevious = t_active;
  t_active = this;
  return true;
}

void TFileReadCache::Close() {
  if (FFd < 0) return;
  ::close(FFd);
  FFd = -1;
  FPath.clear();
  if (t_active == this) t_active = FPrevious;
  FPrevious = nullptr;
}

TFileReadCache* TFileReadCache::ActiveFor(const std::string& path) {
  for (TFileReadCache* cache = t_active; cache != nullptr; cache = cache->FPrevious) {
    if (cache->FPath == path) return cache;
  }
  return nullptr;
}

TFileReadCache::Block& TFileReadCache::Load(std::int64_t index, bool& ok) {
  ok = true;
  for (Block& block : FBlocks) {
    if (block.Index == index) {
      block.LastUse = ++FClock;
      return block;
    }
  }
  // The least recently used slot takes the block.
  const auto slot = static_cast<std::size_t>(
      std::min_element(FBlocks.begin(), FBlocks.end(),
                       [](const Block& a, const Block& b) { return a.LastUse < b.LastUse; }) -
      FBlocks.begin());
  // Free slots have LastUse 0 and FClock is raised before each use, so they go before any loaded
  // block.
  Block& block = FBlocks[slot];
  // Cleared before the read, so a failed one leaves the slot free instead of naming a block whose
  // bytes may be overwritten.
  block = Block{};
  std::size_t count = 0;
  ok = ReadFully(FFd, index * static_cast<std::int64_t>(BlockSize),
                 std::span(FStorage).subspan(slot * BlockSize, BlockSize), count);
  if (!ok) return block;
  block.Index = index;
  block.Valid = count;
  block.LastUse = ++FClock;
  return block;
}

bool TFileReadCache::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer,
                            std::size_t& count) {
  count = 0;
  if (FFd < 0 || position < 0) return false;
  // Large reads gain nothing from the blocks.
  if (buffer.size() >= BlockSize) return ReadFully(FFd, position, buffer, count);
  constexpr auto blockSize = static_cast<std::int64_t>(BlockSize);
  while (count < buffer.size()) {
    // Ten bytes at 16380 take 4 from block 0, then 6 from block 1 at offset 0.
    const std::int64_t at = position + static_cast<std::int64_t>(count);
    bool ok = true;
    const Block& block = Load(at / blockSize, ok);
    if (!ok) return false;
    const auto offset = static_cast<std::size_t>(at % blockSize);
    if (offset >= block.Valid) break;  // the end of the file
    const std::size_t take = std::min(block.Valid - offset, buffer.size() - count);
    // Slot n of FBlocks owns the bytes from n * BlockSize in FStorage.
    const auto slot = static_cast<std::size_t>(&block - FBlocks.data());
    std::memcpy(buffer.data() + count, FStorage.data() + slot * BlockSize + offset, take);
    count += take;
    // A short block ends the file, so the next one is not loaded just to find it empty.
    if (block.Valid < BlockSize && offset + take >= block.Valid) break;
  }
  return true;
}

}  // namespace brimsel
