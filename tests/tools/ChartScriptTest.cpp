#include "corvel-render/ChartScript.h"
#include "corvel-render/PatternChoice.h"
#include "rhythm/FactoryPatterns.h"

#include <gtest/gtest.h>

namespace rasmet::render
{
namespace
{
// Chords named by a root letter and an optional "m": enough to follow the chart logic.
std::optional<ChordChoice> letterChords(const juce::String& symbol)
{
    const auto roots = juce::String("C.D.EF.G.A.B");
    const int root = roots.indexOfChar(symbol[0]);
    if (root < 0 || symbol[0] == '.' || symbol.length() > 2 || (symbol.length() == 2 && symbol[1] != 'm'))
        return std::nullopt;
    return ChordChoice{root, symbol.length() == 2 ? 1 : 0, -1, {}};
}

std::vector<double> timesOf(const RenderScript& script, TimedControl::Kind kind)
{
    std::vector<double> result;
    for (const auto& control : script.controls)
        if (control.kind == kind)
            result.push_back(control.seconds);
    return result;
}

// (time, root) of every chord change.
std::vector<std::pair<double, int>> chordChanges(const RenderScript& script)
{
    std::vector<std::pair<double, int>> result;
    for (const auto& control : script.controls)
        if (control.kind == TimedControl::Kind::Parameter && control.parameterId == "root")
            result.emplace_back(control.seconds, static_cast<int>(control.value));
    return result;
}

PatternRecord steps(const char* text, RhythmGrid grid = RhythmGrid::eighth, int bars = 1)
{
    auto chosen = choosePattern(text, grid, {}, bars, 4, 4);
    EXPECT_TRUE(chosen.error.isEmpty()) << chosen.error;
    return chosen.pattern;
}
} // namespace

TEST(ChartScript, ChoosesThePatternHoldsThePlayerAndSetsEachChordOnItsStep)
{
    ChartRequest request{"| C | Am |", steps("D.DU.UDU"), 120.0, 1, 4};
    const auto result = buildChartScript(request, letterChords);
    ASSERT_TRUE(result.error.isEmpty()) << result.error;

    const auto& script = result.script;
    EXPECT_DOUBLE_EQ(script.lengthSeconds, 4.0); // two bars of 4/4 at 120 BPM
    EXPECT_DOUBLE_EQ(script.stepBeats, 0.5);
    ASSERT_EQ(script.tempo.size(), 1u);
    EXPECT_DOUBLE_EQ(script.tempo[0].bpm, 120.0);

    // First the pattern and the player, then the chord, then the hold: all at the start.
    const auto& first = script.controls;
    ASSERT_GE(first.size(), 8u);
    EXPECT_EQ(first[0].kind, TimedControl::Kind::Pattern);
    EXPECT_EQ(first[0].pattern.steps, "D.DU.UDU");
    EXPECT_EQ(first[1].parameterId, "rhythm");
    EXPECT_EQ(first[1].value, 1.0f);
    const std::vector<std::pair<juce::String, float>> chord{
        {"root", 0}, {"quality", 0}, {"bass", 0}, {"voicing", 0}};
    for (size_t i = 0; i < chord.size(); ++i)
    {
        EXPECT_EQ(first[2 + i].parameterId, chord[i].first);
        EXPECT_EQ(first[2 + i].value, chord[i].second);
    }
    EXPECT_EQ(chordChanges(script), (std::vector<std::pair<double, int>>{{0.0, 0}, {2.0, 9}}));

    // The player plays from the first step to the end; it stops on the step at the end without
    // making the music a frame longer.
    const auto holds = timesOf(script, TimedControl::Kind::RhythmHold);
    ASSERT_EQ(holds.size(), 2u);
    EXPECT_DOUBLE_EQ(holds[1], 4.0);
    EXPECT_FALSE(script.controls.back().lengthens);

    // Blocks begin on the steps that play, as when the chart pressed the stroke buttons.
    const std::vector<double> firstBar{0.0, 0.5, 0.75, 1.25, 1.5, 1.75};
    const auto marks = timesOf(script, TimedControl::Kind::Mark);
    ASSERT_EQ(marks.size(), 12u);
    for (size_t i = 0; i < firstBar.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(marks[i], firstBar[i]);
        EXPECT_DOUBLE_EQ(marks[i + 6], firstBar[i] + 2.0);
    }
}

TEST(ChartScript, CellsSharedByChordsStretchedByBarsPerChordAndPatternsOfTheirOwnLength)
{
    // Two bars per cell, 1/4 steps: a cell holds 8 steps; "C G" splits it at step 4. The steps
    // run on across the cell's two bars: a two-bar pattern of "DP" repeated.
    ChartRequest request{"| C G | F |", steps("DP", RhythmGrid::quarter, 2), 60.0, 2, 4};
    ASSERT_EQ(request.pattern.bars, 2);
    const auto result = buildChartScript(request, letterChords);
    ASSERT_TRUE(result.error.isEmpty()) << result.error;
    EXPECT_DOUBLE_EQ(result.script.lengthSeconds, 16.0);
    EXPECT_EQ(chordChanges(result.script),
              (std::vector<std::pair<double, int>>{{0.0, 0}, {4.0, 7}, {8.0, 5}}));
    EXPECT_EQ(timesOf(result.script, TimedControl::Kind::Mark).size(), 16u);

    // A factory pattern keeps its own grid and swing; the swung steps' blocks move with them.
    auto shuffle = choosePattern("shuffle strum", {}, {}, 1, 4, 4);
    ASSERT_TRUE(shuffle.error.isEmpty());
    const auto swung = buildChartScript({"| C |", shuffle.pattern, 60.0, 1, 4}, letterChords);
    const auto marks = timesOf(swung.script, TimedControl::Kind::Mark);
    ASSERT_EQ(marks.size(), 8u);
    EXPECT_NEAR(marks[1], 0.5 + 0.33 * 0.5, 1e-9);
}

TEST(ChartScript, BadChartsNameTheProblem)
{
    for (const auto& [chart, message] :
         {std::pair{"| C | Xq7 |", "The chart chord 'Xq7' is not a chord symbol"},
          std::pair{"| | |", "The chart has no chords."}})
    {
        const auto result = buildChartScript({chart, steps("D"), 100.0, 1, 4}, letterChords);
        EXPECT_TRUE(result.error.startsWith(message)) << chart << ": " << result.error;
    }
}

TEST(PatternChoice, NamesStepsAndTheirLength)
{
    // A factory pattern by name, letter case aside, with the grid or swing given on top.
    const auto named = choosePattern("COUNTRY BOOM-CHICK", {}, 20.0f, 1, 4, 4);
    ASSERT_TRUE(named.error.isEmpty());
    EXPECT_EQ(named.pattern.name, "Country boom-chick");
    EXPECT_EQ(named.pattern.steps, "B.D.A.D.");
    EXPECT_EQ(named.pattern.swingPercent, 20.0f);

    // Steps: the grid given (1/8 else), as many bars as they fill and at least the chart's.
    struct Case
    {
        const char* text;
        std::optional<RhythmGrid> grid;
        int bars;
        int numerator;
        int expectedBars;
        const char* error;
    };
    const Case cases[] = {
        {"", {}, 1, 4, 1, nullptr}, // the renderer's own D.DU.UDU
        {"D.DU.UDU D.DU.UDU", {}, 1, 4, 2, nullptr},
        {"DUD", {}, 3, 4, 3, nullptr},
        {"DUD", {}, 64, 4, 4, nullptr},
        {"DDDDDDDDDDDDD", RhythmGrid::sixteenth, 1, 3, 2, nullptr}, // 12 sixteenths in 3/4
        {"DDDDDDDDDDDDDDDDDDDDDDDDD", RhythmGrid::quarter, 1, 6, 0,
         "The pattern has 25 steps, but four bars hold 24."},
        {"D?", {}, 1, 4, 0, "The pattern character '?' at position 2"},
    };
    for (const auto& c : cases)
    {
        const auto chosen = choosePattern(c.text, c.grid, {}, c.bars, c.numerator, 4);
        SCOPED_TRACE(c.text);
        if (c.error != nullptr)
        {
            EXPECT_TRUE(chosen.error.startsWith(c.error)) << chosen.error;
            continue;
        }
        ASSERT_TRUE(chosen.error.isEmpty()) << chosen.error;
        EXPECT_EQ(chosen.pattern.bars, c.expectedBars);
        EXPECT_EQ(chosen.pattern.grid, c.grid.value_or(RhythmGrid::eighth));
    }
    // One line per factory pattern, each with its steps.
    const auto listing = patternListing();
    EXPECT_EQ(juce::StringArray::fromLines(listing.trimEnd()).size(), factoryPatternCount);
    EXPECT_TRUE(listing.contains("Reggae one drop")) << listing;
    EXPECT_TRUE(listing.contains("1/16   1 bar    0 %  ....D-......D-.."));
}

} // namespace rasmet::render
