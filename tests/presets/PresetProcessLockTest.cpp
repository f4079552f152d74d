// Two processes saving into one preset folder: the named lock must serialise them.
#include "core/CorvelProcessor.h"
#include "support/ChildOutput.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>

using namespace rasmet;
using rasmet::test::readChildLine;
using rasmet::test::removeFolderLockFile;
using rasmet::test::TemporaryFolder;

namespace
{
// Ends the other process when the test stops early: it would otherwise wait for a file that never
// comes.
struct EndsWithTheTest
{
    juce::ChildProcess& child;
    ~EndsWithTheTest()
    {
        if (child.isRunning())
            child.kill();
    }
};

std::map<int, juce::String> readResults(juce::ChildProcess& child)
{
    std::map<int, juce::String> results;
    for (auto line = readChildLine(child); line.isNotEmpty(); line = readChildLine(child))
        results[line.upToFirstOccurrenceOf(" ", false, false).getIntValue()] =
            line.fromFirstOccurrenceOf(" ", false, false);
    return results;
}
} // namespace

TEST(PresetProcessLock, ASaveWaitsForAnotherProcessHoldingTheFolder)
{
    TemporaryFolder temp;
    const auto folder = temp.child("Presets");
    const auto release = temp.child("release");
    CorvelProcessor processor(folder);
    auto& presets = processor.userPresets();

    // The other process holds the lock until told to let go, however long this one takes.
    juce::ChildProcess holder;
    const EndsWithTheTest ends{holder};
    ASSERT_TRUE(holder.start(
        juce::StringArray{CORVEL_PRESET_SAVER, "hold", folder.getFullPathName(), release.getFullPathName()},
        juce::ChildProcess::wantStdOut));
    ASSERT_EQ(readChildLine(holder), "held");

    EXPECT_EQ(presets.savePreset("Blocked", presets.currentStateForSaving(), false).getErrorMessage(),
              "Another instance is saving presets. Try again.");
    EXPECT_FALSE(folder.getChildFile("Blocked.hcorvel").exists());

    ASSERT_TRUE(release.create());
    ASSERT_TRUE(holder.waitForProcessToFinish(120000));
    EXPECT_EQ(holder.getExitCode(), 0u);
    EXPECT_TRUE(presets.savePreset("Blocked", presets.currentStateForSaving(), false).wasOk());
    removeFolderLockFile(processor.getName(), folder);
}

TEST(PresetProcessLock, TwoProcessesSavingTheSameNamesNeverBothWrite)
{
    TemporaryFolder temp;
    const auto folder = temp.child("Presets");
    const auto go = temp.child("go");
    constexpr int count = 30;

    // The other process saves "take 0".."take 29", this one "TAKE 0".."TAKE 29", at the same time.
    // Without the lock both could pass the collision check and leave two files for one preset.
    juce::ChildProcess other;
    const EndsWithTheTest ends{other};
    ASSERT_TRUE(other.start(juce::StringArray{CORVEL_PRESET_SAVER, "save", folder.getFullPathName(),
                                              go.getFullPathName(), "take ", juce::String(count)},
                            juce::ChildProcess::wantStdOut));
    ASSERT_EQ(readChildLine(other), "ready");

    CorvelProcessor processor(folder);
    auto& presets = processor.userPresets();
    const auto state = presets.currentStateForSaving();
    go.create();
    std::map<int, juce::String> mine;
    for (int i = 0; i < count; ++i)
    {
        const auto result = presets.savePreset("TAKE " + juce::String(i), state, false);
        mine[i] = result.wasOk() ? juce::String("ok") : result.getErrorMessage();
    }
    const auto theirs = readResults(other);
    ASSERT_TRUE(other.waitForProcessToFinish(120000));
    ASSERT_EQ(theirs.size(), static_cast<size_t>(count));

    const auto files = folder.findChildFiles(juce::File::findFiles, false);
    for (int i = 0; i < count; ++i)
    {
        int copies = 0;
        for (const auto& file : files)
            copies += file.getFileName().equalsIgnoreCase("take " + juce::String(i) + ".hcorvel") ? 1 : 0;
        const int successes = (mine[i] == "ok" ? 1 : 0) + (theirs.at(i) == "ok" ? 1 : 0);
        EXPECT_LE(copies, 1) << i;
        EXPECT_EQ(successes, copies) << i << ": " << mine[i] << " / " << theirs.at(i);
        for (const auto& message : {mine[i], theirs.at(i)})
            EXPECT_TRUE(message == "ok" || message == "A preset with this name already exists." ||
                        message == "Another instance is saving presets. Try again.")
                << message;
    }
    EXPECT_EQ(files.size(), count) << "no temporary files left behind";
    removeFolderLockFile(processor.getName(), folder);
}
