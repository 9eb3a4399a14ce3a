// Fuzzes TID3v1::LoadFromSnapshot on the input as a whole file in memory: any file gives a
// boolean and clean values, never a crash or a read outside a buffer; a reused reader keeps
// nothing of the file before.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzChecks.h"
#include "platform/FileSnapshot.h"
#include "tags/ID3v1.h"

namespace {

using brimsel::TID3v1;
using brimsel::fuzz::IsValidUtf8;
using brimsel::fuzz::Require;

bool SameValues(const TID3v1& a, const TID3v1& b) {
  return a.Present() == b.Present() && a.Version() == b.Version() && a.Title() == b.Title() &&
         a.Artist() == b.Artist() && a.Album() == b.Album() && a.Year() == b.Year() &&
         a.Comment() == b.Comment() && a.Track() == b.Track() && a.GenreIndex() == b.GenreIndex() &&
         a.GenreName() == b.GenreName();
}

void CheckValues(const TID3v1& tag) {
  for (const auto* text :
       {&tag.Title(), &tag.Artist(), &tag.Album(), &tag.Year(), &tag.Comment()}) {
    Require(IsValidUtf8(*text), "ID3v1 text is valid UTF-8");
    // A field is at most 30 bytes; each byte decodes to at most three UTF-8 bytes.
    Require(text->size() <= 90, "ID3v1 text stays within its field");
  }
  const std::string genre = tag.GenreName();
  if (tag.GenreIndex() < brimsel::GenreNames.size()) {
    Require(genre == brimsel::GenreNames[tag.GenreIndex()], "GenreName names the index");
  } else {
    Require(genre.empty(), "GenreName is empty outside the list");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const brimsel::TFileSnapshot file(bytes);

  // The reused reader has read the previous input: LoadFromSnapshot must clear it first.
  static TID3v1 reused;
  TID3v1 fresh;
  const bool loaded = fresh.LoadFromSnapshot(file);
  Require(reused.LoadFromSnapshot(file) == loaded, "a reused reader gives the same result");
  Require(SameValues(fresh, reused), "a reused reader gives the same values");
  // The tag is the file's last 128 bytes: a shorter file cannot be read.
  Require(loaded == (size >= 128),
          "LoadFromSnapshot is true exactly for files of 128 bytes or more");
  CheckValues(fresh);

  if (loaded) {
    TID3v1 block;
    block.LoadFromBlock(std::span<const std::uint8_t, 128>(bytes.last(128)));
    Require(SameValues(fresh, block), "the file's last 128 bytes read as a block give the same");
    Require(fresh.Present() == std::equal(bytes.end() - 128, bytes.end() - 125, "TAG"),
            "Present exactly when the block starts with TAG");
  }
  if (!fresh.Present()) {
    Require(fresh.Title().empty() && fresh.Artist().empty() && fresh.Album().empty() &&
                fresh.Year().empty() && fresh.Comment().empty(),
            "no tag, no text");
  }
  return 0;
}
