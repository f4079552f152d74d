/*
 * Tests the step language in three parts: text that must be read and written back, the meaning of
 * single characters, and text that must be refused. The first and last run tables of Good and Bad
 * cases through readPatternText. Good text also goes through patternText and back, which ties the
 * reader and the writer together.
 */
#include "rhythm/PatternText.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{
struct Good
{
    juce::String text;
    juce::String canonical; // what writing the steps back gives; empty: not checked
    int steps;
};

struct Bad
{
    juce::String text;
    // Only the beginning of the expected message.
    const char* error;
};
} // namespace

TEST(PatternText, ReadsTheLanguageAndWritesItBack)
{
    const Good cases[] = {
        {"D.DU.UDU", "D.DU.UDU", 8},
        {"D.DU | .UDU", "D.DU.UDU", 8},
        {"\tD d U u X P B A 1 2 3 4 5 6 . -", "DdUuXPBA123456.-", 16},
        {">D.>u.", ">D.>u.", 4},
        {"pPp", "PPP", 3}, // the renderer always took 'p' for a pick
        {juce::String::repeatedString("D", maxPatternSteps), {}, maxPatternSteps},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto read = readPatternText(c.text);
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.steps.count, c.steps);
        if (c.canonical.isNotEmpty())
        {
            EXPECT_EQ(patternText(read.steps), c.canonical);
        }
        // Also covers the longest pattern, which has no canonical text to compare: reading what
        // was written must give equal steps.
        EXPECT_EQ(readPatternText(patternText(read.steps)).steps, read.steps);
    }
}

TEST(PatternText, StepsMeanWhatTheLanguageSays)
{
    const auto read = readPatternText(">dU1 6B.-X");
    ASSERT_TRUE(read.ok());
    const auto& s = read.steps.steps;
    EXPECT_EQ(s[0].kind, StepKind::down);
    EXPECT_TRUE(s[0].soft);
    // Soft and accent are separate marks, so a lower-case stroke after '>' carries both.
    EXPECT_TRUE(s[0].accent);
    EXPECT_EQ(s[1].kind, StepKind::up);
    EXPECT_FALSE(s[1].soft || s[1].accent);
    EXPECT_EQ(s[2].kind, StepKind::string);
    // The index is 6 minus the digit, so '1' gives 5 and '6' gives 0.
    EXPECT_EQ(s[2].string, 5); // 1 is the high E
    EXPECT_EQ(s[3].string, 0); // 6 is the low E
    EXPECT_EQ(s[4].kind, StepKind::bass);
    EXPECT_EQ(s[5].kind, StepKind::rest);
    EXPECT_EQ(s[6].kind, StepKind::stop);
    EXPECT_EQ(s[7].kind, StepKind::mute);
    // Cells past the end read the steps again.
    EXPECT_EQ(read.steps.at(8), s[0]);
    // Wraps before the start as well: -1 is the last of the 8 steps, where a plain -1 % 8 would
    // give -1.
    EXPECT_EQ(read.steps.at(-1), s[7]);
}

TEST(PatternText, RefusesBadTextWithOneMessage)
{
    // Positions count from 1. In ">>D" the first accent is the one at fault, since what follows it
    // is another accent and no stroke.
    const Bad cases[] = {
        {"D.DQ", "The pattern character 'Q' at position 4 is not a step"},
        {"D.7", "The pattern character '7' at position 3"},
        {"D\nU", "The pattern character U+000A at position 2"},
        {"D>.", "The accent '>' at position 2 must stand right before a stroke."},
        {"D>-", "The accent '>' at position 2"},
        {">>D", "The accent '>' at position 1"},
        {"DU>", "The accent '>' at position 3"},
        {"", "The pattern has no steps."},
        {" | |", "The pattern has no steps."},
        {juce::String::repeatedString("D", maxPatternSteps + 1), "The pattern has 193 steps; at most 192"},
        {juce::String::repeatedString(" ", maxPatternTextLength + 1), "The pattern is longer than 1024"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto read = readPatternText(c.text);
        EXPECT_TRUE(read.error.startsWith(c.error)) << read.error;
        EXPECT_EQ(read.steps.count, 0);
    }
}
