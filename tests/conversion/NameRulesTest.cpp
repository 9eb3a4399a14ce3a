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
      {" - Song .mp3", ".mp3", NameRules::Windows, "- Song.mp3"},  // no blank at either end
      {"CON", "", NameRules::Windows, "CON_"},                     // reserved device names
      {"con.mp3", ".mp3", NameRules::Windows, "con_.mp3"},
      {"Nul.tar.gz", ".gz", NameRules::Windows, "Nul_.tar.gz"},
      {"com9", "", NameRules::Windows, "com9_"},
      {"LPT1 .mp3", ".mp3", NameRules::Windows, "LPT1_.mp3"},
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

// Decomposed and composed spellings of one name are one name: every pair gives the NFC bytes.
TEST(NameRulesTest, CleaningComposesToNfc) {
  struct Case {
    const char* what;
    std::string decomposed;
    std::string composed;
  };
  const std::vector<Case> cases = {
      {"Latin", "Cafe\u0301 Zoe\u0308", "Caf\u00e9 Zo\u00eb"},
      {"Vietnamese", "Vie\u0323\u0302t Nam", "Vi\u1ec7t Nam"},
      {"Vietnamese, marks in the other order", "Vie\u0302\u0323t", "Vi\u1ec7t"},
      {"Korean Hangul jamo", "\u1112\u1161\u11ab\u1100\u1173\u11af", "\ud55c\uae00"},
      {"already composed", "\u00c5ngstr\u00f6m", "\u00c5ngstr\u00f6m"},
      {"Angstrom sign", "\u212b", "\u00c5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CleanNameText(c.decomposed), c.composed) << c.what;
    EXPECT_EQ(CleanNameText(c.composed), c.composed) << c.what;
    EXPECT_EQ(SafeNameComponent(c.decomposed + ".mp3", NameRules::Posix, ".mp3"),
              c.composed + ".mp3")
        << c.what;
  }
}

// Bidi controls and invisible characters go from names; the joiners stay.
TEST(NameRulesTest, CleaningRemovesBidiAndInvisibleCharactersAndKeepsJoiners) {
  // Each removed character, written out here rather than taken from the table.
  const std::vector<std::pair<const char*, std::string>> removed = {
      {"LRM", "\u200e"},
      {"RLM", "\u200f"},
      {"ALM", "\u061c"},
      {"LRE", "\u202a"},
      {"RLE", "\u202b"},
      {"PDF", "\u202c"},
      {"LRO", "\u202d"},
      {"RLO", "\u202e"},
      {"LRI", "\u2066"},
      {"RLI", "\u2067"},
      {"FSI", "\u2068"},
      {"PDI", "\u2069"},
      {"zero width space", "\u200b"},
      {"word joiner", "\u2060"},
      {"byte order mark", "\ufeff"},
  };
  ASSERT_EQ(removed.size(), RemovedCharacters.size());
  for (const auto& [what, character] : removed) {
    EXPECT_EQ(CleanNameText("ab" + character + "c" + character), "abc") << what;
    // At the ends of a name it goes before the blanks are trimmed.
    EXPECT_EQ(CleanNameText(character + " x " + character), "x") << what;
    EXPECT_EQ(SafeNameComponent("Band - " + character + "Song.mp3", NameRules::Posix, ".mp3"),
              "Band - Song.mp3")
        << what;
  }
  // A right-to-left override cannot make "gpj.mp3" look like ".jpg".
  EXPECT_EQ(CleanNameText("Holiday \u202egpj.mp3"), "Holiday gpj.mp3");
  struct Kept {
    const char* what;
    std::string text;
  };
  const std::vector<Kept> kept = {
      {"emoji ZWJ sequence", "\U0001f468\u200d\U0001f469\u200d\U0001f467"},
      {"Persian word with ZWNJ", "\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645"},
      {"Hindi conjunct with ZWJ", "\u0915\u094d\u200d\u0937"},
      {"no-break space inside", "a\u00a0b"},
  };
  for (const Kept& k : kept) {
    EXPECT_EQ(CleanNameText(k.text), k.text) << k.what;
    EXPECT_EQ(SafeNameComponent(k.text + ".mp3", NameRules::Windows, ".mp3"), k.text + ".mp3")
        << k.what;
  }
}

TEST(NameRulesTest, CleaningTrimsBlanksAtTheEndsOnly) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"/etc/passwd", "etc passwd"},  // the forbidden characters become blanks, then go
      {"Why?", "Why"},
      {"  two  blanks  inside  ", "two  blanks  inside"},
      {"\tTab\n", "Tab"},  // control characters are blanks too
      {" ? * ", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanNameText(c.in), c.out) << c.in;
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("   "), "");
  // A cut that ends a name in a blank takes the blank too.
  const std::string name = std::string(250, 'a') + " bcdef.mp3";
  EXPECT_EQ(SafeNameComponent(name, NameRules::Posix, ".mp3"), std::string(250, 'a') + ".mp3");
}

// The limits count the bytes of the composed name: 125 decomposed "é" (375 bytes) compose to
// 250 bytes, which fit with ".mp3".
TEST(NameRulesTest, LimitsApplyAfterNormalisation) {
  std::string decomposed;
  std::string composed;
  for (int i = 0; i < 125; ++i) {
    decomposed += "e\u0301";
    composed += "\u00e9";
  }
  for (const NameRules rules : {NameRules::Posix, NameRules::Windows}) {
    EXPECT_EQ(SafeNameComponent(decomposed + ".mp3", rules, ".mp3"), composed + ".mp3");
  }
  // Hangul jamo: 100 syllables of three jamo (900 bytes) compose to 300 bytes, cut to 85
  // syllables (255 bytes) and never inside one.
  std::string jamo;
  for (int i = 0; i < 100; ++i) jamo += "\u1112\u1161\u11ab";
  const std::string cut = SafeNameComponent(jamo, NameRules::Windows);
  EXPECT_EQ(cut.size(), 255u);
  EXPECT_EQ(cut, CleanNameText(jamo).substr(0, 255));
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
