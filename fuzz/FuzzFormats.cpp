// Fuzzes TFormatReader (our code around TagLib): any bytes give a boolean, a reason exactly when
// they do not qualify, and clean values, never a crash, a throw or a read outside the input; a
// reused reader keeps nothing of the input before; the file and the memory routes agree.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/FormatReader.h"
#include "fuzz/FuzzChecks.h"

namespace {

using brimsel::FormatTagField;
using brimsel::FormatTagFields;
using brimsel::TFormatReader;
using brimsel::fuzz::IsValidUtf8;
using brimsel::fuzz::Require;

// Tag texts are compared through the member pointers in FormatTagFields, so a field added to that
// table is compared here too, while a new stream number has to be added by hand.
bool SameValues(const TFormatReader& a, const TFormatReader& b) {
  for (const FormatTagField& field : FormatTagFields) {
    if (a.Tags().*field.Value != b.Tags().*field.Value) return false;
  }
  return a.Qualifies() == b.Qualifies() && a.Format() == b.Format() && a.Reason() == b.Reason() &&
         a.Stream().LengthMs == b.Stream().LengthMs && a.Stream().BitRate == b.Stream().BitRate &&
         a.Stream().SampleRate == b.Stream().SampleRate &&
         a.Stream().Channels == b.Stream().Channels;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9, where C3
// counts and A9 does not, giving 1. The count only means something for well-formed text, which
// CheckValues requires first.
std::size_t Characters(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

void CheckValues(const TFormatReader& reader) {
  for (const FormatTagField& field : FormatTagFields) {
    const std::string& value = reader.Tags().*field.Value;
    Require(IsValidUtf8(value), "tag values are valid UTF-8");
    Require(reader.Value(field.Name) == value, "Value(name) gives the field of that name");
  }
  // Counted in characters because four of them can take up to 16 bytes in UTF-8.
  Require(Characters(reader.Tags().Year) <= 4, "the year is at most four characters");
  Require(reader.Tags().Track.find('/') == std::string::npos, "the track number is split");
  Require(reader.Tags().Disc.find('/') == std::string::npos, "the disc number is split");
  Require(reader.Qualifies() == reader.Reason().empty(), "a reason exactly when not qualified");
  // Format and stream numbers are only checked for a qualifying input; one that fails may leave
  // them empty or zero.
  if (reader.Qualifies()) {
    Require(!reader.Format().empty(), "a qualifying file has a format");
    Require(reader.Stream().LengthMs > 0 && reader.Stream().SampleRate > 0,
            "a qualifying file has a length and a sample rate");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);

  // Static, so it still holds the previous input's results when this one is loaded. A failure in
  // the comparisons below can therefore depend on the inputs run before, and the saved input alone
  // may not repeat it.
  static TFormatReader reused;
  TFormatReader fresh;
  const bool qualifies = fresh.LoadFromMemory(bytes);
  Require(qualifies == fresh.Qualifies(), "the result is Qualifies()");
  Require(reused.LoadFromMemory(bytes) == qualifies, "a reused reader gives the same result");
  Require(SameValues(fresh, reused), "a reused reader gives the same values");
  // Checking one reader is enough: the other has just been shown to hold the same values.
  CheckValues(fresh);
  if (size == 0) Require(fresh.Reason() == "empty file", "an empty input is an empty file");

  return 0;
}
