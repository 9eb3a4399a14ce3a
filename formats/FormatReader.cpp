#include "formats/FormatReader.h"

#include <taglib/tpropertymap.h>

#include <algorithm>
#include <memory>

#include "formats/AsfCheck.h"
#include "formats/FormatClasses.h"
#include "formats/ReadOnlyStream.h"
#include "platform/TextCodec.h"

namespace brimsel {

namespace {

// What the first bytes of a file of each family are. A file whose first bytes announce a family
// is offered to that family's formats first: one content test instead of a row of them.
struct FormatSignature {
  std::string_view Family;
  std::size_t Offset;
  std::string_view Magic;
};
constexpr std::string_view AsfHeaderGuid{
    "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16};
constexpr std::array<FormatSignature, 11> FormatSignatures = {{
    {"FLAC", 0, "fLaC"},
    {"Ogg", 0, "OggS"},
    {"MP4", 4, "ftyp"},
    {"ASF", 0, AsfHeaderGuid},
    {"AIFF", 0, "FORM"},
    {"RIFF", 0, "RIFF"},
    {"APE", 0, "MAC "},
    {"WavPack", 0, "wvpk"},
    {"Musepack", 0, "MPCK"},
    {"Musepack", 0, "MP+"},
    {"TrueAudio", 0, "TTA1"},
}};

struct PropertySource {
  std::string FormatTags::*Value;
  std::array<const char*, 2> Keys;  // TagLib's property names, the first found wins
};

// Where each value comes from in TagLib's property map. Track, disc and year are shaped
// afterwards (see ShapeNumbers).
constexpr std::array<PropertySource, 11> PropertySources = {{
    {&FormatTags::Title, {"TITLE", nullptr}},
    {&FormatTags::Artist, {"ARTIST", nullptr}},
    {&FormatTags::Album, {"ALBUM", nullptr}},
    {&FormatTags::AlbumArtist, {"ALBUMARTIST", nullptr}},
    {&FormatTags::Genre, {"GENRE", nullptr}},
    {&FormatTags::Composer, {"COMPOSER", nullptr}},
    {&FormatTags::Year, {"DATE", "YEAR"}},
    {&FormatTags::Track, {"TRACKNUMBER", nullptr}},
    {&FormatTags::TrackTotal, {"TRACKTOTAL", "TOTALTRACKS"}},
    {&FormatTags::Disc, {"DISCNUMBER", nullptr}},
    {&FormatTags::DiscTotal, {"DISCTOTAL", "TOTALDISCS"}},
}};

// The number of characters of a year at the start of a date ("2021-05-01").
constexpr std::size_t YearCharacters = 4;

// The first value of a property as valid UTF-8; empty when the map has none.
std::string FirstValue(const TagLib::PropertyMap& map, const char* key) {
  const auto found = map.find(key);
  if (found == map.end() || found->second.isEmpty()) return {};
  return TTextCodec::SanitizeUtf8(found->second.front().to8Bit(true));
}

// The first `count` characters of UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  std::size_t seen = 0;
  while (end < text.size()) {
    const bool starts = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
    if (starts && seen++ == count) break;
    ++end;
  }
  return text.substr(0, end);
}

// "3/12" gives the number "3" and, when the file names no total of its own, the total "12".
void SplitNumber(std::string& number, std::string& total) {
  const auto slash = number.find('/');
  if (slash == std::string::npos) return;
  if (total.empty()) total = std::string(TTextCodec::TrimControls(number.substr(slash + 1)));
  number = std::string(TTextCodec::TrimControls(number.substr(0, slash)));
}

void ShapeNumbers(FormatTags& tags) {
  SplitNumber(tags.Track, tags.TrackTotal);
  SplitNumber(tags.Disc, tags.DiscTotal);
  tags.Year = FirstCharacters(tags.Year, YearCharacters);
}

}  // namespace

std::string_view AnnouncedFormat(std::span<const std::uint8_t> head) {
  for (const FormatSignature& signature : FormatSignatures) {
    if (head.size() < signature.Offset + signature.Magic.size()) continue;
    const auto bytes = head.subspan(signature.Offset, signature.Magic.size());
    if (std::equal(bytes.begin(), bytes.end(), signature.Magic.begin(), signature.Magic.end(),
                   [](std::uint8_t byte, char magic) {
                     return byte == static_cast<std::uint8_t>(magic);
                   })) {
      return signature.Family;
    }
  }
  return {};
}

bool AnnouncesOtherFormat(std::span<const std::uint8_t> head) {
  const std::string_view family = AnnouncedFormat(head);
  return !family.empty() && family != "RIFF";
}

void TFormatReader::Clear() {
  FQualifies = false;
  FFormat.clear();
  FReason.clear();
  FTags = FormatTags{};
  FStream = FormatStream{};
}

bool TFormatReader::LoadFromFile(const std::string& path) {
  return Guarded([&] {
    TReadOnlyStream stream(path);
    return Load(stream);
  });
}

bool TFormatReader::LoadFromMemory(std::span<const std::uint8_t> bytes) {
  return Guarded([&] {
    TReadOnlyStream stream(bytes);
    return Load(stream);
  });
}

bool TFormatReader::LoadFromSnapshot(const TFileSnapshot& file, const std::string& path) {
  return Guarded([&] {
    TReadOnlyStream stream(file, path);
    return Load(stream);
  });
}

bool TFormatReader::Guarded(const std::function<bool()>& load) {
  Clear();
  try {
    return load();
  } catch (...) {
    Clear();
    FReason = "cannot read the file";
    return false;
  }
}

bool TFormatReader::Load(TagLib::IOStream& stream) {
  if (!stream.isOpen()) {
    FReason = "cannot open the file";
    return false;
  }
  FQualifies = Read(stream);
  if (FQualifies) FReason.clear();
  return FQualifies;
}

bool TFormatReader::Read(TagLib::IOStream& stream) {
  if (stream.length() == 0) {
    FReason = "empty file";
    return false;
  }
  FilePointer file;
  if (const FormatClass* format = RecogniseFormat(stream)) {
    FFormat = std::string(format->Name);
    // Record counts that the bytes cannot hold would cost TagLib's ASF reader dearly.
    if (FFormat == "ASF" && !AsfCountsFit(stream)) {
      FReason = "damaged or cut short";
      return false;
    }
    file = format->Open(&stream);
  }
  if (!file) {
    FReason = "unrecognised format";
    return false;
  }
  if (!file->isValid()) {
    FReason = "damaged or cut short";
    return false;
  }
  const TagLib::PropertyMap map = file->properties();
  for (const PropertySource& source : PropertySources) {
    for (const char* key : source.Keys) {
      if (key == nullptr) break;
      FTags.*source.Value = FirstValue(map, key);
      if (!(FTags.*source.Value).empty()) break;
    }
  }
  ShapeNumbers(FTags);

  const TagLib::AudioProperties* properties = file->audioProperties();
  if (properties == nullptr) {
    FReason = "no audio properties";
    return false;
  }
  FStream.LengthMs = properties->lengthInMilliseconds();
  FStream.BitRate = properties->bitrate();
  FStream.SampleRate = properties->sampleRate();
  FStream.Channels = properties->channels();
  if (FStream.LengthMs <= 0) {
    FReason = "zero length";
    return false;
  }
  if (FStream.SampleRate <= 0) {
    FReason = "zero sample rate";
    return false;
  }
  return true;
}

std::string_view TFormatReader::Value(std::string_view name) const {
  for (const FormatTagField& field : FormatTagFields) {
    if (field.Name == name) return FTags.*field.Value;
  }
  return {};
}

}  // namespace brimsel
