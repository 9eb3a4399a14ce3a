#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "batch/CompanionResult.h"

namespace brimsel {

class TCancelToken;
class TFileOperation;
class TFolderListings;

// Playlists and cue sheets (the kinds of PlaylistKinds) follow the files of a batch: after every
// file, each playlist that the batch moved or copied as a companion, each that lies in a folder
// named for the batch (or below one, with `recursive`), and each in a playlist folder or below
// it, is rewritten so that its entries lead to their files' new places (see RewritePlaylist). A
// playlist that stays only follows files that were moved, not copied: its files are still where
// it says.
class TPlaylistFollower {
 public:
  // Finds the playlists of the named folders and of the playlist folders now, before the batch
  // changes them, through the batch's folder listings (a folder the file list read is not read
  // again). In a dry run nothing moves, so a playlist's bytes are read where it was. `threads`
  // read and plan the playlists at the end.
  TPlaylistFollower(TFolderListings& listings, const std::vector<std::string>& namedFolders,
                    bool recursive, const std::vector<std::string>& playlistFolders, bool dryRun,
                    unsigned threads);

  // The batch moved (or, `copy`, copied) the file `from` to `to`.
  void Followed(const std::string& from, const std::string& to, bool copy);
  // The batch moved or copied a playlist from `from` to `to` as a folder companion.
  void CompanionPlaylist(const std::string& from, const std::string& to);

  // Rewrites the playlists through `operation` (in a dry run only planned), the companions
  // first, and hands each outcome to `done`.
  void Finish(TFileOperation& operation, const std::function<void(const CompanionResult&)>& done);

 private:
  struct Place {
    std::string Path;
    bool Copy = false;
  };
  struct Playlist {
    std::string Bytes;      // where its bytes are now
    std::string OldFolder;  // where its relative entries were read from
    std::string Path;       // where it lies after the batch
    bool Companion = false;
  };
  // A playlist's outcome on its way: a skip with its reason, or new bytes to write.
  struct Planned {
    CompanionResult Result;
    std::string Text;  // the new bytes, when Entries > 0
    std::size_t Entries = 0;
  };
  // What rewriting `playlist` takes; nothing when it has no entry to rewrite (or cannot be
  // read), which is no outcome at all.
  std::optional<Planned> Plan(const Playlist& playlist) const;

  bool FDryRun;
  unsigned FThreads;
  std::vector<std::string> FNamedPlaylists;
  std::vector<Playlist> FCompanions;
  std::unordered_map<std::string, Place> FPlaces;  // by old path
};

}  // namespace brimsel
