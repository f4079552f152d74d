/*
 * Pins the text format of a pattern file: a full and a minimal file must read into the expected
 * fields, and each faulty file must give its message and no steps. Both tests start from the same
 * good text. The first writes the pattern out and reads it again; the second mostly swaps one line
 * at a time, so that the line number in the message is known.
 */
#include "rhythm/PatternFile.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{
PatternFileResult readText(const std::string& text)
{
    // The size is passed along, so a null byte inside the text does not cut it short.
    return readPatternFile(text.data(), text.size());
}

const std::string goodFile = "halvern-corvel-pattern 1\n"
                             "name: Campfire, my way\n"
                             "style: Folk\n"
                             "grid: 1/16\n"
                             "bars: 2\n"
                             "swing: 12.5\n"
                             "steps: D.D. DUDU | >d.u.\n";
} // namespace

TEST(PatternFile, ReadsEveryFieldAndWritesWhatItReads)
{
    const auto read = readText(goodFile);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.pattern.name, "Campfire, my way");
    EXPECT_EQ(read.pattern.style, "Folk");
    EXPECT_EQ(read.pattern.grid, RhythmGrid::sixteenth);
    EXPECT_EQ(read.pattern.bars, 2);
    EXPECT_EQ(read.pattern.swingPercent, 12.5f);
    // Spaces and the bar sign only group steps in the file and are gone from the pattern.
    EXPECT_EQ(read.pattern.steps, "D.D.DUDU>d.u.");

    const auto written = writePatternFile(read.pattern);
    const auto again = readPatternFile(written.toRawUTF8(), written.getNumBytesAsUTF8());
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(again.pattern, read.pattern);

    // The optional fields take their defaults; a byte-order mark and CRLF line ends are fine.
    const auto minimal = readText("\xef\xbb\xbfhalvern-corvel-pattern 1\r\nname: Mine\r\nsteps: DU\r\n");
    ASSERT_TRUE(minimal.ok()) << minimal.error;
    EXPECT_EQ(minimal.pattern.style, "User");
    EXPECT_EQ(minimal.pattern.grid, RhythmGrid::eighth);
    EXPECT_EQ(minimal.pattern.bars, 1);
    EXPECT_EQ(minimal.pattern.swingPercent, 0.0f);
}

TEST(PatternFile, RefusesABadFileWithOneMessageNamingTheFault)
{
    const auto replaced = [](const std::string& from, const std::string& to)
    {
        auto text = goodFile;
        // If the good text no longer holds the searched part, find gives npos and replace throws,
        // so an outdated case fails instead of testing the unchanged file.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The case with a null byte states its length because a plain literal would end at that byte:
    // 25 for the header line, 10 for the name and 9 for the steps make 44.
    const std::pair<std::string, const char*> cases[] = {
        {"", "This is not a pattern file"},
        {"halvern-corvel-pattern 2\nname: x\nsteps: D\n", "This is not a pattern file"},
        {replaced("grid: 1/16", "grid: 1/32"), "Line 4 of the pattern file: the grid must be"},
        {replaced("bars: 2", "bars: 5"), "Line 5 of the pattern file: bars must be 1, 2, 3 or 4."},
        {replaced("bars: 2", "bars: 2.0"), "Line 5 of the pattern file: bars must be"},
        {replaced("swing: 12.5", "swing: 80"),
         "Line 6 of the pattern file: the swing must be a number from 0 to 75."},
        {replaced("swing: 12.5", "swing: nan"), "Line 6 of the pattern file: the swing"},
        {replaced("steps: D.D. DUDU | >d.u.", "steps: D.Q"),
         "Line 7 of the pattern file: The pattern character 'Q' at position 3"},
        {replaced("name: Campfire, my way", "name:  "), "Line 2 of the pattern file: the name must be"},
        {replaced("style: Folk", "tempo: 90"),
         "Line 3 of the pattern file: \"tempo\" is no field of a pattern."},
        {goodFile + "name: again\n", "Line 8 of the pattern file: \"name\" is given twice."},
        {replaced("bars: 2", "bars 2"), "Line 5 of the pattern file: it is not \"key: value\"."},
        {"halvern-corvel-pattern 1\nname: x\n", "The pattern file lacks its steps."},
        {"halvern-corvel-pattern 1\nsteps: D\n", "The pattern file lacks its name."},
        {"halvern-corvel-pattern 1\nname: \xc3(\nsteps: D\n", "The pattern file is not UTF-8 text."},
        {std::string("halvern-corvel-pattern 1\nname: a\0b\nsteps: D\n", 44),
         "The pattern file is not UTF-8 text."},
        {goodFile + std::string(maximumPatternFileBytes, '\n'), "The pattern file is larger than 8 KiB."},
    };
    for (const auto& [text, message] : cases)
    {
        const auto read = readText(text);
        // Only the start is compared, so a case may leave out the rest of a long message.
        EXPECT_TRUE(read.error.startsWith(message)) << read.error;
        EXPECT_TRUE(read.pattern.steps.isEmpty());
    }
}
