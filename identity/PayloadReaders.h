#pragma once

#include "identity/AudioIdentity.h"

namespace brimsel {

class TReadOnlyFile;

// The readers of the formats' audio payloads, one pair per way of finding it: the identity (the
// whole payload read once, in large blocks) and the shape (headers and the file's ends only).
// Each fills its result on success; on failure it leaves a Reason in the identity and returns
// false. A damaged FLAC is a success with Damaged set.

// MPEG audio: the frames from the first valid one to the end of the last, the VBR header frame
// left out. A RIFF file holding MPEG audio is read the same way.
bool ReadMpegFrames(const TReadOnlyFile& file, AudioIdentity& identity);
bool ShapeMpegFrames(const TReadOnlyFile& file, AudioShape& shape);

// FLAC: the MD5 of the decoded samples, held against the STREAMINFO signature.
bool ReadFlacSamples(const TReadOnlyFile& file, AudioIdentity& identity);
bool ShapeFlacSamples(const TReadOnlyFile& file, AudioShape& shape);

// WAV with PCM samples: the MD5 of its data as FLAC packs it; MPEG frames in a RIFF otherwise.
bool ReadWavSamples(const TReadOnlyFile& file, AudioIdentity& identity);
bool ShapeWavSamples(const TReadOnlyFile& file, AudioShape& shape);

// AIFF and uncompressed AIFF-C: the MD5 of its sound data as FLAC packs it.
bool ReadAiffSamples(const TReadOnlyFile& file, AudioIdentity& identity);
bool ShapeAiffSamples(const TReadOnlyFile& file, AudioShape& shape);

// Ogg Vorbis, Opus, Speex and FLAC: the packets of the first stream after its header packets.
bool ReadOggPackets(const TReadOnlyFile& file, AudioIdentity& identity);
bool ShapeOggPackets(const TReadOnlyFile& file, AudioShape& shape);

// MP4 and M4A: the payloads of the top-level `mdat` boxes.
bool ReadMp4Samples(const TReadOnlyFile& file, AudioIdentity& identity);
bool ShapeMp4Samples(const TReadOnlyFile& file, AudioShape& shape);

// APE, WavPack, Musepack and TrueAudio: the bytes between the leading and trailing tags.
bool ReadTaglessBytes(const TReadOnlyFile& file, AudioIdentity& identity);
bool ShapeTaglessBytes(const TReadOnlyFile& file, AudioShape& shape);

}  // namespace brimsel
