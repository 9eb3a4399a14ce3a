// The TagLib adapter on files that ffmpeg makes at test time, and on damaged copies of them.
#include "formats/FormatReader.h"

#include "formats/AsfCheck.h"
#include "formats/ReadOnlyStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/FileSnapshot.h"
#include "tests/support/TempDir.h"

namespace brimsel {
namespace {

using test::ReadAll;
using test::TTempDir;

bool HaveFfmpeg() {
  return std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
}

// Encodes half a second of a stereo 44.1 Hz tone to `path` with the given codec and tags
// (ffmpeg -metadata arguments, already quoted).
bool Encode(const std::string& path, const std::string& codec, const std::string& metadata) {
  const std::string command =
      "ffmpeg -hide_banner -loglevel error -y -f lavfi -i "
      "sine=frequency=440:sample_rate=44100:duration=0.5 -ac 2 -c:a " +
      codec + " " + metadata + " '" + path + "' </dev/null";
  return std::system(command.c_str()) == 0;
}

class FormatReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed (Debian package ffmpeg)";
  }
  TTempDir FDir;
};

TEST_F(FormatReaderTest, ReadsFormatValuesAndStreamOfRealFiles) {
  struct Case {
    const char* Name;
    const char* Codec;
    const char* Format;
    int SampleRate;      // Opus streams always run at 48 Hz
    const char* Family;  // the signature the first bytes show
  };
  const std::vector<Case> cases = {
      {"a.flac", "flac", "FLAC", 44100, "FLAC"},
      {"a.ogg", "libvorbis", "Ogg Vorbis", 44100, "Ogg"},
      {"a.opus", "libopus", "Opus", 48000, "Ogg"},
      {"a.m4a", "aac", "MP4", 44100, "MP4"},
      {"a.wma", "wmav2", "ASF", 44100, "ASF"},
      {"a.aiff", "pcm_s16be -write_id3v2 1", "AIFF", 44100, "AIFF"},
      {"a.wav", "pcm_s16le", "WAV", 44100, "RIFF"},
  };
  const std::string tags =
      "-metadata 'title=Ночь' -metadata 'artist=Кино' -metadata 'genre=Рок' "
      "-metadata 'album=Группа крови' -metadata 'track=3/12' -metadata 'date=1988-06-01'";
  for (const Case& item : cases) {
    SCOPED_TRACE(item.Name);
    const std::string path = FDir / item.Name;
    ASSERT_TRUE(Encode(path, item.Codec, tags));
    TFormatReader reader;
    ASSERT_TRUE(reader.LoadFromFile(path)) << reader.Reason();
    EXPECT_TRUE(reader.Qualifies());
    EXPECT_EQ(reader.Format(), item.Format);
    EXPECT_EQ(reader.Reason(), "");
    EXPECT_EQ(reader.Tags().Title, "Ночь");
    EXPECT_EQ(reader.Tags().Artist, "Кино");
    EXPECT_EQ(reader.Tags().Genre, "Рок");
    EXPECT_EQ(reader.Value("title"), "Ночь");
    EXPECT_EQ(reader.Stream().SampleRate, item.SampleRate);
    EXPECT_EQ(reader.Stream().Channels, 2);
    EXPECT_NEAR(reader.Stream().LengthMs, 500, 100);
    EXPECT_GT(reader.Stream().BitRate, 0);

    // The same bytes from memory give the same.
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    EXPECT_EQ(AnnouncedFormat(bytes), item.Family);
    // Only a WAV file may wrap an MPEG stream that the stream check must still judge.
    EXPECT_EQ(AnnouncesOtherFormat(bytes), std::string(item.Family) != "RIFF");
    TReadOnlyStream stream(bytes);
    EXPECT_TRUE(std::string(item.Format) != "ASF" || AsfCountsFit(stream));
    TFormatReader memory;
    ASSERT_TRUE(memory.LoadFromMemory(bytes));
    EXPECT_EQ(memory.Format(), reader.Format());
    EXPECT_EQ(memory.Tags().Artist, reader.Tags().Artist);
    EXPECT_EQ(memory.Stream().LengthMs, reader.Stream().LengthMs);

    // And through a snapshot of the file: its head and tail from memory, the rest from the file.
    TFileSnapshot snapshot;
    ASSERT_TRUE(snapshot.Load(path));
    TFormatReader fromSnapshot;
    ASSERT_TRUE(fromSnapshot.LoadFromSnapshot(snapshot, path)) << fromSnapshot.Reason();
    EXPECT_EQ(fromSnapshot.Format(), reader.Format());
    EXPECT_EQ(fromSnapshot.Tags().Title, reader.Tags().Title);
    EXPECT_EQ(fromSnapshot.Tags().Album, reader.Tags().Album);
    EXPECT_EQ(fromSnapshot.Stream().LengthMs, reader.Stream().LengthMs);
    EXPECT_EQ(fromSnapshot.Stream().BitRate, reader.Stream().BitRate);
  }
}

