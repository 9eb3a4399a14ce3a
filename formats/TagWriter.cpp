#include "formats/TagWriter.h"

#include <taglib/id3v2extendedheader.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>
#include <taglib/unknownframe.h>

#include <algorithm>
#include <array>
#include <memory>

#include "formats/FormatClasses.h"

namespace brimsel {

namespace {

// Which part of a field's text a value fills: all of it, or the number or the total of "3/12".
enum class Part { Whole, Number, Total };

// Where each naming field goes: its ID3v2 frame (2.4 names: TagLib reads a 2.3 tag's TYER as
// TDRC and writes it back as TYER), its key in TagLib's property map, and for a total the key
// of its own where the format keeps totals apart (Vorbis comments).
struct FieldTarget {
  std::string_view Field;
  const char* Frame;
  const char* Key;
  Part Share;
  const char* TotalKey;
};
constexpr std::array<FieldTarget, 11> FieldTargets = {{
    {"title", "TIT2", "TITLE", Part::Whole, nullptr},
    {"artist", "TPE1", "ARTIST", Part::Whole, nullptr},
    {"album", "TALB", "ALBUM", Part::Whole, nullptr},
    {"albumartist", "TPE2", "ALBUMARTIST", Part::Whole, nullptr},
    {"genre", "TCON", "GENRE", Part::Whole, nullptr},
    {"composer", "TCOM", "COMPOSER", Part::Whole, nullptr},
    {"year", "TDRC", "DATE", Part::Whole, nullptr},
    {"track", "TRCK", "TRACKNUMBER", Part::Number, nullptr},
    {"tracktotal", "TRCK", "TRACKNUMBER", Part::Total, "TRACKTOTAL"},
    {"disc", "TPOS", "DISCNUMBER", Part::Number, nullptr},
    {"disctotal", "TPOS", "DISCNUMBER", Part::Total, "DISCTOTAL"},
}};

const FieldTarget* TargetOf(std::string_view field) {
  const auto found = std::find_if(FieldTargets.begin(), FieldTargets.end(),
                                  [&](const FieldTarget& target) { return target.Field == field; });
  return found == FieldTargets.end() ? nullptr : &*found;
}

// The text of a field after one part of it is given: "3/12" with the number 5 is "5/12".
std::string WithPart(const std::string& current, Part part, const std::string& value) {
  if (part == Part::Whole) return value;
  const std::size_t slash = current.find('/');
  std::string number = current.substr(0, slash);
  std::string total = slash == std::string::npos ? std::string() : current.substr(slash + 1);
  (part == Part::Number ? number : total) = value;
  return total.empty() ? number : number + "/" + total;
}

TagLib::String Utf8(const std::string& text) {
  return TagLib::String(text, TagLib::String::UTF8);
}

// TagLib keeps the reader of a frame's header to the frames; this opens it to the writer.
struct FrameAccess : TagLib::ID3v2::Frame {
  using Header = TagLib::ID3v2::Frame::Header;
};

// A text frame whose header (its version, for the form it is rendered in) the writer sets.
struct TextFrameAccess : TagLib::ID3v2::TextIdentificationFrame {
  using TagLib::ID3v2::Frame::header;
  using TagLib::ID3v2::TextIdentificationFrame::TextIdentificationFrame;
};

// One frame of an ID3v2 tag as its bytes stand in the file.
struct RawFrame {
  TagLib::ByteVector Id;
  TagLib::ByteVector Header;  // the frame's header: its ID, size and flags
  TagLib::ByteVector Body;    // the frame's data after its header
  bool Discard = false;       // flagged to be discarded when the tag is altered
};

// The frames of the ID3v2 tag at the start of `stream`, of version 3 or 4, as they stand: false
// when there is none there, or a frame's data is encoded (compressed, encrypted,
// unsynchronised frame by frame), and then the tag is left to TagLib's own rendering. The walk
// is TagLib's own (its header readers, the whole tag decoded when unsynchronised).
bool ReadRawFrames(TagLib::IOStream& stream, std::vector<RawFrame>& frames, unsigned& tagSize) {
  stream.seek(0, TagLib::IOStream::Beginning);
  const TagLib::ByteVector head = stream.readBlock(TagLib::ID3v2::Header::size());
  if (!head.startsWith(TagLib::ID3v2::Header::fileIdentifier())) return false;
  const TagLib::ID3v2::Header header(head);
  const unsigned version = header.majorVersion();
  if (version != Id3v2Version3 && version != Id3v2Version4) return false;
  tagSize = header.tagSize();
  TagLib::ByteVector body = stream.readBlock(header.tagSize());
  if (body.size() != header.tagSize()) return false;
  if (header.unsynchronisation() && version == Id3v2Version3) {
    body = TagLib::ID3v2::SynchData::decode(body);
  }
  unsigned pos = 0;
  if (header.extendedHeader()) {
    TagLib::ID3v2::ExtendedHeader extended;
    extended.setData(body);
    pos = extended.size();
  }
  const unsigned headerSize = FrameAccess::Header::size(version);
  while (pos + headerSize <= body.size() && body[static_cast<int>(pos)] != '\0') {
    const FrameAccess::Header frame(body.mid(pos, headerSize), version);
    if (frame.compression() || frame.encryption() || frame.unsynchronisation() ||
        frame.dataLengthIndicator() || pos + headerSize + frame.frameSize() > body.size()) {
      return false;
    }
    frames.push_back(RawFrame{frame.frameID(), body.mid(pos, headerSize),
                              body.mid(pos + headerSize, frame.frameSize()),
                              frame.tagAlterPreservation()});
    pos += headerSize + frame.frameSize();
  }
  stream.seek(0, TagLib::IOStream::Beginning);
  return true;
}

// A frame that TagLib writes back as the bytes it held: an ID3v2.4 header (which TagLib reads
// for an unknown frame) before the frame's own data.
std::unique_ptr<TagLib::ID3v2::Frame> KeptFrame(const RawFrame& raw) {
  TagLib::ByteVector data = raw.Id;
  data.append(TagLib::ID3v2::SynchData::fromUInt(raw.Body.size()));
  data.append(TagLib::ByteVector(2, '\0'));
  data.append(raw.Body);
  return std::make_unique<TagLib::ID3v2::UnknownFrame>(data);
}

std::unique_ptr<TagLib::ID3v2::Frame> TextFrame(const TagLib::ByteVector& id,
                                                const TagLib::String& text) {
  auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(id, TagLib::String::UTF8);
  frame->setText(text);
  return frame;
}

// The frame ID an ID3v2.3 tag gives a field's ID3v2.4 frame, where they differ.
TagLib::ByteVector Id3v24Of(const TagLib::ByteVector& id, unsigned version) {
  return version == Id3v2Version3 && id == "TYER" ? TagLib::ByteVector("TDRC") : id;
}

// The room for a new tag: TagLib keeps padding of up to this size (its least padding) rather
// than shrink the tag, and so writes a tag that fits in place.
constexpr std::uint32_t NewTagRoom = 1024;

// The frame ID a field's ID3v2.4 frame has in an ID3v2.3 tag, where they differ.
TagLib::ByteVector Id3v23Of(const TagLib::ByteVector& id) {
  return id == "TDRC" ? TagLib::ByteVector("TYER") : id;
}

// The new text of each frame written, in the order of the values: its ID3v2.4 frame ID, the text.
using WrittenTexts = std::vector<std::pair<TagLib::ByteVector, std::string>>;

// Writes an ID3v2.3 tag of the file's frames as they stood, header and data, with each frame
// written in the place of the first frame of its kind (its text rendered by TagLib in 2.3's
// form) and new ones at the end. TagLib renders a 2.3 tag only through its conversion from 2.4,
// which drops every frame it has no 2.3 form for (TSOP, TSOA, TSOT, ..., which taggers write into
// 2.3 tags too) and a genre frame it does not hold as its own text: so the tag is put together
// here. It fills the old tag's room when it fits (the audio stays where it is), else it gets
// room of its own beyond the frames.
void WriteKeptId3v23(TagLib::MPEG::File& file, const std::vector<RawFrame>& raw,
                     unsigned oldTagSize, const WrittenTexts& texts) {
  const auto render = [](const std::pair<TagLib::ByteVector, std::string>& text) {
    TextFrameAccess frame(Id3v23Of(text.first), TagLib::String::UTF8);
    frame.setText(Utf8(text.second));
    frame.header()->setVersion(Id3v2Version3);
    return frame.render();
  };
  TagLib::ByteVector frames;
  std::vector<bool> placed(texts.size(), false);
  for (const RawFrame& frame : raw) {
    const auto text = std::find_if(texts.begin(), texts.end(), [&](const auto& t) {
      return t.first == Id3v24Of(frame.Id, Id3v2Version3);
    });
    if (text == texts.end()) {
      if (frame.Discard) continue;
      frames.append(frame.Header);
      frames.append(frame.Body);
      continue;
    }
    const auto index = static_cast<std::size_t>(text - texts.begin());
    if (!placed[index]) frames.append(render(*text));
    placed[index] = true;
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!placed[i]) frames.append(render(texts[i]));
  }
  const unsigned size = frames.size() <= oldTagSize ? oldTagSize : frames.size() + NewTagRoom;
  TagLib::ByteVector tag("ID3");
  tag.append(static_cast<char>(Id3v2Version3));
  tag.append(TagLib::ByteVector(2, '\0'));  // revision, flags
  tag.append(TagLib::ID3v2::SynchData::fromUInt(size));
  tag.append(frames);
  tag.append(TagLib::ByteVector(size - frames.size(), '\0'));
  // The stream is open for writing (WriteTagValues made sure), so the insert writes.
  file.insert(tag, 0, TagLib::ID3v2::Header::size() + oldTagSize);
}

bool WriteId3v2(TagLib::MPEG::File& file, TagLib::IOStream& stream,
                std::span<const TagValue> values, unsigned newId3v2Version, std::string& reason) {
  unsigned version = newId3v2Version == Id3v2Version3 ? Id3v2Version3 : Id3v2Version4;
  // Every untouched frame keeps its bytes where the tag keeps its version.
  std::vector<RawFrame> raw;
  unsigned oldTagSize = 0;
  bool keepBytes = false;
  if (file.hasID3v2Tag()) {
    const unsigned had = file.ID3v2Tag()->header()->majorVersion();
    // A tag keeps its version; ID3v2.2, which TagLib cannot write, becomes 2.4.
    version = had == Id3v2Version3 ? Id3v2Version3 : Id3v2Version4;
    keepBytes = had == version && ReadRawFrames(stream, raw, oldTagSize);
  }
  TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
  WrittenTexts texts;
  for (const TagValue& value : values) {
    const FieldTarget* target = TargetOf(value.Field);
    if (target == nullptr) {
      reason = "no tag field for " + value.Field;
      return false;
    }
    const TagLib::ByteVector id(target->Frame);
    auto text =
        std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.first == id; });
    if (text == texts.end()) {
      const TagLib::ID3v2::FrameList& frames = tag->frameList(id);
      texts.emplace_back(
          id, frames.isEmpty() ? std::string() : frames.front()->toString().to8Bit(true));
      text = std::prev(texts.end());
    }
    text->second = WithPart(text->second, target->Share, value.Value);
  }
  if (keepBytes && version == Id3v2Version3) {
    WriteKeptId3v23(file, raw, oldTagSize, texts);
    return true;
  }
  const auto written = [&](const TagLib::ByteVector& id) {
    return std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.first == id; });
  };
  // The tag anew: the frames in their order, each written one in the place of the first frame
  // of its kind (further ones would read as other values), new ones at the end.
  // The frames as plain pointers: a copy of TagLib's list would share its ownership of them.
  const std::vector<TagLib::ID3v2::Frame*> old(tag->frameList().begin(), tag->frameList().end());
  std::vector<std::unique_ptr<TagLib::ID3v2::Frame>> frames;
  std::vector<bool> placed(texts.size(), false);
  if (keepBytes) {
    for (const RawFrame& frame : raw) {
      const auto text = written(Id3v24Of(frame.Id, version));
      if (text == texts.end()) {
        if (!frame.Discard) frames.push_back(KeptFrame(frame));
        continue;
      }
      const auto index = static_cast<std::size_t>(text - texts.begin());
      if (!placed[index]) frames.push_back(TextFrame(text->first, Utf8(text->second)));
      placed[index] = true;
    }
  }
  for (TagLib::ID3v2::Frame* frame : old) {
    if (keepBytes) {
      tag->removeFrame(frame, true);
      continue;
    }
    const auto text = written(frame->frameID());
    if (text == texts.end()) continue;  // stays as TagLib holds it
    const auto index = static_cast<std::size_t>(text - texts.begin());
    auto* textFrame = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame);
    if (!placed[index] && textFrame != nullptr) {
      textFrame->setText(Utf8(text->second));
      placed[index] = true;
    } else {
      tag->removeFrame(frame, true);
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!placed[i]) frames.push_back(TextFrame(texts[i].first, Utf8(texts[i].second)));
  }
  for (auto& frame : frames) tag->addFrame(frame.release());  // the tag owns its frames
  const bool saved = file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone,
                               version == Id3v2Version3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4,
                               TagLib::File::DoNotDuplicate);
  if (!saved) reason = "TagLib cannot save the ID3v2 tag";
  return saved;
}

