// The file system as a plan sees it: names the plan took and freed, over the disk. Checked
// against a plain map of every planned name, over many folders and names (the compact store
// grows many times), and on a real folder for what is found on disk.

#include "fileops/PathOverlay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/TempDir.h"

namespace brimsel {
namespace {

// Where nothing is on disk: every name the plan has not touched is missing.
constexpr const char* Nowhere = "/nonexistent-brimsel-overlay";

FileIdentity Identity(std::uint64_t inode, std::uint64_t birth = 0) {
  FileIdentity identity;
  identity.Device = 7;
  identity.Inode = inode;
  identity.Size = static_cast<std::int64_t>(inode * 3);
  identity.Birth = birth;
  return identity;
}

TEST(PathOverlayTest, ManyNamesInManyFoldersAgreeWithAPlainMap) {
  TPathOverlay overlay;
  // The plan's names as a plain map: present (with identity) or freed.
  std::map<std::string, std::optional<FileIdentity>> expected;
  std::uint64_t state = 12345;
  const auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
  };
  for (std::uint64_t step = 0; step < 40000; ++step) {
    // Nested folders of different depths, names that repeat in other folders.
    const std::uint64_t folder = next() % 2000;
    std::string path = std::string(Nowhere) + "/artist " + std::to_string(folder % 97) +
                       (folder % 3 == 0 ? "" : "/album " + std::to_string(folder)) + "/track " +
                       std::to_string(next() % 12) + ".mp3";
    if (next() % 4 == 0) {
      overlay.Free(path);
      expected[path] = std::nullopt;
    } else {
      const FileIdentity identity = Identity(step + 1, step % 5 == 0 ? step * 11 : 0);
      overlay.Take(path, false, identity);
      expected[path] = identity;
    }
  }
  ASSERT_GT(expected.size(), 10000U);
  for (const auto& [path, identity] : expected) {
    const PathState seen = overlay.Look(path);
    ASSERT_EQ(seen.Present, identity.has_value()) << path;
    if (identity) {
      EXPECT_EQ(seen.Identity, *identity) << path;
    }
    EXPECT_FALSE(seen.Folder) << path;
  }
  // A name in a known folder that the plan never touched, and one in an unknown folder.
  EXPECT_FALSE(overlay.Look(std::string(Nowhere) + "/artist 1/album 1/track 99.mp3").Present);
  EXPECT_FALSE(overlay.Look(std::string(Nowhere) + "/elsewhere/track 1.mp3").Present);
  // A folder holding planned names is not empty; one whose names were all freed is.
  const std::string kept = std::string(Nowhere) + "/artist 5/album 5";
  overlay.Take(kept + "/x.mp3", false, Identity(1));
  EXPECT_FALSE(overlay.FolderEmpty(kept));
}

struct SpellingCase {
  const char* Name;
  const char* Taken;
  const char* Looked;
};

// Shown by the case's name, not its bytes.
void PrintTo(const SpellingCase& value, std::ostream* out) {
  *out << value.Name;
}

class PathOverlaySpellingTest : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(PathOverlaySpellingTest, OneNameHowEverItIsSpelt) {
  TPathOverlay overlay;
  overlay.Take(GetParam().Taken, false, Identity(42));
  const PathState seen = overlay.Look(GetParam().Looked);
  EXPECT_TRUE(seen.Present);
  EXPECT_EQ(seen.Identity, Identity(42));
  // Freed through the other spelling, it is gone in both.
  overlay.Free(GetParam().Looked);
  EXPECT_FALSE(overlay.Look(GetParam().Taken).Present);
}

const SpellingCase Spellings[] = {
    {"Plain", "/nonexistent-brimsel-overlay/a/b.mp3", "/nonexistent-brimsel-overlay/a/b.mp3"},
    {"DoubleSlash", "/nonexistent-brimsel-overlay//a/b.mp3",
     "/nonexistent-brimsel-overlay/a//b.mp3"},
    {"DotPart", "/nonexistent-brimsel-overlay/./a/b.mp3", "/nonexistent-brimsel-overlay/a/b.mp3"},
    {"DotDotPart", "/nonexistent-brimsel-overlay/c/../a/b.mp3",
     "/nonexistent-brimsel-overlay/a/b.mp3"},
    {"TrailingSlash", "/nonexistent-brimsel-overlay/a/b/", "/nonexistent-brimsel-overlay/a/b"},
    {"Relative", "nonexistent-brimsel-overlay/b.mp3", "./nonexistent-brimsel-overlay/b.mp3"},
    {"RelativeTopName", "nonexistent-brimsel-overlay.mp3", "./nonexistent-brimsel-overlay.mp3"},
    {"TopName", "/nonexistent-brimsel-overlay.mp3", "//nonexistent-brimsel-overlay.mp3"},
};

INSTANTIATE_TEST_SUITE_P(Spellings, PathOverlaySpellingTest, ::testing::ValuesIn(Spellings),
                         [](const auto& item) { return std::string(item.param.Name); });

TEST(PathOverlayTest, TheDiskShowsThroughWhereThePlanHasNotChangedIt) {
  const test::TTempDir dir;
  const std::string folder = dir / "music";
  const std::string song = dir.Write("music/song.mp3", "abc");
  TPathOverlay overlay;

  // A folder on disk, asked twice (the second answer comes from what the first found).
  for (int i = 0; i < 2; ++i) {
    const PathState seen = overlay.Look(folder);
    EXPECT_TRUE(seen.Present);
    EXPECT_TRUE(seen.Folder);
    EXPECT_NE(seen.Identity.Inode, 0U);
  }
  const PathState file = overlay.Look(song);
  EXPECT_TRUE(file.Present);
  EXPECT_FALSE(file.Folder);
  EXPECT_EQ(file.Identity.Size, 3);
  EXPECT_FALSE(overlay.FolderEmpty(folder));
  std::string reason;
  EXPECT_TRUE(overlay.MayChange(folder, reason)) << reason;

  // The plan moves the song away and makes a folder under the folder.
  overlay.Free(song);
  EXPECT_FALSE(overlay.Look(song).Present);
  EXPECT_TRUE(overlay.FolderEmpty(folder));
  const std::string made = folder + "/made";
  overlay.Take(made, true, overlay.NewIdentity());
  EXPECT_TRUE(overlay.Look(made).Folder);
  EXPECT_FALSE(overlay.FolderEmpty(folder));
  EXPECT_TRUE(overlay.FolderEmpty(made));
  // A planned folder is asked through the folder on disk above it.
  EXPECT_TRUE(overlay.MayChange(made, reason)) << reason;
  EXPECT_FALSE(overlay.MayChange(folder + "/missing/deeper", reason));
  EXPECT_FALSE(reason.empty());

  // The folder on disk freed by the plan (pruned) is gone, whatever was found before.
  overlay.Free(made);
  overlay.Free(folder);
  EXPECT_FALSE(overlay.Look(folder).Present);
  struct stat info {};
  EXPECT_EQ(::stat(folder.c_str(), &info), 0);  // the disk itself is untouched
}

}  // namespace
}  // namespace brimsel
