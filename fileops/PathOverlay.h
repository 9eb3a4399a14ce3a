#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
  // One name the batch has met: a planned name, a folder found on disk, or a folder above
  // either. Its folder is the node above it; its last part is kept in the text blocks.
  struct Node {
    std::uint32_t Parent = 0;
    std::uint32_t NameAt = 0;  // where the last part starts in FText
    std::uint16_t NameLength = 0;
    std::uint8_t Flags = 0;      // the Node* flags of PathOverlay.cpp
    std::uint32_t Identity = 0;  // index into FIdentities with NodeHasIdentity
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
  // An identity as kept: the birth time, which only undo's steps bring, is kept apart.
  struct StoredIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
  };
  // A folder found lately and its node: most files of a batch share a few folders.
  struct Recent {
    std::string Folder;
    std::uint32_t Node = 0;
  };

  static std::string Key(const std::string& path);
  // The node of a normalised path; NoNode when the batch has not met it (Find), or made with
  // every folder above it (Add).
  static constexpr std::uint32_t NoNode = ~std::uint32_t{0};
  std::uint32_t Find(std::string_view key) const;
  std::uint32_t Add(std::string_view key) const;
  std::uint32_t Walk(std::string_view key, bool add) const;
  std::uint32_t Child(std::uint32_t parent, std::string_view name, bool add) const;
  std::string_view NameOf(const Node& node) const;
  void Grow() const;
  void SetIdentity(Node& node, const FileIdentity& identity) const;
  FileIdentity IdentityOf(const Node& node) const;
  PathState PlannedState(const Node& node) const;

  // The names as a tree held compactly: nodes in blocks, last parts end to end in blocks of
  // text, an open-addressing table over (folder node, last part). A folder's text is kept once
  // however many names it holds. Nodes 0 and 1 are "/" and "." (the tops of absolute and
  // relative paths). The tree also remembers what was found on disk (folders and writable
  // folders), so it changes in const lookups too.
  mutable TBlocks<Node> FNodes;
  mutable std::vector<std::string> FText;  // blocks of last parts
  mutable TBlocks<StoredIdentity> FIdentities;
  mutable std::unordered_map<std::uint32_t, std::uint64_t> FBirths;  // by identity, when known
  mutable std::vector<std::uint32_t> FTable;  // node index + 1; 0 is a free slot
  mutable std::array<Recent, 4> FRecent;
  mutable std::size_t FRecentNext = 0;
  // Per folder node: the planned names present in it.
  std::unordered_map<std::uint32_t, std::uint32_t> FPresentIn;
  std::uint64_t FNextInode = 0;
};

}  // namespace brimsel
