#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brimsel {

class TFileSnapshot;

// The ID3v1 genre list: 148 names, indices 0-147, spelled as the format's writers spelled them.
extern const std::array<std::string_view, 148> GenreNames;

// Reads the 128-byte ID3v1 / ID3v1.1 tag at the very end of a file. Text values are UTF-8.
class TID3v1 {
 public:
  TID3v1() { Clear(); }

  void Clear();
  // True when the file's last 128 bytes were read, whether or not they hold a tag.
  bool LoadFromFile(const std::string& path);
  // The same from a file already read (or bytes in memory).
  bool LoadFromSnapshot(const TFileSnapshot& file);
  // Fills the values from a 128-byte block as if it were a file's last 128 bytes.
  void LoadFromBlock(std::span<const std::uint8_t, 128> block);
  // The name of GenreIndex in GenreNames; empty for an index without a name.
  std::string GenreName() const;

  bool Present() const { return FPresent; }
  std::uint8_t Version() const { return FVersion; }  // 1 = ID3v1.0, 2 = ID3v1.1
  const std::string& Title() const { return FTitle; }
  const std::string& Artist() const { return FArtist; }
  const std::string& Album() const { return FAlbum; }
  const std::string& Year() const { return FYear; }
  const std::string& Comment() const { return FComment; }
  std::uint8_t Track() const { return FTrack; }
  std::uint8_t GenreIndex() const { return FGenreIndex; }

 private:
  bool FPresent = false;
  std::uint8_t FVersion = 1;
  std::string FTitle;
  std::string FArtist;
  std::string FAlbum;
  std::string FYear;
  std::string FComment;
  std::uint8_t FTrack = 0;
  std::uint8_t FGenreIndex = 255;
};

}  // namespace brimsel
