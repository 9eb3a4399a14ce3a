#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace TagLib {
class IOStream;
}

namespace brimsel {

class TFileSnapshot;

// The tag values of a file in another format, as UTF-8 text, empty where the file has none:
// the first value of a field that holds several.
struct FormatTags {
  std::string Title;
  std::string Artist;
  std::string Album;
  std::string AlbumArtist;
  std::string Genre;
  std::string Composer;
  std::string Year;        // the first four characters of the date
  std::string Track;       // "3" of "3/12"
  std::string TrackTotal;  // "12" of "3/12", or the file's own total
  std::string Disc;
  std::string DiscTotal;
};

struct FormatTagField {
  std::string_view Name;  // the naming field's name
  std::string FormatTags::*Value;
};

// The tag values by the names of the naming fields.
inline constexpr std::array<FormatTagField, 11> FormatTagFields = {{
    {"title", &FormatTags::Title},
    {"artist", &FormatTags::Artist},
    {"album", &FormatTags::Album},
    {"albumartist", &FormatTags::AlbumArtist},
    {"genre", &FormatTags::Genre},
    {"composer", &FormatTags::Composer},
    {"year", &FormatTags::Year},
    {"track", &FormatTags::Track},
    {"tracktotal", &FormatTags::TrackTotal},
    {"disc", &FormatTags::Disc},
    {"disctotal", &FormatTags::DiscTotal},
}};

// The name Format() gives an MPEG audio stream.
inline constexpr std::string_view MpegFormatName = "MPEG";

// What the audio stream's own header says.
struct FormatStream {
  int LengthMs = 0;    // playing time in milliseconds
  int BitRate = 0;     // kbit/s
  int SampleRate = 0;  // Hz
  int Channels = 0;
};

// The family of formats whose signature the first bytes of a file show ("FLAC", "Ogg", "MP4",
// "ASF", "AIFF", "RIFF", "APE", "WavPack", "Musepack", "TrueAudio"); empty when they show none.
// SignatureSize bytes are enough to tell.
inline constexpr std::size_t SignatureSize = 16;
std::string_view AnnouncedFormat(std::span<const std::uint8_t> head);
// Whether the first bytes announce a format that carries no MPEG stream of its own: any family
// above but RIFF (a WAV file may wrap MPEG audio, which the MPEG stream check judges).
bool AnnouncesOtherFormat(std::span<const std::uint8_t> head);

// Reads a file of another audio format through TagLib: FLAC, Ogg FLAC, Ogg Vorbis, Opus, Speex,
// MP4, ASF, AIFF, WAV, APE, WavPack, Musepack, TrueAudio, and MPEG (which the conversion leaves
// to its own stream check). The format is recognised by the file's content, never by its name.
// The formats whose signature the file's first bytes show are tried first. A file qualifies when
// its format is recognised and its stream shows a length and a sample rate above zero. Like every
// reader of ours it never throws: each load clears the values first, and a failure is a false
// result, a short reason and cleared values.
class TFormatReader {
 public:
  // Reads the file at `path` (opened read-only); true when it qualifies.
  bool LoadFromFile(const std::string& path);
  // The same for a file held in memory; nothing outside `bytes` is read.
  bool LoadFromMemory(std::span<const std::uint8_t> bytes);
  // The same for a file its other readers have read already (`file`, named `path`): no second
  // open, and the bytes the snapshot holds are not read again.
  bool LoadFromSnapshot(const TFileSnapshot& file, const std::string& path);
  void Clear();

  bool Qualifies() const { return FQualifies; }
  // The format's name ("FLAC", "Ogg Vorbis", "Opus", "MP4", "ASF", "AIFF", "WAV", ...); empty
  // when TagLib did not recognise the content.
  const std::string& Format() const { return FFormat; }
  // Why the last file does not qualify ("unrecognised format", "zero length", ...); empty when
  // it does.
  const std::string& Reason() const { return FReason; }
  const FormatTags& Tags() const { return FTags; }
  const FormatStream& Stream() const { return FStream; }
  // The value of the naming field `name` ("title", "tracktotal", ...); empty for another name.
  std::string_view Value(std::string_view name) const;

 private:
  // Clears the values, then runs `load`; a throw from TagLib is a failure with its reason.
  bool Guarded(const std::function<bool()>& load);
  // Reads an opened stream; a stream that did not open is a failure with its reason.
  bool Load(TagLib::IOStream& stream);
  bool Read(TagLib::IOStream& stream);

  bool FQualifies = false;
  std::string FFormat;
  std::string FReason;
  FormatTags FTags;
  FormatStream FStream;
};

}  // namespace brimsel
