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

thread_local FileReadCache* t_active = nullptr;

}  // namespace

FileReadCache::FileReadCache() = default;

FileReadCache::~FileReadCache() {
  Close();
}

bool FileReadCache::Open(const std::string& path) {
  Close();
  // O_NONBLOCK keeps a FIFO from blocking the open; regular files ignore it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  if (storage_.empty()) storage_.resize(BlockSize * BlockCount);
  fd_ = fd;
  path_ = path;
  size_ = static_cast<std::int64_t>(info.st_size);
  blocks_.fill(Block{});
  previous_ = t_active;
  t_active = this;
  return true;
}

void FileReadCache::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  path_.clear();
  if (t_active == this) t_active = previous_;
  previous_ = nullptr;
}

FileReadCache* FileReadCache::ActiveFor(const std::string& path) {
  for (FileReadCache* cache = t_active; cache != nullptr; cache = cache->previous_) {
    if (cache->path_ == path) return cache;
  }
  return nullptr;
}

FileReadCache::Block& FileReadCache::Load(std::int64_t index, bool& ok) {
  ok = true;
  for (Block& block : blocks_) {
    if (block.Index == index) {
      block.LastUse = ++clock_;
      return block;
    }
  }
  // The least recently used slot takes the block.
  const auto slot = static_cast<std::size_t>(
      std::min_element(blocks_.begin(), blocks_.end(),
                       [](const Block& a, const Block& b) { return a.LastUse < b.LastUse; }) -
      blocks_.begin());
  Block& block = blocks_[slot];
  block = Block{};
  std::size_t count = 0;
  ok = ReadFully(fd_, index * static_cast<std::int64_t>(BlockSize),
                 std::span(storage_).subspan(slot * BlockSize, BlockSize), count);
  if (!ok) return block;
  block.Index = index;
  block.Valid = count;
  block.LastUse = ++clock_;
  return block;
}

bool FileReadCache::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer,
                           std::size_t& count) {
  count = 0;
  if (fd_ < 0 || position < 0) return false;
  // Large reads gain nothing from the blocks.
  if (buffer.size() >= BlockSize) return ReadFully(fd_, position, buffer, count);
  constexpr auto blockSize = static_cast<std::int64_t>(BlockSize);
  while (count < buffer.size()) {
    const std::int64_t at = position + static_cast<std::int64_t>(count);
    bool ok = true;
    const Block& block = Load(at / blockSize, ok);
    if (!ok) return false;
    const auto offset = static_cast<std::size_t>(at % blockSize);
    if (offset >= block.Valid) break;  // the end of the file
    const std::size_t take = std::min(block.Valid - offset, buffer.size() - count);
    const auto slot = static_cast<std::size_t>(&block - blocks_.data());
    std::memcpy(buffer.data() + count, storage_.data() + slot * BlockSize + offset, take);
    count += take;
    if (block.Valid < BlockSize && offset + take >= block.Valid) break;
  }
  return true;
}

}  // namespace brimsel
