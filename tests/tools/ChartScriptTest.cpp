#include "corvel-render/ChartScript.h"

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

struct Stroke
{
    double seconds;
    int kind;
};

std::vector<Stroke> strokes(const RenderScript& script)
{
    std::vector<Stroke> result;
    for (const auto& control : script.controls)
        if (control.kind == TimedControl::Kind::Editor)
            result.push_back({control.seconds, control.event.kind});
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
} // namespace

TEST(ChartScript, PatternStepsAtTheTempoAndChordSetBeforeItsFirstStroke)
{
    ChartRequest request{"| C | Am |", "D.DU.UDU", 0.5, 120.0, 1, 4};
    const auto result = buildChartScript(request, letterChords);
    ASSERT_TRUE(result.error.isEmpty()) << result.error;

    const auto& script = result.script;
    EXPECT_DOUBLE_EQ(script.lengthSeconds, 4.0); // two bars of 4/4 at 120 BPM
    ASSERT_EQ(script.tempo.size(), 1u);
    EXPECT_DOUBLE_EQ(script.tempo[0].bpm, 120.0);

    const auto played = strokes(script);
    ASSERT_EQ(played.size(), 12u);
    const std::vector<Stroke> firstBar{{0.0, EditorEvent::StrumDown}, {0.5, EditorEvent::StrumDown},
                                       {0.75, EditorEvent::StrumUp},  {1.25, EditorEvent::StrumUp},
                                       {1.5, EditorEvent::StrumDown}, {1.75, EditorEvent::StrumUp}};
    for (size_t i = 0; i < firstBar.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(played[i].seconds, firstBar[i].seconds) << i;
        EXPECT_EQ(played[i].kind, firstBar[i].kind) << i;
        EXPECT_DOUBLE_EQ(played[i + 6].seconds, firstBar[i].seconds + 2.0) << i;
    }

    // Am: root, quality, bass "any" and the first voicing, all before the stroke of its bar.
    const auto& controls = script.controls;
    auto at = std::find_if(controls.begin(), controls.end(),
                           [](const TimedControl& c) {
                               return c.kind == TimedControl::Kind::Parameter && c.parameterId == "root" &&
                                      c.value == 9.0f;
                           });
    ASSERT_NE(at, controls.end());
    const std::vector<std::pair<juce::String, float>> expected{
        {"root", 9}, {"quality", 1}, {"bass", 0}, {"voicing", 0}};
    for (const auto& [id, value] : expected)
    {
        ASSERT_NE(at, controls.end());
        EXPECT_EQ(at->parameterId, id);
        EXPECT_EQ(at->value, value);
        EXPECT_DOUBLE_EQ(at->seconds, 2.0);
        ++at;
    }
    EXPECT_EQ(at->kind, TimedControl::Kind::Editor);
}

TEST(ChartScript, CellsSharedByChordsStretchedByBarsPerChordAndShortPatternsRepeat)
{
    // Two bars per cell, 1/4 steps: a cell holds 8 steps; "C G" splits it at step 4.
    ChartRequest request{"| C G | F |", "dp", 1.0, 60.0, 2, 4};
    const auto result = buildChartScript(request, letterChords);
    ASSERT_TRUE(result.error.isEmpty()) << result.error;
    EXPECT_DOUBLE_EQ(result.script.lengthSeconds, 16.0);

    const auto changes = chordChanges(result.script);
    const std::vector<std::pair<double, int>> expected{{0.0, 0}, {4.0, 7}, {8.0, 5}};
    EXPECT_EQ(changes, expected);

    const auto played = strokes(result.script);
    ASSERT_EQ(played.size(), 16u);
    for (size_t i = 0; i < played.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(played[i].seconds, static_cast<double>(i));
        EXPECT_EQ(played[i].kind, i % 2 == 0 ? EditorEvent::StrumDown : EditorEvent::PickChord);
    }
}

TEST(ChartScript, BadChartsAndPatternsNameTheProblem)
{
    struct Case
    {
        const char* chart;
        const char* pattern;
        double stepBeats;
        const char* message;
    };
    const Case cases[] = {
        {"| C | Xq7 |", "D", 0.5, "The chart chord 'Xq7' is not a chord symbol"},
        {"| | |", "D", 0.5, "The chart has no chords."},
        {"| C |", "D.DX", 0.5, "The pattern step 'X' is not D, U, P or '.'."},
        {"| C |", "  ", 0.5, "The pattern has no steps."},
        {"| C |", "D.D.D", 1.0, "The pattern has 5 steps, but a bar holds 4."},
    };
    for (const auto& c : cases)
    {
        const auto result = buildChartScript({c.chart, c.pattern, c.stepBeats, 100.0, 1, 4}, letterChords);
        EXPECT_TRUE(result.error.startsWith(c.message))
            << c.chart << " " << c.pattern << ": " << result.error;
    }
}

} // namespace rasmet::render
