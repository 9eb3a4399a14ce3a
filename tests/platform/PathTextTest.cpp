/*
 * JoinPath puts exactly one slash between folder and name; an empty folder therefore gives a path
 * from the root.
 */
#include "platform/PathText.h"

#include <gtest/gtest.h>

namespace brimsel {
namespace {

TEST(PathTextTest, JoinsWithOneSlash) {
  EXPECT_EQ(JoinPath("/music", "a"), "/music/a");
  EXPECT_EQ(JoinPath("/", "a"), "/a");
  EXPECT_EQ(JoinPath("/music/", "a"), "/music/a");
  EXPECT_EQ(JoinPath("", "a"), "/a");
}

}  // namespace
}  // namespace brimsel