bool WriteProperties(TagLib::File& file, const FormatClass& format,
                     std::span<const TagValue> values, std::string& reason) {
  TagLib::PropertyMap map = file.properties();
  std::vector<std::string> keys;
  for (const TagValue& value : values) {
    const FieldTarget* target = TargetOf(value.Field);
    if (target == nullptr) {
      reason = "no tag field for " + value.Field;
      return false;
    }
    const char* key = target->Key;
    Part part = target->Share;
    if (format.SeparateTotals && target->TotalKey != nullptr) {
      key = target->TotalKey;
      part = Part::Whole;
    }
    const auto found = map.find(key);
    const std::string current = found == map.end() || found->second.isEmpty()
                                    ? std::string()
                                    : found->second.front().to8Bit(true);
    map.replace(key, TagLib::StringList(Utf8(WithPart(current, part, value.Value))));
    keys.emplace_back(key);
  }
  const TagLib::PropertyMap refused = file.setProperties(map);
  for (const std::string& key : keys) {
    if (refused.contains(key)) {
      reason = "the " + std::string(format.Name) + " tag cannot hold " + key;
      return false;
    }
  }
  if (!file.save()) {
    reason = "TagLib cannot save the " + std::string(format.Name) + " tag";
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> RoomForNewTag(unsigned version) {
  const TagLib::ByteVector size = TagLib::ID3v2::SynchData::fromUInt(NewTagRoom);
  std::vector<std::uint8_t> room = {'I', 'D', '3', static_cast<std::uint8_t>(version), 0, 0};
  room.insert(room.end(), size.begin(), size.end());
  room.resize(room.size() + NewTagRoom, 0);
  return room;
}

bool WriteTagValues(const std::string& path, std::span<const TagValue> values,
                    unsigned newId3v2Version, std::string& reason) {
  try {
    TagLib::FileStream stream(path.c_str(), false);
    if (!stream.isOpen() || stream.readOnly()) {
      reason = "cannot open the copy for writing";
      return false;
    }
    const FormatClass* format = RecogniseFormat(stream);
    if (format == nullptr) {
      reason = "unrecognised format";
      return false;
    }
    const FilePointer file = format->Open(&stream);
    if (!file || !file->isValid()) {
      reason = "damaged or cut short";
      return false;
    }
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file.get())) {
      return WriteId3v2(*mpeg, stream, values, newId3v2Version, reason);
    }
    return WriteProperties(*file, *format, values, reason);
  } catch (...) {
    reason = "TagLib failed to write the tag";
    return false;
  }
}

}  // namespace brimsel
