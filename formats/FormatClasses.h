#pragma once

// The formats TagLib opens, for the readers and the writer of formats/ only: it includes TagLib's
// headers, which stay inside this folder.

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>

#include <array>
#include <memory>
#include <string_view>

#include "formats/FormatReader.h"

namespace brimsel {

using FilePointer = std::unique_ptr<TagLib::File>;

struct FormatClass {
  std::string_view Name;
  std::string_view Family;  // the family of signatures (FormatSignatures) its files begin with
  bool (*Recognises)(TagLib::IOStream* stream);
  FilePointer (*Open)(TagLib::IOStream* stream);
  // Its tag keeps the totals of tracks and discs in fields of their own (TRACKTOTAL), not as
  // "3/12" in the number's field.
  bool SeparateTotals;
};

template <class File>
inline FilePointer OpenFile(TagLib::IOStream* stream) {
  return std::make_unique<File>(stream, true, TagLib::AudioProperties::Average);
}

// FLAC and MPEG files may carry ID3v2 tags and take the frame factory first.
template <class File>
inline FilePointer OpenWithFrames(TagLib::IOStream* stream) {
  return std::make_unique<File>(stream, TagLib::ID3v2::FrameFactory::instance(), true,
                                TagLib::AudioProperties::Average);
}

// The formats TagLib recognises by their content, tried in this order. MPEG comes last: its
// frame-sync search is the loosest test, and MPEG streams are judged by our own stream check.
inline const std::array<FormatClass, 14> FormatClasses = {{
    {"Ogg Vorbis", "Ogg", &TagLib::Ogg::Vorbis::File::isSupported,
     &OpenFile<TagLib::Ogg::Vorbis::File>, true},
    {"Ogg FLAC", "Ogg", &TagLib::Ogg::FLAC::File::isSupported, &OpenFile<TagLib::Ogg::FLAC::File>,
     true},
    {"FLAC", "FLAC", &TagLib::FLAC::File::isSupported, &OpenWithFrames<TagLib::FLAC::File>, true},
    {"Musepack", "Musepack", &TagLib::MPC::File::isSupported, &OpenFile<TagLib::MPC::File>, false},
    {"WavPack", "WavPack", &TagLib::WavPack::File::isSupported, &OpenFile<TagLib::WavPack::File>,
     false},
    {"Speex", "Ogg", &TagLib::Ogg::Speex::File::isSupported, &OpenFile<TagLib::Ogg::Speex::File>,
     true},
    {"Opus", "Ogg", &TagLib::Ogg::Opus::File::isSupported, &OpenFile<TagLib::Ogg::Opus::File>,
     true},
    {"TrueAudio", "TrueAudio", &TagLib::TrueAudio::File::isSupported,
     &OpenFile<TagLib::TrueAudio::File>, false},
    {"MP4", "MP4", &TagLib::MP4::File::isSupported, &OpenFile<TagLib::MP4::File>, false},
    {"WAV", "RIFF", &TagLib::RIFF::WAV::File::isSupported, &OpenFile<TagLib::RIFF::WAV::File>,
     false},
    {"AIFF", "AIFF", &TagLib::RIFF::AIFF::File::isSupported, &OpenFile<TagLib::RIFF::AIFF::File>,
     false},
    {"APE", "APE", &TagLib::APE::File::isSupported, &OpenFile<TagLib::APE::File>, false},
    {"ASF", "ASF", &TagLib::ASF::File::isSupported, &OpenFile<TagLib::ASF::File>, false},
    {MpegFormatName,
     {},
     &TagLib::MPEG::File::isSupported,
     &OpenWithFrames<TagLib::MPEG::File>,
     false},
}};

// The format of the file `stream` holds, by its content: the formats whose signature its first
// bytes show first, then the rest in the table's order. None when no format recognises it. The
// stream is left at its start.
const FormatClass* RecogniseFormat(TagLib::IOStream& stream);

}  // namespace brimsel
