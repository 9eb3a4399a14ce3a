#include "conversion/NameRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FileSystemProbe.h"

namespace brimsel {
namespace {

using namespace std::string_literals;

TEST(NameRulesTest, ControlCharactersBecomeOneBlankEach) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"Tab\tTitle\nNewline", "Tab Title Newline"},
      {"a\x01\x1F"
       "b",
       "a  b"},
      {"a\0b"s, "a b"},
      {"del\x7F", "del "},
      {"c1\xC2\x80\xC2\x9F", "c1  "},                    // U+0080 and U+009F
      {"nbsp\xC2\xA0\xC3\xA9", "nbsp\xC2\xA0\xC3\xA9"},  // U+00A0 and é are no controls
      {"\xE2\x80\x8B", "\xE2\x80\x8B"},                  // other characters pass
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BlankControls(c.in), c.out) << c.in;
}

TEST(NameRulesTest, OneComponentUnderEachRuleSet) {
  struct Case {
    std::string name;
    std::string extension;
    NameRules rules;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"Band - Song.mp3", ".mp3", NameRules::Posix, "Band - Song.mp3"},
      {"Band - Song.mp3", ".mp3", NameRules::Windows, "Band - Song.mp3"},
      {".hidden", "", NameRules::Posix, "_hidden"},  // never hidden
      {"...And You - T.mp3", ".mp3", NameRules::Posix, "_..And You - T.mp3"},
      {"..", "", NameRules::Posix, "_."},
      {"Rock.", "", NameRules::Posix, "Rock."},
      {"Rock.", "", NameRules::Windows, "Rock"},  // no trailing dot or blank
      {"Rock . . ", "", NameRules::Windows, "Rock"},
      {". .", "", NameRules::Windows, ""},  // nothing left: the caller has no name
      {" - Song .mp3", ".mp3", NameRules::Windows, " - Song .mp3"},
      {"CON", "", NameRules::Windows, "CON_"},  // reserved device names
      {"con.mp3", ".mp3", NameRules::Windows, "con_.mp3"},
      {"Nul.tar.gz", ".gz", NameRules::Windows, "Nul_.tar.gz"},
      {"com9", "", NameRules::Windows, "com9_"},
      {"LPT1 .mp3", ".mp3", NameRules::Windows, "LPT1_ .mp3"},
      {"CON", "", NameRules::Posix, "CON"},  // Linux has no device names
      {"COM10", "", NameRules::Windows, "COM10"},
      {"CONSOLE.mp3", ".mp3", NameRules::Windows, "CONSOLE.mp3"},
      {"a\tb.mp3", ".mp3", NameRules::Posix, "a b.mp3"},
      {"Trail.\x01", "", NameRules::Windows, "Trail"},  // a control becomes a blank, then goes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SafeNameComponent(c.name, c.rules, c.extension), c.out)
        << c.name << " / " << (c.rules == NameRules::Windows ? "windows" : "posix");
  }
}

TEST(NameRulesTest, NamesKeepWithinBytesAndUtf16UnitsKeepingTheExtension) {
  const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E: 4 bytes, 2 UTF-16 units
  struct Case {
    std::string name;
    std::string extension;
    NameRules rules;
    std::size_t bytes;
  };
  const std::vector<Case> cases = {
      {std::string(300, 'a') + ".mp3", ".mp3", NameRules::Posix, 255},
      {std::string(300, 'a') + ".mp3", ".mp3", NameRules::Windows, 255},
      {std::string(100, 'e') + std::string(100, '\xC3') + ".mp3", ".mp3", NameRules::Posix, 0},
      [&] {
        std::string name;
        for (int i = 0; i < 70; ++i) name += clef;  // 280 bytes, 140 units
        return Case{name + ".mp3", ".mp3", NameRules::Windows, 0};
      }(),
      // A device name's "_" mark on a name already at the limit: the stem gives way for it.
      {"CON." + std::string(247, 'a') + ".mp3", ".mp3", NameRules::Windows, 255},
      {"nul." + std::string(300, 'b'), "", NameRules::Windows, 255},
  };
  for (const auto& c : cases) {
    const std::string out = SafeNameComponent(c.name, c.rules, c.extension);
    EXPECT_LE(out.size(), 255u);
    EXPECT_LE(Utf16Units(out), 255u);
    EXPECT_TRUE(out.ends_with(c.extension)) << out;
    if (c.bytes != 0) {
      EXPECT_EQ(out.size(), c.bytes);
    }
  }
  EXPECT_EQ(SafeNameComponent("CON." + std::string(247, 'a') + ".mp3", NameRules::Windows, ".mp3"),
            "CON_." + std::string(246, 'a') + ".mp3");
  EXPECT_EQ(Utf16Units("a\xC3\xA9\xE2\x82\xAC" + clef), 5u);
  // A cut never splits a character.
  std::string clefs;
  for (int i = 0; i < 70; ++i) clefs += clef;
  const std::string cut = SafeNameComponent(clefs + ".mp3", NameRules::Posix, ".mp3");
  EXPECT_EQ((cut.size() - 4) % 4, 0u);
}

TEST(NameRulesTest, WhichFileSystemsTakeTheWindowsRules) {
  struct Case {
    const char* type;
    const char* source;
    bool windows;
  };
  const std::vector<Case> cases = {
      {"vfat", "/dev/sdb1", true},
      {"msdos", "/dev/sdb1", true},
      {"exfat", "/dev/sdb1", true},
      {"ntfs3", "/dev/sdb2", true},
      {"ntfs", "/dev/sdb2", true},
      {"cifs", "//server/share", true},
      {"smb3", "//server/share", true},
      {"fuseblk", "/dev/loop0", true},  // exfat-fuse and ntfs-3g mount without a subtype
      {"fuseblk.exfat", "/dev/sdb1", true},
      {"fuse.fusefat", "fusefat", true},
      {"fuse", "/usr/bin/fusefat", true},
      {"ext4", "/dev/sda1", false},
      {"btrfs", "/dev/sda2", false},
      {"tmpfs", "tmpfs", false},
      {"fuse.sshfs", "user@host:/", false},
      {"overlay", "overlay", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FollowsWindowsRules(c.type, c.source), c.windows) << c.type << " " << c.source;
  }
}

TEST(NameRulesTest, TheProbeFindsTheFileSystemOfAPath) {
  FileSystemInfo root;
  ASSERT_TRUE(ProbeFileSystem("/", root));
  EXPECT_FALSE(root.Type.empty());
  FileSystemInfo proc;
  ASSERT_TRUE(ProbeFileSystem("/proc/self", proc));
  EXPECT_EQ(proc.Type, "proc");
  FileSystemInfo missing;
  EXPECT_FALSE(ProbeFileSystem("/no/such/folder/here", missing));
}

}  // namespace
}  // namespace brimsel
