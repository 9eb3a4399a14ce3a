// Fuzzes TID3v2::LoadFromSnapshot on the input as a whole file in memory: any file gives a
// boolean and clean, bounded values, never a crash, a read outside a buffer or an allocation
// sized by a number from the file.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/FuzzChecks.h"
#include "platform/FileSnapshot.h"
#include "tags/ID3v2.h"

namespace {

using brimsel::TID3v2;
using brimsel::fuzz::IsValidUtf8;
using brimsel::fuzz::Require;

// A frame keeps at most 500 content bytes; one byte of 8-bit text decodes to at most three
// UTF-8 bytes, so no text value can be longer than this.
constexpr std::size_t MaxTextBytes = 1500;

std::vector<const std::string*> Texts(const TID3v2& tag) {
  std::vector<const std::string*> texts{&tag.Title(),        &tag.Artist(),   &tag.Album(),
                                        &tag.TrackText(),    &tag.Year(),     &tag.Genre(),
                                        &tag.Comment(),      &tag.Composer(), &tag.EncodedBy(),
                                        &tag.RightsNotice(), &tag.Language(), &tag.UserUrl()};
  for (const auto& extra : tag.ExtraText()) texts.push_back(&extra);
  return texts;
}

bool SameValues(const TID3v2& a, const TID3v2& b) {
  if (a.Present() != b.Present() || a.Version() != b.Version() || a.TagSize() != b.TagSize() ||
      a.Track() != b.Track()) {
    return false;
  }
  const auto ta = Texts(a);
  const auto tb = Texts(b);
  for (std::size_t i = 0; i < ta.size(); ++i) {
    if (*ta[i] != *tb[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const brimsel::TFileSnapshot file(bytes);

  // The reused reader has read the previous input: LoadFromSnapshot must clear it first.
  static TID3v2 reused;
  TID3v2 fresh;
  const bool loaded = fresh.LoadFromSnapshot(file);
  Require(reused.LoadFromSnapshot(file) == loaded, "a reused reader gives the same result");
  Require(SameValues(fresh, reused), "a reused reader gives the same values");

  // The header is the first 10 bytes: only a shorter file fails.
  Require(loaded == (size >= 10), "LoadFromSnapshot is true exactly for files of 10 bytes or more");
  const bool signature = size >= 3 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3';
  Require(fresh.Present() == (loaded && signature), "Present exactly when the file starts ID3");
  // TagSize covers header, body and footer, and never more than the file.
  Require(fresh.TagSize() >= 0 && static_cast<std::size_t>(fresh.TagSize()) <= size,
          "TagSize lies within the file");
  Require(fresh.TagSize() == 0 || fresh.TagSize() >= 10, "a tag has at least its header");

  for (const auto* text : Texts(fresh)) {
    Require(IsValidUtf8(*text), "ID3v2 text is valid UTF-8");
    Require(text->size() <= MaxTextBytes, "ID3v2 text stays within the 500-byte frame buffer");
    if (!fresh.Present()) Require(text->empty(), "no tag, no text");
  }
  return 0;
}
