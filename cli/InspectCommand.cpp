#include "cli/InspectCommand.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/JsonText.h"
#include "conversion/Converter.h"
#include "conversion/NameFields.h"
#include "conversion/TagFields.h"
#include "formats/FormatReader.h"
#include "identity/AudioIdentity.h"
#include "mpeg/FrameHeader.h"
#include "mpeg/MPEGaudio.h"
#include "mpeg/VBRHeader.h"
#include "platform/FileSnapshot.h"
#include "platform/ReadOnlyFile.h"
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"

namespace brimsel {

namespace {

using Json = nlohmann::ordered_json;

// The name at `index` in a table of header-value names; "?" outside it.
template <std::size_t N>
std::string NameAt(const std::array<std::string_view, N>& names, std::size_t index) {
  return index < N ? std::string(names[index]) : std::string("?");
}

Json DescribeID3v1(const TFileSnapshot& file) {
  TID3v1 tag;
  tag.LoadFromSnapshot(file);
  Json object;
  object["present"] = tag.Present();
  object["version"] = tag.Present() ? Json(tag.Version() == 2 ? "1.1" : "1.0") : Json(nullptr);
  object["title"] = tag.Title();
  object["artist"] = tag.Artist();
  object["album"] = tag.Album();
  object["year"] = tag.Year();
  object["comment"] = tag.Comment();
  object["track"] = tag.Track();
  object["genre_index"] = tag.GenreIndex();
  object["genre"] = tag.GenreName();
  return object;
}

Json DescribeID3v2(const TFileSnapshot& file) {
  TID3v2 tag;
  tag.LoadFromSnapshot(file);
  Json object;
  object["present"] = tag.Present();
  object["version"] = tag.Version();
  object["tag_size"] = tag.TagSize();
  object["title"] = tag.Title();
  object["artist"] = tag.Artist();
  object["album"] = tag.Album();
  object["track"] = tag.Track();
  object["track_text"] = tag.TrackText();
  object["year"] = tag.Year();
  object["genre"] = tag.Genre();
  object["comment"] = tag.Comment();
  object["composer"] = tag.Composer();
  object["encoded_by"] = tag.EncodedBy();
  object["rights_notice"] = tag.RightsNotice();
  object["language"] = tag.Language();
  object["user_url"] = tag.UserUrl();
  Json extra = Json::object();
  for (std::size_t i = 0; i < TID3v2::ExtraTextCount; ++i) {
    if (!tag.ExtraText()[i].empty())
      extra[std::string(TID3v2::ExtraTextFrameId(i))] = tag.ExtraText()[i];
  }
  object["extra_text"] = std::move(extra);
  return object;
}

Json DescribeStream(const TFileSnapshot& file) {
  TMPEGaudio audio;
  const bool loaded = audio.LoadFromSnapshot(file);
  const FrameInfo& frame = audio.Frame();
  const VBRData& vbr = audio.VBR();
  Json object;
  object["loaded"] = loaded;
  object["valid"] = audio.StreamValid();
  object["bit_rate"] = audio.BitRate();
  object["duration"] = audio.Duration();
  object["version"] = NameAt(VersionNames, frame.VersionId);
  object["layer"] = NameAt(LayerNames, frame.LayerId);
  object["sample_rate"] = frame.Found ? TableSampleRate(frame) : std::uint16_t{0};
  object["channel_mode"] = NameAt(ModeNames, frame.ChannelMode);
  object["frame_position"] = frame.Position;
  object["frame_length"] = frame.FrameLength;
  Json header;
  header["id"] = vbr.Found ? Json(std::string(vbr.ID.begin(), vbr.ID.end())) : Json(nullptr);
  header["frames"] = vbr.FrameCount;
  header["bytes"] = vbr.ByteCount;
  object["vbr"] = std::move(header);
  object["encoder"] = audio.Encoder();
  return object;
}

// Each pattern field with the value a naming pattern would get for the file.
Json DescribeFields(const TFileSnapshot& file, const std::string& path) {
  TConverter converter;
  converter.ReadFields(file, path);
  Json object;
  for (std::size_t i = 0; i < NameFieldCount; ++i) {
    object[std::string(NameFieldNames[i])] = converter.Fields().Values[i];
  }
  return object;
}

// What TagLib finds in a file without a valid MPEG stream: its format, its tag values and its
// stream's properties, and why it would not be renamed with --formats=all.
void DescribeOtherFormat(const std::string& path, Json& object) {
  TFormatReader reader;
  const bool qualifies = reader.LoadFromFile(path);
  object["format"] = reader.Format().empty() ? Json(nullptr) : Json(reader.Format());
  Json tags;
  for (const FormatTagField& field : FormatTagFields) {
    tags[std::string(field.Name)] = reader.Tags().*field.Value;
  }
  object["tags"] = std::move(tags);
  const FormatStream& stream = reader.Stream();
  Json properties;
  properties["duration"] = static_cast<double>(stream.LengthMs) / 1000.0;
  properties["bit_rate"] = stream.BitRate;
  properties["sample_rate"] = stream.SampleRate;
  properties["channels"] = stream.Channels;
  object["properties"] = std::move(properties);
  object["reason"] = qualifies ? Json(nullptr) : Json(reader.Reason());
  // A file that --formats=all would read through TagLib gives the pattern its values from there.
  if (qualifies && reader.Format() != MpegFormatName) {
    for (std::size_t i = 0; i < NameFieldCount; ++i) {
      const auto field = static_cast<NameField>(i);
      if (field == NameField::FileName) continue;
      const std::string_view value = reader.Value(NameFieldNames[i]);
      object["fields"][std::string(NameFieldNames[i])] =
          field == NameField::Genre ? GenreFieldValue(value) : FieldValue(value);
    }
  }
}

// The file's audio identity: its value and kind, null for a file without one; a damaged FLAC
// shows the value its audio decoded to, with the reason.
Json DescribeAudio(const std::string& path) {
  AudioIdentity identity;
  const bool read = ReadAudioIdentity(path, identity);
  Json object;
  object["identity"] = read ? Json(identity.Hex()) : Json(nullptr);
  object["kind"] = read ? Json(std::string(AudioIdentityKindName(identity.Kind))) : Json(nullptr);
  object["damaged"] = identity.Damaged;
  object["reason"] = identity.Reason.empty() ? Json(nullptr) : Json(identity.Reason);
  return object;
}

// A value as it stands on a "name: value" line: texts without quotes, the rest as JSON.
std::string PlainValue(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "-";
  return JsonLine(value);
}

// Writes an object as "name: value" lines, nested objects as dotted names.
void WritePlain(const Json& object, const std::string& prefix) {
  for (const auto& item : object.items()) {
    const std::string name = prefix + item.key();
    if (item.value().is_object() && !item.value().empty()) {
      WritePlain(item.value(), name + ".");
    } else {
      const std::string line = name + ": " + PlainValue(item.value()) + "\n";
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
  }
}

// Why `path` cannot be read as a regular file; empty when it can.
std::string OpenProblem(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? "no such file" : std::system_category().message(errno);
  }
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (!TReadOnlyFile(path).IsOpen()) return "cannot open the file for reading";
  return {};
}

}  // namespace

Json TInspectCommand::Describe(const std::string& path) {
  Json object;
  object["path"] = path;
  // One read of the file serves every reader, the pattern fields included.
  TFileSnapshot file;
  file.Load(path);
  object["id3v1"] = DescribeID3v1(file);
  object["id3v2"] = DescribeID3v2(file);
  object["stream"] = DescribeStream(file);
  object["fields"] = DescribeFields(file, path);
  // A valid MPEG stream is described by our own readers alone, as it always was.
  if (!object["stream"]["valid"].get<bool>()) DescribeOtherFormat(path, object);
  object["audio"] = DescribeAudio(path);
  return object;
}

int TInspectCommand::Run() {
  int status = 0;
  bool first = true;
  for (const std::string& path : FFiles) {
    const std::string problem = OpenProblem(path);
    if (!problem.empty()) {
      std::fflush(stdout);
      std::fprintf(stderr, "brimsel-cli: cannot inspect %s: %s\n", path.c_str(), problem.c_str());
      status = 1;
      continue;
    }
    const Json object = Describe(path);
    if (FJson) {
      const std::string line = JsonLine(object) + "\n";
      std::fwrite(line.data(), 1, line.size(), stdout);
    } else {
      if (!first) std::fputs("\n", stdout);
      WritePlain(object, "");
    }
    first = false;
  }
  std::fflush(stdout);
  return status;
}

}  // namespace brimsel
