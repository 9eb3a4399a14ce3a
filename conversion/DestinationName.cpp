/*
 * Builds file and folder names from tag text, counting length in bytes but cutting only between
 * UTF-8 characters, which ShortenUtf8 does for both builders. NameComponent cleans its text
 * itself. MakeFileName joins artist and title as given, so they must arrive clean.
 */
#include "conversion/DestinationName.h"

#include <algorithm>

#include "conversion/NameRules.h"

namespace brimsel {

namespace {

constexpr std::string_view Separator = " - ";

}  // namespace

bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsDotsOnly(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; });
}

std::string CutAtNul(std::string_view value) {
  return std::string(value.substr(0, value.find('\0')));
}

std::string ShortenUtf8(std::string_view value, std::size_t maxBytes) {
  if (value.size() <= maxBytes) return std::string(value);
  // The value is longer than maxBytes here, so value[cut] exists and is the first byte dropped:
  // "abé" at 3 bytes steps back to 2 and gives "ab".
  std::size_t cut = maxBytes;
  // Step back to the first byte of the character that the cut would split.
  while (cut > 0 && IsUtf8Continuation(value[cut])) --cut;
  return std::string(value.substr(0, cut));
}

std::string ExtensionOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return {};
  if (slash != std::string_view::npos && dot < slash) return {};
  return std::string(path.substr(dot));
}

std::string NameComponent(std::string_view text, std::size_t maxBytes) {
  return std::string(TrimBlanks(ShortenUtf8(CleanNameText(text), maxBytes)));
}

std::string MakeFileName(const std::string& artist, const std::string& title,
                         const std::string& extension) {
  const std::size_t fixed = Separator.size() + extension.size();
  if (fixed > MaxNameBytes) return {};
  std::string shortArtist = artist;
  std::string shortTitle = title;
  if (fixed + shortArtist.size() + shortTitle.size() > MaxNameBytes) {
    // The title gives way first, then the artist.
    const std::size_t room = MaxNameBytes - fixed;
    // With room 10, artist 4 and title 9 bytes, the title is cut to 6. An artist of 12 leaves the
    // title 0, as the unsigned subtraction would wrap, and is then cut to 10.
    shortTitle = ShortenUtf8(shortTitle, room > shortArtist.size() ? room - shortArtist.size() : 0);
    shortArtist = ShortenUtf8(shortArtist, room - shortTitle.size());
  }
  return shortArtist + std::string(Separator) + shortTitle + extension;
}

}  // namespace brimsel
