#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace brimsel {

// Which files follow their tracks when a batch moves whole albums (--companions). The letter
// case of extensions and folder names is ignored; hidden files (a leading dot) never follow.

// A track's sidecar: in the track's folder, named after the track's stem, then (at most one)
// infix such as a language ("01.en.lrc"), then one of these extensions. It follows its track
// under the track's new stem.
inline constexpr std::array<std::string_view, 7> SidecarExtensions = {"lrc", "txt",  "cue", "wvc",
                                                                      "jpg", "jpeg", "png"};
// The longest infix between a sidecar's stem and its extension: letters, digits, '-' and '_'
// ("en", "pt-BR", "eng"); anything else (a second dot, a blank) makes the file no sidecar.
inline constexpr std::size_t MaxSidecarInfix = 8;

// A folder's companions: the files of a source folder that follow its tracks when all of them
// go to one folder.
inline constexpr std::array<std::string_view, 15> FolderCompanionExtensions = {
    "jpg", "jpeg", "png", "gif",  "webp", "bmp",  "cue", "log",
    "nfo", "pdf",  "m3u", "m3u8", "pls",  "xspf", "txt"};

// Sub-folders of a source folder whose files (at any depth, their relative paths kept) follow
// as folder companions do.
inline constexpr std::array<std::string_view, 5> ArtworkFolderNames = {"scans", "artwork", "covers",
                                                                       "art", "booklet"};

// How a playlist holds its entries (see RewritePlaylist).
enum class PlaylistSyntax {
  Lines,  // M3U: every line that is neither empty nor a comment ("#...") is an entry
  Pls,    // PLS: the value of each "FileN=" line
  Xspf,   // XSPF: the text of each <location> element, a URI with XML escapes
  Cue,    // cue sheet: the name of each FILE command, quoted or not, before its type word
};

// Playlists and cue sheets, whose entries follow the files a batch moves: read as UTF-8, or
// (Windows1252WhenNotUtf8) as Windows-1252 when their bytes are not valid UTF-8, and written
// back in the encoding they were read in.
struct PlaylistKind {
  std::string_view Extension;
  PlaylistSyntax Syntax;
  bool Windows1252WhenNotUtf8;
};
inline constexpr std::array<PlaylistKind, 5> PlaylistKinds = {{
    {"m3u8", PlaylistSyntax::Lines, false},
    {"m3u", PlaylistSyntax::Lines, true},
    {"pls", PlaylistSyntax::Pls, true},
    {"xspf", PlaylistSyntax::Xspf, false},
    {"cue", PlaylistSyntax::Cue, true},
}};

// Whether `name` (a file name) is a sidecar of the track whose stem is `stem`.
bool IsSidecarOf(std::string_view name, std::string_view stem);
// Whether `name` (a file name) is a folder companion by its extension, and not hidden.
bool IsFolderCompanionName(std::string_view name);
// Whether `name` (a folder name) is that of an artwork sub-folder.
bool IsArtworkFolderName(std::string_view name);
// The playlist kind of `name` (a file name), or none.
const PlaylistKind* PlaylistKindOf(std::string_view name);

// What follows the track's stem in the name of its sidecar `name`: the infix and the extension,
// kept as they are under the track's new stem ("01.en.lrc" of "01": ".en.lrc").
std::string_view SidecarTail(std::string_view name, std::string_view stem);

}  // namespace brimsel
