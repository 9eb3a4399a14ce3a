/*
 * Compares the text returned by JoinPath and AbsolutePath with expected paths; the tests create
 * none of the folders they name.
 */
#include "platform/PathText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace brimsel {
namespace {

TEST(PathTextTest, JoinsWithOneSlash) {
  EXPECT_EQ(JoinPath("/music", "a"), "/music/a");
  EXPECT_EQ(JoinPath("/", "a"), "/a");
  EXPECT_EQ(JoinPath("/music/", "a"), "/music/a");
  // An empty folder joins like the root, giving an absolute path and not the relative "a".
  EXPECT_EQ(JoinPath("", "a"), "/a");
}

// A normal absolute path stays as it is; any other is made absolute and normal.
TEST(PathTextTest, AbsolutePathsAreNormal) {
  const std::string here = std::filesystem::current_path().generic_string();
  const struct {
    std::string Given;
    std::string Expected;
  } cases[] = {
      {"/", "/"},
      {"/music/a b/01.mp3", "/music/a b/01.mp3"},
      {"/music/.hidden/..x", "/music/.hidden/..x"},
      {"/music/", "/music"},
      {"/music//a", "/music/a"},
      {"/music/./a", "/music/a"},
      {"/music/x/../a", "/music/a"},
      {"/music/a/.", "/music/a"},
      {"a/b", here == "/" ? "/a/b" : here + "/a/b"},
  };
  for (const auto& one : cases) EXPECT_EQ(AbsolutePath(one.Given), one.Expected) << one.Given;
}

}  // namespace
}  // namespace brimsel
