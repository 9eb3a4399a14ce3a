/*
 * Checks which names count as listed audio files and how they are ordered, on plain strings
 * without touching a folder.
 */
#include "conversion/ListedFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brimsel {
namespace {

TEST(ListedFiles, ListsAudioExtensionsInAnyCaseAndNoHiddenFiles) {
  for (const char* name : {"a.mp3", "b.MP3", "c.Wav", "d.wma", "e.f.mp3"}) {
    EXPECT_TRUE(IsListedName(name)) << name;
  }
  for (const char* name : {"", ".mp3", ".hidden.mp3", "mp3", "a.mp4", "a.mp3.txt", "a."}) {
    EXPECT_FALSE(IsListedName(name)) << name;
  }
}

// The window and the command line sort with the same rule: case ignored, then by bytes.
TEST(ListedFiles, SortsByNameIgnoringCaseThenByBytes) {
  // "_" lies between the upper-case and the lower-case letters in ASCII, so its first place shows
  // that names compare in lower case.
  std::vector<std::string> names = {"b.mp3", "B.mp3", "a.mp3", "C.mp3", "\xC3\xA9.mp3", "_.mp3"};
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return ListedBefore(a, b); });
  EXPECT_THAT(names,
              ::testing::ElementsAre("_.mp3", "a.mp3", "B.mp3", "b.mp3", "C.mp3", "\xC3\xA9.mp3"));
  // std::sort needs a strict order: no name comes before itself.
  EXPECT_FALSE(ListedBefore("a.mp3", "a.mp3"));
}

}  // namespace
}  // namespace brimsel
