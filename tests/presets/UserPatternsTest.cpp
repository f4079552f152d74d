/*
 * Saves, lists and loads rhythm patterns as files in a temporary folder, and checks which names,
 * steps and file sizes are refused. Each test gets its own folder and store from the fixture, so
 * no test sees another's files. The records differ only in name and steps, which lets a listed one
 * be compared whole.
 */
#include "presets/UserPatterns.h"
#include "common/SafeFileWrite.h"
#include "presets/PresetFolderLock.h"
#include "rhythm/PatternFile.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{
PatternRecord pattern(const char* name, const char* steps = "D.DU.UDU")
{
    return {name, "Folk", RhythmGrid::sixteenth, 2, 10.0f, steps};
}

struct UserPatternStore : ::testing::Test
{
    test::TemporaryFolder temp;
    // Declared after the folder it is built from, so it is also destroyed first.
    UserPatterns store{"Halvern Corvel Test", temp.child("Patterns")};

    ~UserPatternStore() override { test::removeFolderLockFile("Halvern Corvel Test", store.folder()); }
};
} // namespace

TEST_F(UserPatternStore, SavesListsAndLoadsPatternsByName)
{
    ASSERT_TRUE(store.save(pattern("walk"), false).wasOk());
    ASSERT_TRUE(store.save(pattern("Boom"), false).wasOk());
    EXPECT_TRUE(store.folder().getChildFile("walk.hcpattern").existsAsFile());

    // Starts at -1 so that the 1 expected below must have been written by the call.
    int unreadable = -1;
    // The right extension and a plausible start, but no steps: the file is counted as unreadable
    // and left out of the list.
    store.folder().getChildFile("broken.hcpattern").replaceWithText("halvern-corvel-pattern 1\nname: x\n");
    const auto listed = store.list(&unreadable);
    ASSERT_EQ(listed.size(), 2u);
    // "Boom" was saved second yet comes first, so the list does not follow the order of saving.
    EXPECT_EQ(listed[0].pattern.name, "Boom");
    EXPECT_EQ(listed[1].pattern, pattern("walk"));
    EXPECT_EQ(unreadable, 1);

    // The same name in another case replaces the file, keeping its name; only when asked.
    EXPECT_EQ(store.save(pattern("WALK", "DDDD"), false).getErrorMessage(),
              "A pattern with this name already exists.");
    ASSERT_TRUE(store.save(pattern("WALK", "DDDD"), true).wasOk());
    PatternRecord loaded;
    ASSERT_TRUE(UserPatterns::load(store.folder().getChildFile("walk.hcpattern"), loaded).wasOk());
    EXPECT_EQ(loaded.steps, "DDDD");

    for (const char* bad : {"", "a/b", "con", "trailing. "})
        EXPECT_FALSE(store.save(pattern(bad), false).wasOk()) << bad;
    // The name is acceptable here, so the refusal comes from the steps: D passes and Q is
    // reported.
    EXPECT_TRUE(store.save(pattern("Bad steps", "DQ"), false)
                    .getErrorMessage()
                    .startsWith("The pattern character 'Q'"));
}

TEST_F(UserPatternStore, AFailedSaveKeepsTheOldFileByteForByte)
{
    ASSERT_TRUE(store.save(pattern("Keep"), false).wasOk());
    const auto file = store.folder().getChildFile("Keep.hcpattern");
    const auto before = file.loadFileAsString();
    // Armed only after the first save, so the fault hits the save that replaces an existing file.
    injectWriteFault(WriteStep::sync, filesystem::FileError::diskFull);
    const auto result = store.save(pattern("Keep", "UUUU"), true);
    EXPECT_FALSE(result.wasOk());
    EXPECT_TRUE(result.getErrorMessage().isNotEmpty());
    EXPECT_EQ(file.loadFileAsString(), before);

    // A file too large is refused unread.
    const auto large = store.folder().getChildFile("Large.hcpattern");
    // Each x takes one byte, so the file is exactly one byte over the limit.
    large.replaceWithText(juce::String::repeatedString("x", maximumPatternFileBytes + 1));
    PatternRecord loaded;
    EXPECT_EQ(UserPatterns::load(large, loaded).getErrorMessage(), "The pattern file is larger than 8 KiB.");
}
