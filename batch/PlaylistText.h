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

// Rewrites the entries of a playlist (an M3U file, extended or not) so that each leads to its
// file's new place. The playlist was in `oldFolder` and lies in `newFolder` after the batch.
// An entry is a line that is neither empty, nor a comment ("#EXTM3U", "#EXTINF:..."), nor a URL
// ("scheme://..."); a relative one is read from `oldFolder`. An entry whose file has a new place
// is written as that place, relative to `newFolder` when it was relative, absolute when it was
// absolute; a relative entry of a file that stays is written anew only when the playlist itself
// changes folder, so that it still leads to its file. Every other byte stays as it was: the
// other lines, a byte order mark, each line's own line break (LF, CR LF or CR). The text is
// read in the first encoding of its kind that its bytes are valid in, and written back in it; a
// playlist that is valid in none, or whose new entries its encoding cannot write, is left alone
// with a reason, but only when it has entries to rewrite.
PlaylistRewrite RewritePlaylist(std::string_view bytes, const PlaylistKind& kind,
                                const std::string& oldFolder, const std::string& newFolder,
                                const NewPlaceOf& newPlaceOf);

// `path` relative to the folder `folder` (both absolute, "/"-separated), by name: "../b/c".
std::string RelativePath(const std::string& path, const std::string& folder);

}  // namespace brimsel
