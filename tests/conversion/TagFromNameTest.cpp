// The checked write of tags from names: a copy whose sound is not the sound the plan was made
// for never takes the file's place.

#include "conversion/TagFromName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fileops/Journal.h"
#include "tests/support/FileOperationTestFixture.h"
#include "tests/support/MpegWriter.h"

namespace brimsel {
namespace {

namespace fs = std::filesystem;

class TagFromNameTest : public test::UserHomeTest {
 protected:
  TTagFromName Tagger() const {
    auto pattern = std::make_shared<TNamePattern>();
    PatternError error;
    EXPECT_TRUE(pattern->Parse("%artist% - %title%", error, PatternUse::Reading));
    TagFromNameOptions options;
    options.Pattern = pattern;
    return TTagFromName(options);
  }

  // Applies `plan` as a batch of its own with a journal; the plan as it comes back.
  static TagPlan ApplyInABatch(TTagFromName& tagger, const TagPlan& plan) {
    TJournal journal;
    EXPECT_TRUE(journal.BeginBatch({}));
    FileOpSettings settings;
    settings.Journal = &journal;
    TFileOperation operation(std::move(settings));
    return tagger.Apply(plan, operation);
  }

  static std::size_t EntriesIn(const std::string& folder) {
    if (!fs::exists(folder)) return 0;
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }
};

// The plan holds the audio identity the copy must keep. When the file's sound is no longer that
// one (another program rewrote it after the plan was made), the copy's identity differs: the
// write is abandoned with its reason, the file keeps its bytes, and no copy or trashed file
// is left behind. The same plan with the file's true identity is written.
TEST_F(TagFromNameTest, ACopyWithOtherAudioThanPlannedIsNeverPutInPlace) {
  const std::vector<std::uint8_t> audio = test::MakeStream(test::MpegFrameSpec{}, 20);
  const std::string song = FDir.Write("music/Band - Song.mp3", audio);
  const std::vector<std::uint8_t> before = test::ReadAll(song);
  TTagFromName tagger = Tagger();
  const TagPlan plan = tagger.Plan(song);
  ASSERT_EQ(plan.Action, TagAction::Tag) << plan.Reason;
  ASSERT_TRUE(plan.Audio.Known()) << plan.Audio.Reason;

  TagPlan other = plan;
  other.Audio.Value[0] ^= 0x01;
  const TagPlan refused = ApplyInABatch(tagger, other);
  EXPECT_EQ(refused.Action, TagAction::Fail);
  EXPECT_NE(refused.Reason.find("has other audio than the original"), std::string::npos)
      << refused.Reason;
  EXPECT_EQ(test::ReadAll(song), before);
  EXPECT_EQ(EntriesIn(Music()), 1U);  // no hidden copy left beside it
  EXPECT_EQ(EntriesIn(HomeTrash() + "/files"), 0U);

  const TagPlan written = ApplyInABatch(tagger, plan);
  EXPECT_EQ(written.Action, TagAction::Tag) << written.Reason;
  EXPECT_NE(test::ReadAll(song), before);
  EXPECT_EQ(EntriesIn(HomeTrash() + "/files"), 1U);  // the old bytes, for undo
}

}  // namespace
}  // namespace brimsel
