#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fileops/FileMover.h"

namespace brimsel {

// What is at one name, as a plan sees it.
struct PathState {
  bool Present = false;  // something has the name (a dangling link counts)
  bool Folder = false;   // it is a folder, or a link to one
  bool Link = false;     // it is a symbolic link
  FileIdentity Identity;
};

// The file system as a plan sees it: the disk, overlaid with the names the plan has taken and
// freed so far. With nothing planned it is simply the disk. Dry runs use it so that each later
// step meets the state the real run would leave behind.
class TPathOverlay {
 public:
  PathState Look(const std::string& path) const;
  // As Look, for a name the caller has found a regular file (no link) with `identity` (from
  // its open): the disk is not asked again, only what the plan has done with the name counts.
  PathState LookKnown(const std::string& path, const FileIdentity& identity) const;
  void Take(const std::string& path, bool folder, const FileIdentity& identity);
  void Free(const std::string& path);
  // An identity no file on disk has, for a file the plan creates.
  FileIdentity NewIdentity();
  // Whether the folder holds nothing, counting planned changes.
  bool FolderEmpty(const std::string& path) const;
  // Whether names may be made and removed in `folder`; a planned folder is asked through the
  // nearest folder on disk above it. On false, `reason` says why.
  bool MayChange(const std::string& folder, std::string& reason) const;

 private:
  // Hashes text of any string type, so that a map keyed by std::string is searched by a view.
  struct TStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  // One planned name: its folder (an index into FFolderNames) and its last part (in FNames).
  struct Planned {
    std::uint32_t Folder = 0;
    std::uint32_t NameAt = 0;  // where the last part starts in FNames
    std::uint16_t NameLength = 0;
    std::uint8_t Flags = 0;      // PlannedPresent, PlannedFolder
    std::uint32_t Identity = 0;  // index into FIdentities when present
  };
  // A store that grows in fixed blocks: no element moves, and growing never holds two copies.
  template <class T>
  class TBlocks {
   public:
    std::size_t Size() const { return FSize; }
    T& operator[](std::size_t index) { return FBlocks[index / BlockSize][index % BlockSize]; }
    const T& operator[](std::size_t index) const {
      return FBlocks[index / BlockSize][index % BlockSize];
    }
    std::size_t Add(const T& value) {
      if (FSize % BlockSize == 0) FBlocks.emplace_back().reserve(BlockSize);
      FBlocks.back().push_back(value);
      return FSize++;
    }

   private:
    static constexpr std::size_t BlockSize = 4096;
    std::vector<std::vector<T>> FBlocks;
    std::size_t FSize = 0;
  };

  static std::string Key(const std::string& path);
  // The planned entry of a normalised path (its index); none (NotPlanned) when the plan has not
  // touched it.
  static constexpr std::size_t NotPlanned = ~std::size_t{0};
  std::size_t FindIndex(std::string_view key) const;
  const Planned* Find(std::string_view key) const;
  Planned& Put(std::string_view key);
  std::string_view NameOf(const Planned& entry) const;
  std::uint32_t FolderIndex(std::string_view folder);
  void Grow();
  PathState StateOf(const Planned& entry) const;

  // The plan's names, compact: folders each once, last parts end to end in blocks of text, an
  // open-addressing table over the entries. A plan of a million moves costs some 120 bytes a
  // file here (two entries, two names, one identity).
  std::vector<std::string> FFolderNames;
  std::unordered_map<std::string, std::uint32_t, TStringHash, std::equal_to<>> FFolderIndex;
  std::vector<std::uint32_t> FPresentInFolder;  // per folder: planned names present in it
  TBlocks<Planned> FEntries;
  std::vector<std::string> FNames;  // blocks of last parts
  TBlocks<FileIdentity> FIdentities;
  std::vector<std::uint32_t> FTable;  // entry index + 1; 0 is a free slot
  // Folders on disk already found present and writable in this batch: a batch puts most of its
  // files into a few folders, and asks about each of them once.
  mutable std::unordered_map<std::string, PathState> FFolders;
  mutable std::unordered_map<std::string, bool> FWritable;
  std::uint64_t FNextInode = 0;
};

}  // namespace brimsel
