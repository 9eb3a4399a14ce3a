#pragma once

#include <cstdint>

namespace brimsel {

// Random bits for names that must not repeat (hidden temporary names, batch ids), cheap enough
// to draw for every file: the kernel's generator seeds a fast generator once per thread, where a
// hardware generator asked for every name costs tens of microseconds a draw on some machines.
// Not for secrets.
std::uint64_t RandomBits();

}  // namespace brimsel
