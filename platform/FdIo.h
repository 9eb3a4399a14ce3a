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

// Makes room in the process's descriptor table for `count` more descriptors at once. The table
// grows by doubling as descriptors are opened, and while the process has other threads each
// growth waits for the kernel's grace period (milliseconds): a step that will hold many
// descriptors open and spread its work over threads reserves them before the threads start.
void ReserveDescriptors(std::size_t count);

}  // namespace brimsel
