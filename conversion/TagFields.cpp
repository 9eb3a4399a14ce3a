#include "conversion/TagFields.h"

#include "conversion/DestinationName.h"
#include "conversion/NameRules.h"
#include "platform/TextCodec.h"

namespace brimsel {

namespace {

// The year field is the first four characters of the year the tag gives.
constexpr std::size_t YearCharacters = 4;

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if (!IsUtf8Continuation(c)) ++count;
  }
  return count;
}
// "3/12" holds a number and a total.
constexpr char TotalSeparator = '/';

std::string FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    if (!IsUtf8Continuation(text[end]) && seen++ == count) break;
  }
  return std::string(text.substr(0, end));
}

// The parts of "3/12" before and after the first "/", blanks and controls around them trimmed.
void SplitNumber(std::string_view text, std::string& number, std::string& total) {
  const std::string raw = CutAtNul(text);
  const std::string_view all(raw);
  const std::size_t slash = all.find(TotalSeparator);
  number = FieldValue(TTextCodec::TrimControls(all.substr(0, slash)));
  total = slash == std::string_view::npos
              ? std::string()
              : FieldValue(TTextCodec::TrimControls(all.substr(slash + 1)));
}

// The year chain: the first date frame (TYER, TDRC, TDRL, TDOR, TORY; ID3v2.2 TYE, TOR, TRD)
// whose cleaned text has four characters or more gives its first four. eyeD3 and others write
// the year into TDRL or TDOR alone, which the designed reading (TYER, then TDRC) misses.
std::string YearFromDateFrames(const TID3v2& tag) {
  for (const std::string& text : tag.YearFrames()) {
    const std::string value = FieldValue(text);
    if (CharacterCount(value) >= YearCharacters) {
      return FieldValue(FirstCharacters(value, YearCharacters));
    }
  }
  return {};
}

}  // namespace

std::string FieldValue(std::string_view value) {
  return CleanNameText(CutAtNul(value));
}

std::string GenreFieldValue(std::string_view genre) {
  std::string name(TTextCodec::TrimControls(FieldValue(genre)));
  // A genre folder must stay inside the folder it is made in: "." and ".." (and any name of
  // dots only) would not, so such a genre counts as none.
  if (IsDotsOnly(name)) return {};
  return NameComponent(name, MaxNameBytes);
}

void FillFieldsFromID3v2(const TID3v2& tag, NameFields& fields) {
  fields[NameField::Artist] = FieldValue(tag.Artist());
  fields[NameField::Title] = FieldValue(tag.Title());
  fields[NameField::Album] = FieldValue(tag.Album());
  fields[NameField::Genre] = GenreFieldValue(tag.Genre());
  fields[NameField::Composer] = FieldValue(tag.Composer());
  fields[NameField::Year] = YearFromDateFrames(tag);
  fields[NameField::AlbumArtist] = FieldValue(tag.AlbumArtist());
  SplitNumber(tag.DiscText(), fields[NameField::Disc], fields[NameField::DiscTotal]);
  SplitNumber(tag.TrackText(), fields[NameField::Track], fields[NameField::TrackTotal]);
}

void FillFieldsFromID3v1(const TID3v1& tag, NameFields& fields) {
  fields[NameField::Artist] = FieldValue(tag.Artist());
  fields[NameField::Title] = FieldValue(tag.Title());
  fields[NameField::Album] = FieldValue(tag.Album());
  fields[NameField::Genre] = GenreFieldValue(tag.GenreName());
  FillYearFromID3v1(tag, fields);
  fields[NameField::Track] = tag.Track() == 0 ? std::string() : std::to_string(tag.Track());
}

void FillYearFromID3v1(const TID3v1& tag, NameFields& fields) {
  fields[NameField::Year] = FieldValue(FirstCharacters(tag.Year(), YearCharacters));
}

std::string FileNameField(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return FieldValue(name.substr(0, name.size() - ExtensionOf(name).size()));
}

}  // namespace brimsel
