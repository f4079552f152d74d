/*
 * Checks the table of built-in rhythm patterns against the pattern reader, the bar and swing
 * limits and the name lookup, and then the number of grid cells in a bar. The first test walks the
 * whole table and takes its expected lengths from gridCellsPerBar. The last test pins that
 * function with fixed numbers.
 */
#include "rhythm/FactoryPatterns.h"
#include "rhythm/PatternText.h"
#include "rhythm/RhythmPattern.h"

#include <gtest/gtest.h>

#include <set>

using namespace rasmet;

TEST(FactoryPatterns, EveryPatternReadsAndFillsItsBars)
{
    std::set<juce::String> names;
    for (int i = 0; i < factoryPatternCount; ++i)
    {
        const auto& p = factoryPatterns[static_cast<size_t>(i)];
        SCOPED_TRACE(p.name);
        // Compared in lower case because the lookup ignores case: names differing only in case
        // would clash.
        EXPECT_TRUE(names.insert(juce::String(p.name).toLowerCase()).second) << "a name is used twice";
        const auto read = readPatternText(p.steps);
        ASSERT_TRUE(read.ok()) << read.error;
        // The steps must fill the bars exactly: two 4/4 bars of eighths need 8 * 2 = 16.
        EXPECT_EQ(read.steps.count, gridCellsPerBar(p.grid, p.meterNumerator, p.meterDenominator) * p.bars);
        EXPECT_GE(p.bars, minPatternBars);
        EXPECT_LE(p.bars, maxPatternBars);
        EXPECT_GE(p.swingPercent, 0.0f);
        EXPECT_LE(p.swingPercent, maxSwingPercent);
        EXPECT_EQ(findFactoryPattern(juce::String(p.name).toUpperCase()), i);
        EXPECT_EQ(factoryPatternRecord(i).steps, patternText(read.steps));
    }
}

TEST(FactoryPatterns, TheLibraryCoversTheStylesGuitaristsName)
{
    const auto styles = factoryPatternStyles();
    EXPECT_GE(factoryPatternCount, 48);
    EXPECT_GE(styles.size(), 12);
    for (const char* style : {"Pop", "Rock", "Folk", "Country", "Reggae", "Ska", "Funk", "Ballad",
                              "Travis picking", "Waltz", "6/8", "Shuffle", "Bossa nova", "Punk", "Arpeggio"})
        EXPECT_TRUE(styles.contains(style)) << style;
    // The default is the renderer's pattern of old.
    EXPECT_EQ(factoryPatternRecord(defaultFactoryPattern).steps, "D.DU.UDU");
    EXPECT_EQ(findFactoryPattern("no such pattern"), -1);
}

TEST(RhythmGrid, CellsPerBarFollowTheTimeSignature)
{
    EXPECT_EQ(gridCellsPerBar(RhythmGrid::eighth, 4, 4), 8);
    EXPECT_EQ(gridCellsPerBar(RhythmGrid::sixteenthTriplet, 4, 4), 24);
    EXPECT_EQ(gridCellsPerBar(RhythmGrid::eighth, 6, 8), 6);
    EXPECT_EQ(gridCellsPerBar(RhythmGrid::eighthTriplet, 3, 4), 9);
    EXPECT_EQ(gridCellsPerBar(RhythmGrid::quarter, 5, 8), 3); // the last cell is half a quarter
    // A quarter of one cell still counts as a whole one.
    EXPECT_EQ(gridCellsPerBar(RhythmGrid::quarter, 1, 16), 1);
}
