#pragma once

#include "identity/AudioIdentity.h"

namespace brimsel {

class TFileSnapshot;

// The readers of the formats' audio payloads, one pair per way of finding it: the identity (the
// whole payload read once, in large blocks) and the shape (headers and the file's ends only).
// Each fills its result on success; on failure it leaves a Reason in the identity and returns
// false. A damaged FLAC is a success with Damaged set.

// MPEG audio: the frames from the first valid one to the end of the last, the VBR header frame
// left out. A RIFF file holding MPEG audio is read the same way.
bool ReadMpegFrames(const TFileSnapshot& file, AudioIdentity& identity);
bool ShapeMpegFrames(const TFileSnapshot& file, AudioShape& shape);

// FLAC: the MD5 of the decoded samples, held against the STREAMINFO signature.
bool ReadFlacSamples(const TFileSnapshot& file, AudioIdentity& identity);
bool ShapeFlacSamples(const TFileSnapshot& file, AudioShape& shape);

// WAV with PCM samples: the MD5 of its data as FLAC packs it; MPEG frames in a RIFF otherwise.
bool ReadWavSamples(const TFileSnapshot& file, AudioIdentity& identity);
bool ShapeWavSamples(const TFileSnapshot& file, AudioShape& shape);

// AIFF and uncompressed AIFF-C: the MD5 of its sound data as FLAC packs it.
bool ReadAiffSamples(const TFileSnapshot& file, AudioIdentity& identity);
bool ShapeAiffSamples(const TFileSnapshot& file, AudioShape& shape);

// Ogg Vorbis, Opus, Speex and FLAC: the packets of the first stream after its header packets.
bool ReadOggPackets(const TFileSnapshot& file, AudioIdentity& identity);
bool ShapeOggPackets(const TFileSnapshot& file, AudioShape& shape);

// MP4 and M4A: the payloads of the top-level `mdat` boxes.
bool ReadMp4Samples(const TFileSnapshot& file, AudioIdentity& identity);
bool ShapeMp4Samples(const TFileSnapshot& file, AudioShape& shape);

// APE, WavPack, Musepack and TrueAudio: the bytes between the leading and trailing tags.
bool ReadTaglessBytes(const TFileSnapshot& file, AudioIdentity& identity);
bool ShapeTaglessBytes(const TFileSnapshot& file, AudioShape& shape);

}  // namespace brimsel
