#include "core/CorvelProcessor.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace rasmet;

// A user preset is the instrument's state: it keeps the rhythm pattern, and loading one made before
// the player plays the default pattern again.
TEST(PresetPattern, AUserPresetKeepsItsRhythmPattern)
{
    test::TemporaryFolder temp;
    const auto folder = temp.child("Presets");
    CorvelProcessor processor{folder};
    ASSERT_TRUE(processor.setRhythmPattern({"Mine", "Folk", RhythmGrid::sixteenth, 2, 20.0f, "D.DU"}, true)
                    .isEmpty());
    auto& presets = processor.userPresets();
    ASSERT_TRUE(presets.savePreset("With pattern", presets.currentStateForSaving(), false).wasOk());

    processor.setRhythmPattern({"Other", "", RhythmGrid::eighth, 1, 0.0f, "UUUU"}, true);
    ASSERT_TRUE(presets.loadPreset(folder.getChildFile("With pattern.hcorvel")).wasOk());
    const auto pattern = processor.rhythmPattern();
    EXPECT_EQ(pattern.name, "Mine");
    EXPECT_EQ(pattern.steps, "D.DU");
    EXPECT_EQ(pattern.grid, RhythmGrid::sixteenth);
    EXPECT_EQ(pattern.bars, 2);
    test::removeFolderLockFile(processor.getName(), folder);
}
