#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace brimsel {

// Reads from a file descriptor at a position until `buffer` is full or the file ends; `count`
// is what arrived. False only on a read error. Interrupted reads are retried.
bool ReadFully(int fd, std::int64_t position, std::span<std::uint8_t> buffer, std::size_t& count);

// Writes all of `bytes` at the descriptor's position, retrying short and interrupted writes.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes);

}  // namespace brimsel
