// Which folders a batch may prune: the emptied folders and those above them, up to the folder
// the user named; never a named folder, a folder kept or one above it, nor a folder no named
// folder holds.

#include "fileops/FolderPruner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace brimsel {
namespace {

struct PruneCase {
  const char* Name;
  std::vector<std::string> Named;
  std::vector<std::string> Kept;
  std::vector<std::string> Vacated;
  std::vector<std::string> Expected;  // deepest first
};

// Shown by the case's name, not its bytes.
void PrintTo(const PruneCase& value, std::ostream* out) {
  *out << value.Name;
}

class FolderPrunerCandidatesTest : public ::testing::TestWithParam<PruneCase> {};

TEST_P(FolderPrunerCandidatesTest, StopAtTheNamedFolder) {
  const PruneCase& item = GetParam();
  TFolderPruner pruner(item.Named, item.Kept);
  for (const std::string& folder : item.Vacated) pruner.Vacated(folder);
  EXPECT_EQ(pruner.Candidates(), item.Expected);
}

const PruneCase Cases[] = {
    {"LevelsUpToTheNamedFolder", {"/m/src"}, {}, {"/m/src/a/b"}, {"/m/src/a/b", "/m/src/a"}},
    {"TheNamedFolderItselfNever", {"/m/src"}, {}, {"/m/src"}, {}},
    {"NotUnderAnyNamedFolder", {"/m/src"}, {}, {"/x/y"}, {}},
    {"NothingNamedNothingPruned", {}, {}, {"/m/src/a"}, {}},
    {"TheNearestNamedFolderStops", {"/m", "/m/src"}, {}, {"/m/src/a"}, {"/m/src/a"}},
    {"AFileNamedOnItsOwnLimitsAtItsFolder", {"/m/src/a"}, {}, {"/m/src/a"}, {}},
    {"TheTargetFolderAndThoseAboveKept",
     {"/m"},
     {"/m/src/out"},
     {"/m/src/out", "/m/src/c"},
     {"/m/src/c"}},
    {"DeepestFirstAcrossBranches",
     {"/m"},
     {},
     {"/m/a-b", "/m/a/b", "/m/a"},
     {"/m/a/b", "/m/a-b", "/m/a"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FolderPrunerCandidatesTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<PruneCase>& testCase) {
                           return std::string(testCase.param.Name);
                         });

}  // namespace
}  // namespace brimsel
