#include "tags/ID3v2Body.h"

#include <algorithm>

namespace brimsel {

ID3v2Body::ID3v2Body(ReadOnlyFile& file, std::int64_t start, std::int64_t end, bool unsynchronised)
    : file_(file),
      position_(start),
      end_(end),
      unsynchronised_(unsynchronised),
      rawPosition_(start) {}

bool ID3v2Body::NextByte(std::uint8_t& byte) {
  for (;;) {
    if (rawBegin_ == rawEnd_) {
      const std::int64_t left = end_ - rawPosition_;
      if (left <= 0 || !file_.Seek(rawPosition_)) return false;
      const auto want = static_cast<std::size_t>(
          std::min<std::int64_t>(left, static_cast<std::int64_t>(raw_.size())));
      std::size_t got = 0;
      if (!file_.Read(std::span(raw_).first(want), got) || got == 0) return false;
      rawBegin_ = 0;
      rawEnd_ = got;
      rawPosition_ += static_cast<std::int64_t>(got);
    }
    const std::uint8_t b = raw_[rawBegin_++];
    // Unsynchronisation put a 00 after an FF; the 00 is dropped once.
    if (afterFF_ && b == 0x00) {
      afterFF_ = false;
      continue;
    }
    afterFF_ = b == 0xFF;
    byte = b;
    return true;
  }
}

bool ID3v2Body::Read(std::span<std::uint8_t> out) {
  if (!unsynchronised_) {
    if (!file_.Seek(position_) || !file_.ReadExact(out)) return false;
    position_ += static_cast<std::int64_t>(out.size());
    return true;
  }
  for (auto& byte : out) {
    if (!NextByte(byte)) return false;
    ++position_;
  }
  return true;
}

bool ID3v2Body::SkipTo(std::int64_t position) {
  if (position < position_) return false;
  if (!unsynchronised_) {
    position_ = position;  // a position past the file ends the walk at the next read
    return true;
  }
  // Each restored byte needs at least one raw byte: a skip longer than what is left fails at
  // once instead of reading to the end.
  const std::int64_t rawLeft =
      (end_ - rawPosition_) + static_cast<std::int64_t>(rawEnd_ - rawBegin_);
  if (position - position_ > rawLeft) return false;
  std::uint8_t byte = 0;
  while (position_ < position) {
    if (!NextByte(byte)) return false;
    ++position_;
  }
  return true;
}

}  // namespace brimsel
