#pragma once

#include "corvel-render/RenderScript.h"
#include "rhythm/PatternRecord.h"

#include <functional>
#include <optional>

namespace rasmet::render
{

// A chord as the chord entry field sets it: root and bass pitch classes (bass -1: any), quality index.
struct ChordChoice
{
    int root = 0;
    int quality = 0;
    int bass = -1;
    juce::String suffix; // the quality's suffix in the chord library ("m7", "" for major)
};

using ChordReader = std::function<std::optional<ChordChoice>(const juce::String& symbol)>;

// A typed chord chart played with a strum pattern.
struct ChartRequest
{
    juce::String chart; // "| C | G/B | Am7 | F |"; chords sharing a cell share its time evenly
    PatternRecord pattern;
    double tempo = 100.0;
    int barsPerChord = 1;
    int beatsPerBar = 4;
};

struct ChartScriptResult
{
    RenderScript script;
    juce::String error; // empty on success
};

// Turns the chart into what a user would do in the editor: choose the pattern, switch the rhythm
// player on, set root, quality, bass and voicing when the chord changes, and hold the player from
// the first step to the chart's end. The steps come from the player, on the render's grid.
ChartScriptResult buildChartScript(const ChartRequest& request, const ChordReader& readChord);

} // namespace rasmet::render
