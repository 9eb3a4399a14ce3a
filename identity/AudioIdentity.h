#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brimsel {

class TFileSnapshot;

// How a file's audio identity was taken: which bytes of the file are its sound.
enum class AudioIdentityKind { None, MpegFrames, PcmMd5, OggPackets, Mp4Samples, TaglessBytes };

// "mpeg-frames", "pcm-md5", "ogg-packets", "mp4-samples", "tagless-bytes"; "" for None.
std::string_view AudioIdentityKindName(AudioIdentityKind kind);

// A 128-bit identity of a file's sound that ignores its tags, its name and its container's
// metadata: two files with the same identity hold the same audio. A PCM signature is the MD5 of
// the samples as FLAC defines it; every other kind is the XXH3-128 hash of the audio payload.
struct AudioIdentity {
  AudioIdentityKind Kind = AudioIdentityKind::None;
  std::array<std::uint8_t, 16> Value{};
  bool Damaged = false;  // a FLAC whose audio does not decode to its own signature
  std::string Reason;    // why there is none, or why damaged
  bool Known() const { return Kind != AudioIdentityKind::None && !Damaged; }
  // The value as 32 lowercase hexadecimal digits.
  std::string Hex() const;
};

// Same Kind and Value, both Known: a damaged file or one without an identity is nobody's twin.
bool operator==(const AudioIdentity& left, const AudioIdentity& right);

// Reads the file at `path` and fills `identity`; false (identity cleared, Reason set) when the
// file has no identity or could not be read. A damaged FLAC is read (true) with Damaged set, its
// Kind and the Value its audio decoded to. Never throws.
bool ReadAudioIdentity(const std::string& path, AudioIdentity& identity);

// What costs nothing to know of a file's audio (its first and last bytes): two files can hold the
// same audio only when their shapes are equal, so only files of equal shape need an identity.
struct AudioShape {
  AudioIdentityKind Kind = AudioIdentityKind::None;
  std::int64_t Length = 0;   // the audio's length: payload bytes, samples or the last granule
  std::uint64_t Format = 0;  // what else the kind tells cheaply (sample rate, channels, bits)
  std::uint64_t Start =
      0;  // a hash of the audio's first bytes where the head holds them; 0 if none
};
bool operator==(const AudioShape& left, const AudioShape& right);
// A hash of the whole shape, for tables of files by shape: equal shapes have equal keys.
std::uint64_t ShapeKey(const AudioShape& shape);

// Reads the shape of the file at `path` from its head, its tail and its structure's headers;
// false (shape cleared) for a file without an identity or one that could not be read.
bool ReadAudioShape(const std::string& path, AudioShape& shape);
// The same from a file loaded already (its head and tail, or all of it), for a reader that has
// read the file for its tags: no second open.
bool ReadAudioShape(const TFileSnapshot& file, AudioShape& shape);

// Whether the files at `left` and `right` hold the same audio: equal shapes first, then equal
// identities (both known). False when either has no identity or cannot be read.
bool SameAudio(const std::string& left, const std::string& right);

// Whether the files at `left` and `right` hold the same bytes (sizes first, then the contents,
// block by block). False when either cannot be read.
bool SameBytes(const std::string& left, const std::string& right);

}  // namespace brimsel
