/*
 * Checks how the renderer turns preset files, parameter assignments and sound names into settings,
 * calling its functions directly instead of running the program. An empty error text means success
 * throughout, and a failed call must leave the processor's parameters as they were.
 */
#include "RenderProgramSupport.h"
#include "core/CorvelProcessor.h"
#include "corvel-render/InstrumentHooks.h"
#include "corvel-render/ParameterAssignments.h"

#include <gtest/gtest.h>

namespace rasmet::render
{

// A preset saved by one instance sounds the same when the renderer loads it into a fresh one.
TEST(RenderSoundOptions, PresetFileRestoresItsParametersAndBadFilesNameThemselves)
{
    const test::ScopedFolder scoped;
    const auto& folder = scoped.folder;
    // The saving instance is given the scoped folder, and the preset file is expected directly
    // inside it, so it goes away with the test.
    CorvelProcessor saving(folder);
    saving.setParameterFromEditor("ampGain", 31.0f);
    saving.setParameterFromEditor("capo", 4.0f);
    ASSERT_TRUE(saving.userPresets()
                    .savePreset("Render Test", saving.userPresets().currentStateForSaving(), true)
                    .wasOk());
    const auto file = folder.getChildFile("Render Test.hcorvel");
    ASSERT_TRUE(file.existsAsFile());

    CorvelProcessor rendering;
    EXPECT_EQ(loadPreset(rendering, file), "");
    EXPECT_FLOAT_EQ(rendering.getParameterValue("ampGain"), 31.0f);
    EXPECT_FLOAT_EQ(rendering.getParameterValue("capo"), 4.0f);

    const auto broken = folder.getChildFile("Broken.hcorvel");
    // The root element is never closed, so the text is not well-formed XML.
    ASSERT_TRUE(broken.replaceWithText("<HalvernCorvelStatePreset format=\"1\" name=\"Broken\"><Nope/>"));
    const auto error = loadPreset(rendering, broken);
    EXPECT_TRUE(error.startsWith("Cannot load the preset " + broken.getFullPathName() + ": ")) << error;
    // The failed load must not disturb the 31 that the good preset set before.
    EXPECT_FLOAT_EQ(rendering.getParameterValue("ampGain"), 31.0f);
}

TEST(RenderSoundOptions, SetAcceptsUnitsChoiceTextsAndSwitchWordsAndAppliesAllOrNothing)
{
    CorvelProcessor processor;
    EXPECT_EQ(applyAssignments(processor,
                               {{"ampType", "crunch"}, {"ring", "on"}, {"strum", "12.5"}, {"capo", "3"}}),
              "");
    // A choice is given by its text but reads back as its index, here 2; a switch reads back as 0
    // or 1.
    EXPECT_EQ(processor.getParameterValue("ampType"), 2.0f);
    EXPECT_EQ(processor.getParameterValue("ring"), 1.0f);
    EXPECT_NEAR(processor.getParameterValue("strum"), 12.5f, 1.0e-4f);
    EXPECT_EQ(processor.getParameterValue("capo"), 3.0f);

    // A later bad value leaves the earlier good ones unset.
    EXPECT_FALSE(applyAssignments(processor, {{"capo", "5"}, {"velocity", "0"}}).isEmpty());
    EXPECT_EQ(processor.getParameterValue("capo"), 3.0f);
}

TEST(RenderSoundOptions, SoundsByNameIgnoringCaseOrByIndex)
{
    const auto names = soundNames();
    // With 27 names the valid indices run from 0 to 26, so 26 is the last one accepted and 27 the
    // first refused.
    ASSERT_EQ(names.size(), 27);
    juce::String error;
    EXPECT_EQ(resolveSoundIndex("t-style twang", names, error), 16);
    EXPECT_EQ(resolveSoundIndex("26", names, error), 26);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(resolveSoundIndex("27", names, error), -1);
    EXPECT_EQ(error, "Unknown sound '27'; run with --list-sounds for the 27 factory sounds.");
}

} // namespace rasmet::render
