// The listed extensions: the designed three alone, or every format on request.
#include "formats/ListedExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimsel {
namespace {

// Mpeg and All are the answers expected from each format set. Only the last extension counts, so
// song.flac.bak is refused, and names that begin with a dot are refused even when a listed
// extension follows.
TEST(ListedExtensionsTest, ListsNamesByFormatSetInAnyCase) {
  struct Case {
    const char* Name;
    bool Mpeg;
    bool All;
  };
  const std::vector<Case> cases = {
      {"a.mp3", true, true},          {"b.WAV", true, true},
      {"c.Wma", true, true},          {"d.flac", false, true},
      {"e.OGG", false, true},         {"f.oga", false, true},
      {"g.Opus", false, true},        {"h.spx", false, true},
      {"i.m4a", false, true},         {"j.M4B", false, true},
      {"k.mp4", false, true},         {"l.asf", false, true},
      {"m.aif", false, true},         {"n.AIFF", false, true},
      {"o.aifc", false, true},        {"p.ape", false, true},
      {"q.wv", false, true},          {"r.MPC", false, true},
      {".hidden.flac", false, false}, {".mp3", false, false},
      {"notes.txt", false, false},    {"song.flac.bak", false, false},
      {"noext", false, false},        {"a.mp2", false, false},
      {"a.", false, false},
  };
  for (const Case& item : cases) {
    // Each name is asked of both sets: d.flac must be false here and true in the next check.
    EXPECT_EQ(IsListedName(item.Name, FormatSet::Mpeg), item.Mpeg) << item.Name;
    EXPECT_EQ(IsListedName(item.Name, FormatSet::All), item.All) << item.Name;
  }
}

TEST(ListedExtensionsTest, DesignedMaskComesFirst) {
  EXPECT_EQ(FileMask(FormatSet::Mpeg), "*.MP3;*.WAV;*.WMA");
  const std::string all = FileMask(FormatSet::All);
  // rfind with position 0 can match only at the start, so this tests a prefix. The designed three
  // keep their order and the added formats follow.
  EXPECT_EQ(all.rfind("*.MP3;*.WAV;*.WMA;*.FLAC;", 0), 0U) << all;
  // The semicolon in front shows that the pattern is a separate entry.
  EXPECT_NE(all.find(";*.MPC"), std::string::npos);
}

}  // namespace
}  // namespace brimsel
