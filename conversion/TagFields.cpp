#include "conversion/TagFields.h"

#include "conversion/DestinationName.h"
#include "conversion/NameRules.h"
#include "conversion/U_Funcoes.h"
#include "platform/TextCodec.h"

namespace brimsel {

namespace {

// The year field is the first four characters of the year the tag gives.
constexpr std::size_t YearCharacters = 4;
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

}  // namespace

std::string FieldValue(std::string_view value) {
  return BlankControls(CleanFileName(CutAtNul(value)));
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
  fields[NameField::Year] = FieldValue(FirstCharacters(tag.Year(), YearCharacters));
  fields[NameField::AlbumArtist] = FieldValue(tag.AlbumArtist());
  SplitNumber(tag.DiscText(), fields[NameField::Disc], fields[NameField::DiscTotal]);
  SplitNumber(tag.TrackText(), fields[NameField::Track], fields[NameField::TrackTotal]);
}

void FillFieldsFromID3v1(const TID3v1& tag, NameFields& fields) {
  fields[NameField::Artist] = FieldValue(tag.Artist());
  fields[NameField::Title] = FieldValue(tag.Title());
  fields[NameField::Album] = FieldValue(tag.Album());
  fields[NameField::Genre] = GenreFieldValue(tag.GenreName());
  fields[NameField::Year] = FieldValue(FirstCharacters(tag.Year(), YearCharacters));
  fields[NameField::Track] = tag.Track() == 0 ? std::string() : std::to_string(tag.Track());
}

std::string FileNameField(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return FieldValue(name.substr(0, name.size() - ExtensionOf(name).size()));
}

}  // namespace brimsel
