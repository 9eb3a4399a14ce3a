#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/CompanionRules.h"

namespace brimsel {

// What rewriting one playlist gives.
struct PlaylistRewrite {
  std::string Text;         // the new bytes: the old ones with the rewritten entries
  std::size_t Entries = 0;  // entries rewritten
  std::string Reason;       // why the playlist is left alone (not valid in its encoding, ...)
};

// Where a file is after the batch: its new absolute path, or none when the batch left it.
using NewPlaceOf = std::function<std::optional<std::string>(const std::string& path)>;
// Whether a file is at `path` (an absolute path) now.
using FileThere = std::function<bool(const std::string& path)>;

// Rewrites the entries of a playlist or cue sheet of the kind `kind` (see PlaylistSyntax for
// what an entry is) so that each leads to its file's new place. The playlist was in `oldFolder`
// and lies in `newFolder` after the batch. An entry is read as
// - a file URL ("file:///path", "file://localhost/path", "file:/path"): its path
//   percent-decoded; written back as the URL of the new place with the same beginning, each
//   byte that the old URL left plain left plain where a URL's path may hold it, the others
//   percent-encoded in the old URL's letter case;
// - in XSPF, a URI reference without a scheme: a percent-encoded path, relative to the
//   playlist's folder unless it starts with "/", written back likewise;
// - any other URL ("scheme://...", or in XSPF any "scheme:..."), a path with a drive letter
//   ("C:\...") or a network host ("\\host\..."): left as it is;
// - otherwise a path, relative to `oldFolder` unless it starts with "/". A relative path with
//   backslashes that names no file as written (neither one the batch moved nor one `fileThere`
//   finds) is read with "\" as a folder separator, and written back with backslashes.
// An entry whose file has a new place is written as that place, relative when it was relative,
// absolute when it was absolute; a relative entry of a file that stays is written anew only when
// the playlist itself changes folder, so that it still leads to its file. Every other byte stays
// as it was: the other lines and elements, a byte order mark, the line breaks, a cue sheet's
// quotes and type words, an XSPF file's markup. The text is read as UTF-8, or as Windows-1252
// where the kind allows it and the bytes are not valid UTF-8, and written back in it; a playlist
// valid in neither, or whose new entries its encoding (or a cue sheet's quotes) cannot write, is
// left alone with a reason, but only when it has entries to rewrite.
PlaylistRewrite RewritePlaylist(std::string_view bytes, const PlaylistKind& kind,
                                const std::string& oldFolder, const std::string& newFolder,
                                const NewPlaceOf& newPlaceOf, const FileThere& fileThere = {});

}  // namespace brimsel
