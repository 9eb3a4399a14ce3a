#include "formats/TagWriter.h"

#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>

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

bool WriteId3v2(TagLib::MPEG::File& file, std::span<const TagValue> values,
                unsigned newId3v2Version, std::string& reason) {
  unsigned version = newId3v2Version == Id3v2Version3 ? Id3v2Version3 : Id3v2Version4;
  if (file.hasID3v2Tag()) {
    // A tag keeps its version; ID3v2.2, which TagLib cannot write, becomes 2.4.
    version =
        file.ID3v2Tag()->header()->majorVersion() == Id3v2Version3 ? Id3v2Version3 : Id3v2Version4;
  }
  TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
  for (const TagValue& value : values) {
    const FieldTarget* target = TargetOf(value.Field);
    if (target == nullptr) {
      reason = "no tag field for " + value.Field;
      return false;
    }
    const TagLib::ByteVector id(target->Frame);
    const TagLib::ID3v2::FrameList frames = tag->frameList(id);
    auto* first = frames.isEmpty()
                      ? nullptr
                      : dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frames.front());
    const std::string current = first == nullptr ? std::string() : first->toString().to8Bit(true);
    const TagLib::String text = Utf8(WithPart(current, target->Share, value.Value));
    if (first != nullptr) {
      // The frame keeps its place; further frames of its kind would read as other values.
      first->setText(text);
      for (auto it = std::next(frames.begin()); it != frames.end(); ++it) tag->removeFrame(*it);
      continue;
    }
    for (TagLib::ID3v2::Frame* other : frames) tag->removeFrame(other);
    auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(id, TagLib::String::UTF8);
    frame->setText(text);
    tag->addFrame(frame.release());  // the tag owns its frames
  }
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
      return WriteId3v2(*mpeg, values, newId3v2Version, reason);
    }
    return WriteProperties(*file, *format, values, reason);
  } catch (...) {
    reason = "TagLib failed to write the tag";
    return false;
  }
}

}  // namespace brimsel
