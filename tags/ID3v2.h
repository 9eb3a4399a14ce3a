#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brimsel {

class TFileSnapshot;

// Reads the ID3v2 tag (major versions 2, 3 and 4) at byte 0 of a file: its size and the text
// of the frames in its 41-slot frame table. Text values are UTF-8.
class TID3v2 {
 public:
  static constexpr std::size_t ExtraTextCount = 19;
  static constexpr std::size_t YearFrameCount = 6;

  TID3v2() = default;

  void Clear();
  // False only when the tag header cannot be read (no file, unreadable, fewer than 10 bytes).
  bool LoadFromFile(const std::string& path);
  // The same from a file already read (or bytes in memory).
  bool LoadFromSnapshot(const TFileSnapshot& file);

  bool Present() const { return FPresent; }
  std::uint8_t Version() const { return FVersion; }
  // Bytes from the start of the file to the end of the tag (footer included); 0 without a tag
  // or when the tag would be longer than the file.
  std::int32_t TagSize() const { return FTagSize; }
  const std::string& Title() const { return FTitle; }
  const std::string& Artist() const { return FArtist; }
  const std::string& Album() const { return FAlbum; }
  std::uint16_t Track() const { return FTrack; }
  const std::string& TrackText() const { return FTrackText; }
  // The designed year: TYER (TYE), else the first four characters of TDRC (TOR).
  const std::string& Year() const { return FYear; }
  // The texts of the date frames, in the order the year field tries them: TYER, TDRC, TDRL,
  // TDOR, TORY; in an ID3v2.2 tag TYE, TOR, TRD (the other entries stay empty).
  const std::array<std::string, YearFrameCount>& YearFrames() const { return FYearFrames; }
  const std::string& Genre() const { return FGenre; }
  const std::string& Comment() const { return FComment; }
  const std::string& Composer() const { return FComposer; }
  const std::string& EncodedBy() const { return FEncodedBy; }
  const std::string& RightsNotice() const { return FRightsNotice; }
  const std::string& Language() const { return FLanguage; }
  const std::string& UserUrl() const { return FUserUrl; }
  // TPE2 / TP2: the album's artist (the band, orchestra or accompaniment).
  const std::string& AlbumArtist() const { return FAlbumArtist; }
  // TPOS / TPA as written: the disc, "2" or "2/3".
  const std::string& DiscText() const { return FDiscText; }
  // The ID3v2.3/2.4 frame id of ExtraText entry `index` (0-18); empty outside.
  static std::string_view ExtraTextFrameId(std::size_t index);
  // Entries 0-18 hold the further text frames of slots 17-35 (ExtraText 1-19).
  const std::array<std::string, ExtraTextCount>& ExtraText() const { return FExtraText; }

 private:
  bool FPresent = false;
  std::uint8_t FVersion = 0;
  std::int32_t FTagSize = 0;
  std::string FTitle;
  std::string FArtist;
  std::string FAlbum;
  std::uint16_t FTrack = 0;
  std::string FTrackText;
  std::string FYear;
  std::string FGenre;
  std::string FComment;
  std::string FComposer;
  std::string FEncodedBy;
  std::string FRightsNotice;
  std::string FLanguage;
  std::string FUserUrl;
  std::string FAlbumArtist;
  std::string FDiscText;
  std::array<std::string, ExtraTextCount> FExtraText;
  std::array<std::string, YearFrameCount> FYearFrames;
};

}  // namespace brimsel
