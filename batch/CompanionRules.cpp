/*
 * Decides by name alone which files belong with a track or its folder, and which are playlists;
 * nothing here touches the disk. Extensions and folder names are looked up in the header's tables
 * through one case-blind comparison. A sidecar must also fit its track's stem exactly, and
 * SidecarTail then gives the part of its name that is kept after the stem.
 */
#include "batch/CompanionRules.h"

#include <algorithm>

#include "platform/PathText.h"
#include "platform/TextCodec.h"

namespace brimsel {

namespace {

template <std::size_t N>
bool InTable(std::string_view word, const std::array<std::string_view, N>& table) {
  return std::any_of(table.begin(), table.end(), [&](std::string_view entry) {
    return TTextCodec::EqualIgnoringAsciiCase(word, entry);
  });
}

// The extension of a file name, after its last dot; empty when it has none.
std::string_view ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A name ending in its dot, such as "cover.", also gives an empty extension.
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

bool InfixCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

bool IsSidecarOf(std::string_view name, std::string_view stem) {
  // The length test comes first so that name[stem.size()] stays in range and something follows the
  // dot: "01." has 3 characters for the stem "01" and fails. The stem is compared with its case.
  if (stem.empty() || name.size() <= stem.size() + 1 || !name.starts_with(stem) ||
      name[stem.size()] != '.') {
    return false;
  }
  const std::string_view rest = name.substr(stem.size() + 1);  // "lrc" or "en.lrc"
  // This is the first dot, not the last: "01.a.b.lrc" leaves "b.lrc" as its extension, which is in
  // no table, so a second infix is refused.
  const std::size_t dot = rest.find('.');
  const std::string_view extension = dot == std::string_view::npos ? rest : rest.substr(dot + 1);
  if (!InTable(extension, SidecarExtensions)) return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view infix = rest.substr(0, dot);
  // An empty infix is refused too: "01..lrc" has its dot at 0.
  return !infix.empty() && infix.size() <= MaxSidecarInfix &&
         std::all_of(infix.begin(), infix.end(), InfixCharacter);
}

bool IsFolderCompanionName(std::string_view name) {
  return !name.empty() && name.front() != '.' &&
         InTable(ExtensionOf(name), FolderCompanionExtensions);
}

bool IsArtworkFolderName(std::string_view name) {
  return InTable(name, ArtworkFolderNames);
}

const PlaylistKind* PlaylistKindOf(std::string_view name) {
  if (IsHiddenName(name)) return nullptr;
  const std::string_view extension = ExtensionOf(name);
  for (const PlaylistKind& kind : PlaylistKinds) {
    if (TTextCodec::EqualIgnoringAsciiCase(extension, kind.Extension)) return &kind;
  }
  return nullptr;
}

std::string_view SidecarTail(std::string_view name, std::string_view stem) {
  // The clamp gives an empty tail for a name shorter than the stem, where substr would throw.
  return name.substr(std::min(stem.size(), name.size()));
}

}  // namespace brimsel