TEST_F(FormatReaderTest, SplitsTrackAndDiscAndCutsTheDateToItsYear) {
  const std::string path = FDir / "t.flac";
  ASSERT_TRUE(Encode(path, "flac",
                     "-metadata 'title=T' -metadata 'track=3/12' -metadata 'disc= 1 / 2 ' "
                     "-metadata 'date=1999-12-31' -metadata 'composer=Комп' "
                     "-metadata 'album_artist=Various'"));
  TFormatReader reader;
  ASSERT_TRUE(reader.LoadFromFile(path)) << reader.Reason();
  const std::vector<std::pair<std::string, std::string>> expected = {{"track", "3"},
                                                                     {"tracktotal", "12"},
                                                                     {"disc", "1"},
                                                                     {"disctotal", "2"},
                                                                     {"year", "1999"},
                                                                     {"composer", "Комп"},
                                                                     {"albumartist", "Various"},
                                                                     {"album", ""},
                                                                     {"filename", ""}};
  for (const auto& [name, value] : expected) EXPECT_EQ(reader.Value(name), value) << name;
}

TEST_F(FormatReaderTest, DamagedFilesGiveAReasonAndClearedValues) {
  const std::string path = FDir / "whole.flac";
  ASSERT_TRUE(Encode(path, "flac", "-metadata 'title=Whole' -metadata 'artist=File'"));
  const std::vector<std::uint8_t> whole = ReadAll(path);
  TFormatReader reader;
  ASSERT_TRUE(reader.LoadFromMemory(whole));

  struct Case {
    std::vector<std::uint8_t> Bytes;
    const char* Format;
    const char* Reason;
  };
  std::vector<Case> cases = {
      {{}, "", "empty file"},
      {std::vector<std::uint8_t>(4096, 0x5A), "", "unrecognised format"},
      {std::vector<std::uint8_t>(whole.begin(), whole.begin() + 20), "FLAC",
       "damaged or cut short"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.Reason);
    // The reused reader had a qualifying file before: nothing of it may remain.
    EXPECT_FALSE(reader.LoadFromMemory(item.Bytes));
    EXPECT_EQ(reader.Format(), item.Format);
    EXPECT_EQ(reader.Reason(), item.Reason);
    EXPECT_EQ(reader.Tags().Title, "");
    EXPECT_EQ(reader.Stream().LengthMs, 0);
    ASSERT_TRUE(reader.LoadFromMemory(whole));
  }
  // Every cut of the file reads without a crash or a throw; a cut that qualifies has its values.
  for (std::size_t size = 0; size < whole.size(); size += 97) {
    const std::span<const std::uint8_t> cut(whole.data(), size);
    if (reader.LoadFromMemory(cut)) {
      EXPECT_EQ(reader.Format(), "FLAC");
    } else {
      EXPECT_FALSE(reader.Reason().empty());
    }
  }
  EXPECT_FALSE(reader.LoadFromFile(FDir / "missing.flac"));
  EXPECT_EQ(reader.Reason(), "cannot open the file");
}

// An ASF header whose Extended Content Description claims 65535 records in none of its bytes:
// TagLib would read on past the end 65535 times; the adapter refuses it before.
// Heads cut short, signatures at an offset, and MPEG's own heads, which announce nothing.
TEST(FormatSignatureTest, HeadsAnnounceTheirFamilyOrNothing) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view Head;  // with its NUL bytes
    const char* Family;
  };
  const std::vector<Case> cases = {
      {"fLaC\0\0\0\x22"sv, "FLAC"}, {"fLa"sv, ""},
      {"\0\0\0 ftypM4A "sv, "MP4"}, {"ftypM4A "sv, ""},
      {"MAC \x96\x0f"sv, "APE"},    {"ID3\x03\0\0\0\0\0\x10"sv, ""},
      {"\xff\xfb\x90\x64"sv, ""},   {""sv, ""},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.Family);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(item.Head.data());
    EXPECT_EQ(AnnouncedFormat(std::span(bytes, item.Head.size())), item.Family);
  }
}

TEST(FormatReaderAsfTest, RecordCountsBeyondTheObjectAreRefused) {
  const std::vector<std::uint8_t> header = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                            0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  const std::vector<std::uint8_t> extendedContent = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3,
                                                     0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0,
                                                     0xC9, 0x5E, 0xA8, 0x50};
  auto little = [](std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  for (const std::uint64_t records : {std::uint64_t{0xFFFF}, std::uint64_t{0x8000}}) {
    std::vector<std::uint8_t> file = header;
    little(file, 30 + 26, 8);  // the header's size
    little(file, 1, 4);        // one object
    file.push_back(1);
    file.push_back(2);
    file.insert(file.end(), extendedContent.begin(), extendedContent.end());
    little(file, 26, 8);  // the object's size: its header and the count alone
    little(file, records, 2);
    TFormatReader reader;
    EXPECT_FALSE(reader.LoadFromMemory(file));
    EXPECT_EQ(reader.Format(), "ASF");
    EXPECT_EQ(reader.Reason(), "damaged or cut short");
    TReadOnlyStream stream(file);
    EXPECT_FALSE(AsfCountsFit(stream)) << records;
    // The same object with room for its records passes the check.
    const std::vector<std::uint8_t> padding(static_cast<std::size_t>(records) * 6, 0x20);
    std::vector<std::uint8_t> roomy = file;
    roomy.insert(roomy.end(), padding.begin(), padding.end());
    TReadOnlyStream roomyStream(roomy);
    EXPECT_TRUE(AsfCountsFit(roomyStream)) << records;
  }
}

}  // namespace
}  // namespace brimsel
