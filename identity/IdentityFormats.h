#pragma once

#include <array>
#include <string_view>

#include "identity/AudioIdentity.h"

namespace brimsel {

class TFileSnapshot;

// How one format's audio payload is found.
struct IdentityFormat {
  std::string_view Family;  // the family its first bytes announce (AnnouncedFormat); "" for MPEG
  AudioIdentityKind Kind;   // None: the format has no identity and is never a duplicate
  bool (*Read)(const TFileSnapshot& file, AudioIdentity& identity);
  bool (*Shape)(const TFileSnapshot& file, AudioShape& shape);
};

// The formats with an audio identity, by the family their first bytes announce (after any
// leading ID3v2 tag). A file that announces none is taken for MPEG audio.
extern const std::array<IdentityFormat, 11> IdentityFormats;

// The row of the family `family`; the MPEG row for "" and for a family without a row of its own.
const IdentityFormat& IdentityFormatOf(std::string_view family);

}  // namespace brimsel
