// Map files and recordings built to hang or crash a reader: each gives the bank's message, quickly.

#include "samples/ExternalBank.h"
#include "samples/FixtureRoot.h"
#include "samples/LeadBank.h"
#include "samples/SampleLibrary.h"

#include <gtest/gtest.h>

#if !JUCE_WINDOWS
#include <sys/stat.h>
#endif

using namespace rasmet;
using rasmet::test::FixtureRoot;

namespace
{
// 100,000 nested arrays: about 200 KB, far below the map size limit, deep enough to overflow a stack.
juce::String deeplyNested()
{
    return "{\"format\": " + juce::String::repeatedString("[", 100000) +
           juce::String::repeatedString("]", 100000) + "}";
}

// The first occurrence of `from` in the map's text replaced, so the rest stays exactly as generated.
juce::String replacedOnce(const juce::String& text, const juce::String& from, const juce::String& to)
{
    const int at = text.indexOf(from);
    EXPECT_GE(at, 0) << from;
    return text.substring(0, at) + to + text.substring(at + from.length());
}

#if !JUCE_WINDOWS
void makeFifo(const juce::File& file)
{
    file.deleteFile();
    ASSERT_EQ(::mkfifo(file.getFullPathName().toRawUTF8(), 0600), 0);
}
#endif
} // namespace

TEST(HostileMaps, TStyleMapsThatOverflowWrapOrTrailGiveTheMetadataMessage)
{
    FixtureRoot root({"tstyle-gpl"});
    const auto bank = root / "tstyle-gpl/bridge";
    const auto map = bank.getChildFile("map.json");
    const auto original = map.loadFileAsString();

    const juce::String texts[] = {
        deeplyNested(),
        // 2^64 + 40 would be read as 40.
        replacedOnce(original, "\"low\": 40,", "\"low\": 18446744073709551656, \"was\": 40,"),
        original + "\n{\"trailing\": true}",
    };
    for (const auto& text : texts)
    {
        ASSERT_TRUE(map.replaceWithText(text));
        const auto result = buildExternalBank(bank);
        EXPECT_EQ(result.message, "Invalid external T-style bank metadata.") << text.substring(0, 80);
        EXPECT_EQ(result.sustain, nullptr);
    }
    ASSERT_TRUE(map.replaceWithText(original + "\r\n  \n"));
    EXPECT_EQ(buildExternalBank(bank).message, "") << "white space after the map is fine";
}

TEST(HostileMaps, LeadMapsThatOverflowWrapOrTrailAreRefused)
{
    FixtureRoot root({"sg-lead"});
    const auto bank = root / "sg-lead";
    const auto map = bank.getChildFile("map.json");
    const auto original = map.loadFileAsString();
    ASSERT_NE(buildLeadBank(bank), nullptr);

    const juce::String texts[] = {
        deeplyNested(),
        // 2^64 + 39 would be read as pitch 39.
        replacedOnce(original, "\"pitch\": ", "\"pitch\": 18446744073709551655, \"was\": "),
        original + "]",
    };
    for (const auto& text : texts)
    {
        ASSERT_TRUE(map.replaceWithText(text));
        EXPECT_EQ(buildLeadBank(bank), nullptr) << text.substring(0, 80);
    }
}

TEST(HostileMaps, ADeeplyNestedMapEndsTheLoaderRunWithItsMessage)
{
    const juce::File scratch = juce::File::createTempFile("corvel-hostile");
    ASSERT_TRUE(scratch.createDirectory());
    FixtureRoot root({"shinyguitar", "emilyguitar", "tstyle-gpl"});
    ASSERT_TRUE((root / "tstyle-gpl/bridge/map.json").replaceWithText(deeplyNested()));
    {
        SampleLibrary library({scratch.getChildFile("module.so"), root.root.getFullPathName(),
                               scratch.getChildFile("samples.path")});
        for (int i = 0; i < 60000 && library.isLoading(); ++i)
            juce::Thread::sleep(1);
        EXPECT_EQ(library.getStatus(), "Invalid external T-style bank metadata.");
        EXPECT_NE(library.getSampleSet(1), nullptr);
    }
    scratch.deleteRecursively();
}

#if !JUCE_WINDOWS
// A FIFO (or a hung share) in place of a map or a recording: opening it would wait for a writer
// forever, and the library could then not be stopped.
TEST(HostileMaps, SpecialFilesInABankFailAtOnceAndTheLoaderStaysStoppable)
{
    const juce::File scratch = juce::File::createTempFile("corvel-hostile");
    ASSERT_TRUE(scratch.createDirectory());
    FixtureRoot root({"shinyguitar", "emilyguitar", "tstyle-gpl", "sg-lead"});
    makeFifo(root / "tstyle-gpl/bridge/map.json");
    makeFifo(root / "tstyle-gpl/neck/notes/C4_sustain1.wav");
    makeFifo(root / "sg-lead/map.json");
    makeFifo(scratch.getChildFile("samples.path"));

    EXPECT_EQ(buildExternalBank(root / "tstyle-gpl/bridge").message,
              "Invalid external T-style bank metadata.");
    EXPECT_EQ(buildExternalBank(root / "tstyle-gpl/neck").message, "Invalid T-style PCM16 source recording.");
    EXPECT_EQ(buildLeadBank(root / "sg-lead"), nullptr);

    const auto started = juce::Time::getMillisecondCounterHiRes();
    {
        SampleLibrary library({scratch.getChildFile("module.so"), root.root.getFullPathName(),
                               scratch.getChildFile("samples.path")});
        for (int i = 0; i < 60000 && library.isLoading(); ++i)
            juce::Thread::sleep(1);
        EXPECT_FALSE(library.isLoading());
        EXPECT_EQ(library.getStatus(), "Invalid external T-style bank metadata.");
    }
    EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - started, 30000.0);

    // Stopped in the middle of a load, the library is gone within a second.
    {
        auto library = std::make_unique<SampleLibrary>(
            SampleLibrary::Environment{scratch.getChildFile("module.so"), root.root.getFullPathName(),
                                       scratch.getChildFile("samples.path")});
        ASSERT_TRUE(library->isLoading());
        const auto stopping = juce::Time::getMillisecondCounterHiRes();
        library.reset();
        EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - stopping, 1000.0);
    }
    scratch.deleteRecursively();
}
#endif
