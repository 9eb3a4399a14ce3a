/*
 * Runs a table of inputs through CleanFileName and expects one blank in place of a forbidden
 * character, while tabs, control bytes, NULs and UTF-8 pass unchanged.
 */
#include "conversion/U_Funcoes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimsel {
namespace {

using namespace std::string_literals;

struct CleanCase {
  std::string in;
  std::string out;
};

TEST(CleanFileNameTest, ForbiddenCharactersBecomeBlanks) {
  const std::vector<CleanCase> cases = {
      {"AC/DC", "AC DC"},
      {"Why?", "Why "},
      {"<Intro>", " Intro "},
      {"Live: Berlin", "Live  Berlin"},
      {"\\/:*?\"<>|", "         "},
      {"  Song  ", "  Song  "},
      {"a\tb\x01"
       "c",
       "a\tb\x01"
       "c"},
      {"", ""},
      {"Caf\xC3\xA9 / \xE2\x82\xAC", "Caf\xC3\xA9   \xE2\x82\xAC"},  // UTF-8 bytes pass
      {"a\0b/c"s, "a\0b c"s},                                        // after a NUL too
      {"a|b*c", "a b c"},
  };
  for (const auto& c : cases) {
    const std::string out = CleanFileName(c.in);
    EXPECT_EQ(out, c.out) << c.in;
    // Replacement is one for one, without trimming: "Live: Berlin" stays 12 bytes long and gets
    // two blanks in a row.
    EXPECT_EQ(out.size(), c.in.size());
  }
}

}  // namespace
}  // namespace brimsel
