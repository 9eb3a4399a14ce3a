#include "tags/ID3v1.h"

#include <array>
#include <cstddef>

#include "platform/FileSnapshot.h"
#include "platform/TextCodec.h"

namespace brimsel {

// The ID3v1 genre list with the Winamp extensions up to 147, spelled as the writers spelled it.
const std::array<std::string_view, 148> GenreNames = {
    "Blues",
    "Classic Rock",
    "Country",
    "Dance",
    "Disco",
    "Funk",
    "Grunge",
    "Hip-Hop",
    "Jazz",
    "Metal",  // 0-9
    "New Age",
    "Oldies",
    "Other",
    "Pop",
    "R&B",
    "Rap",
    "Reggae",
    "Rock",
    "Techno",
    "Industrial",  // 10-19
    "Alternative",
    "Ska",
    "Death Metal",
    "Pranks",
    "Soundtrack",
    "Euro-Techno",
    "Ambient",
    "Trip-Hop",
    "Vocal",
    "Jazz+Funk",  // 20-29
    "Fusion",
    "Trance",
    "Classical",
    "Instrumental",
    "Acid",
    "House",
    "Game",
    "Sound Clip",
    "Gospel",
    "Noise",  // 30-39
    "AlternRock",
    "Bass",
    "Soul",
    "Punk",
    "Space",
    "Meditative",
    "Instrumental Pop",
    "Instrumental Rock",
    "Ethnic",
    "Gothic",  // 40-49
    "Darkwave",
    "Techno-Industrial",
    "Electronic",
    "Pop-Folk",
    "Eurodance",
    "Dream",
    "Southern Rock",
    "Comedy",
    "Cult",
    "Gangsta",  // 50-59
    "Top 40",
    "Christian Rap",
    "Pop/Funk",
    "Jungle",
    "Native American",
    "Cabaret",
    "New Wave",
    "Psychadelic",
    "Rave",
    "Showtunes",  // 60-69
    "Trailer",
    "Lo-Fi",
    "Tribal",
    "Acid Punk",
    "Acid Jazz",
    "Polka",
    "Retro",
    "Musical",
    "Rock & Roll",
    "Hard Rock",  // 70-79
    "Folk",
    "Folk-Rock",
    "National Folk",
    "Swing",
    "Fast Fusion",
    "Bebob",
    "Latin",
    "Revival",
    "Celtic",
    "Bluegrass",  // 80-89
    "Avantgarde",
    "Gothic Rock",
    "Progessive Rock",
    "Psychedelic Rock",
    "Symphonic Rock",
    "Slow Rock",
    "Big Band",
    "Chorus",
    "Easy Listening",
    "Acoustic",  // 90-99
    "Humour",
    "Speech",
    "Chanson",
    "Opera",
    "Chamber Music",
    "Sonata",
    "Symphony",
    "Booty Bass",
    "Primus",
    "Porn Groove",  // 100-109
    "Satire",
    "Slow Jam",
    "Club",
    "Tango",
    "Samba",
    "Folklore",
    "Ballad",
    "Power Ballad",
    "Rhythmic Soul",
    "Freestyle",  // 110-119
    "Duet",
    "Punk Rock",
    "Drum Solo",
    "A capella",
    "Euro-House",
    "Dance Hall",
    "Goa",
    "Drum & Bass",
    "Club-House",
    "Hardcore",  // 120-129
    "Terror",
    "Indie",
    "BritPop",
    "Negerpunk",
    "Polsk Punk",
    "Beat",
    "Christian Gangsta Rap",
    "Heavy Metal",
    "Black Metal",
    "Crossover",  // 130-139
    "Contemporary Christian",
    "Christian Rock",
    "Merengue",
    "Salsa",
    "Trash Metal",
    "Anime",
    "JPop",
    "Synthpop",  // 140-147
};

namespace {

constexpr std::size_t BlockSize = 128;

// One text field of the ID3v1 block: offset and width in bytes.
struct FieldSpan {
  std::size_t offset;
  std::size_t width;
};

// ID3v1 layout: "TAG", title 30, artist 30, album 30, year 4, comment 30 (28 in ID3v1.1).
constexpr FieldSpan TitleSpan{3, 30};
constexpr FieldSpan ArtistSpan{33, 30};
constexpr FieldSpan AlbumSpan{63, 30};
constexpr FieldSpan YearSpan{93, 4};
constexpr FieldSpan Comment10Span{97, 30};
constexpr FieldSpan Comment11Span{97, 28};
constexpr std::size_t SeparatorOffset = 125;  // ID3v1.1: 0x00 (or 0x20) before the track byte
constexpr std::size_t TrackOffset = 126;
constexpr std::size_t GenreOffset = 127;

// A field is padded at its end with bytes 0x00-0x20; the bytes left are decoded as 8-bit text.
// Text that fills its field to the last byte (or to the last but one, which a writer kept for
// a terminating NUL) may have been cut there inside a UTF-8 character.
std::string FieldText(std::span<const std::uint8_t, BlockSize> block, FieldSpan field) {
  std::size_t length = field.width;
  while (length > 0 && block[field.offset + length - 1] <= 0x20) --length;
  const std::string_view bytes(reinterpret_cast<const char*>(block.data() + field.offset), length);
  const bool cut = length + 1 >= field.width;
  return TTextCodec::DecodeEightBit(bytes, cut);
}

// ID3v1.1 stores a track byte at 126 after a separator at 125: 0x00 then non-zero, or 0x20 then
// anything but 0x20.
std::uint8_t DetectVersion(std::span<const std::uint8_t, BlockSize> block) {
  const std::uint8_t a = block[SeparatorOffset];
  const std::uint8_t b = block[TrackOffset];
  return ((a == 0x00 && b != 0x00) || (a == 0x20 && b != 0x20)) ? 2 : 1;
}

// Reads the last 128 bytes of the file; any failure gives false.
bool ReadTagBlock(const TFileSnapshot& file, std::span<std::uint8_t, BlockSize> block) {
  const std::int64_t size = file.Size();
  if (!file.IsLoaded() || size < static_cast<std::int64_t>(BlockSize)) return false;
  return file.ReadExactAt(size - static_cast<std::int64_t>(BlockSize), block);
}

}  // namespace

void TID3v1::Clear() {
  FPresent = false;
  FVersion = 1;
  FTitle.clear();
  FArtist.clear();
  FAlbum.clear();
  FYear.clear();
  FComment.clear();
  FTrack = 0;
  FGenreIndex = 255;
}

bool TID3v1::LoadFromFile(const std::string& path) {
  TFileSnapshot file;
  if (!file.Load(path)) {
    Clear();
    return false;
  }
  return LoadFromSnapshot(file);
}

bool TID3v1::LoadFromSnapshot(const TFileSnapshot& file) {
  Clear();
  std::array<std::uint8_t, BlockSize> block{};
  if (!ReadTagBlock(file, block)) return false;
  LoadFromBlock(block);
  return true;
}

void TID3v1::LoadFromBlock(std::span<const std::uint8_t, 128> block) {
  Clear();
  if (block[0] != 'T' || block[1] != 'A' || block[2] != 'G') return;
  FPresent = true;
  FVersion = DetectVersion(block);
  FTitle = FieldText(block, TitleSpan);
  FArtist = FieldText(block, ArtistSpan);
  FAlbum = FieldText(block, AlbumSpan);
  FYear = FieldText(block, YearSpan);
  if (FVersion == 2) {
    FComment = FieldText(block, Comment11Span);
    FTrack = block[TrackOffset];
  } else {
    FComment = FieldText(block, Comment10Span);
  }
  FGenreIndex = block[GenreOffset];
}

std::string TID3v1::GenreName() const {
  if (FGenreIndex < GenreNames.size()) return std::string(GenreNames[FGenreIndex]);
  return {};
}

}  // namespace brimsel
