/*
 * Identifies a file by the raw bytes left once its tags are taken off, without parsing the audio
 * format. Both functions find the span first: the identity hashes all of it, and the shape takes
 * its size and a short read at its start.
 */
#include <array>

#include "identity/PayloadHash.h"
#include "identity/PayloadReaders.h"
#include "identity/PayloadSpan.h"
#include "platform/FileSnapshot.h"

namespace brimsel {

bool ReadTaglessBytes(const TFileSnapshot& file, AudioIdentity& identity) {
  PayloadSpan span;
  TPayloadHash hash;
  if (!FindTagSpan(file, file.Size(), span) || !HashSpan(file, span, hash)) {
    identity.Reason = "cannot read the file";
    return false;
  }
  // Add silently skips its input when the hash has no state, so HashSpan can succeed with nothing
  // hashed; Ready is checked before Value is used.
  if (span.Size() <= 0 || !hash.Ready()) {
    identity.Reason = "no audio between the tags";
    return false;
  }
  identity.Kind = AudioIdentityKind::TaglessBytes;
  identity.Value = hash.Value();
  return true;
}

// The payload's size and its first four bytes (the format's signature) as the format word.
bool ShapeTaglessBytes(const TFileSnapshot& file, AudioShape& shape) {
  PayloadSpan span;
  std::array<std::uint8_t, 4> magic{};
  std::size_t count = 0;
  if (!FindTagSpan(file, file.Size(), span) || span.Size() <= 0 ||
      !file.ReadAt(span.Start, magic, count)) {
    return false;
  }
  shape.Kind = AudioIdentityKind::TaglessBytes;
  shape.Length = span.Size();
  // The first byte ends up highest: starting from a Format of 0, "MAC " gives 0x4D414320. A short
  // read shifts in fewer bytes.
  for (std::size_t i = 0; i < count; ++i) shape.Format = (shape.Format << 8) | magic[i];
  return true;
}

}  // namespace brimsel
