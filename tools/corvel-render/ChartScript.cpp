/*
 * Turns a typed chord chart into a list of timed controls for the renderer. The chart is first
 * read into cells, and an unreadable chord ends the work before anything is scripted. Each chord
 * then becomes a chord entry and parameter changes on the step grid, block marks and the player's
 * hold are added, and a final sort puts the controls in time order.
 */
#include "corvel-render/ChartScript.h"

#include "rhythm/PatternText.h"
#include "rhythm/RhythmPattern.h"

#include <algorithm>

#include <cmath>

namespace rasmet::render
{
namespace
{
// One stretch between bar lines. The two lists run in parallel: symbols[i] is the text that
// chords[i] was read from.
struct Cell
{
    std::vector<ChordChoice> chords;
    juce::StringArray symbols;
};

juce::String readCells(const juce::String& chart, const ChordReader& readChord, std::vector<Cell>& cells)
{
    juce::StringArray parts;
    parts.addTokens(chart, "|", "");
    for (const auto& part : parts)
    {
        juce::StringArray symbols;
        symbols.addTokens(part, " \t\r\n", "");
        symbols.removeEmptyStrings();
        // Blank parts are dropped, so the outer bars of "| C | F |" add no cells, and "C || F"
        // gives two cells, not three.
        if (symbols.isEmpty())
            continue;
        Cell cell;
        for (const auto& symbol : symbols)
        {
            const auto chord = readChord(symbol);
            if (!chord)
                return "The chart chord '" + symbol +
                       "' is not a chord symbol (try C, Am7, Bbmaj9, F#m11 or D/F#).";
            cell.chords.push_back(*chord);
            cell.symbols.add(symbol);
        }
        cells.push_back(std::move(cell));
    }
    return cells.empty() ? "The chart has no chords." : juce::String();
}

void addParameter(RenderScript& script, double seconds, const char* id, int value)
{
    TimedControl control;
    control.seconds = seconds;
    control.kind = TimedControl::Kind::Parameter;
    control.parameterId = id;
    control.value = static_cast<float>(value);
    script.controls.push_back(control);
}

// Blocks start at every step that plays, as they did when the chart pressed the stroke buttons: the
// effects work a block at a time, and where blocks begin shows in the last bits of their output.
void markSteps(RenderScript& script, const PatternRecord& pattern, int stepsPerBar, int steps,
               double secondsPerStep)
{
    // The pattern text must hold a step for every cell of its bars, because the loop looks steps
    // up by bar and cell. With 16 steps per bar and a two-bar pattern, step 35 is cell 3 of bar 2,
    // which wraps to bar 0, so entry 3 is read.
    const auto read = readPatternText(pattern.steps).steps;
    const double swing = std::clamp(pattern.swingPercent, 0.0f, maxSwingPercent) / 100.0;
    for (int i = 0; i < steps; ++i)
    {
        const int cell = i % stepsPerBar;
        const int bar = (i / stepsPerBar) % std::max(pattern.bars, 1);
        if (read.at(bar * stepsPerBar + cell).kind == StepKind::rest)
            continue;
        TimedControl mark;
        // Odd cells come late by the swing's share of a step: at 20 percent, step 3 falls at 3.2
        // steps. Parity is counted from the start of the bar, so a bar with an odd number of steps
        // begins unswung again.
        mark.seconds = (i + (cell % 2 == 1 ? swing : 0.0)) * secondsPerStep;
        mark.kind = TimedControl::Kind::Mark;
        script.controls.push_back(mark);
    }
}

void addHold(RenderScript& script, double seconds, bool hold)
{
    TimedControl control;
    control.seconds = seconds;
    control.kind = TimedControl::Kind::RhythmHold;
    control.value = hold ? 1.0f : 0.0f;
    control.lengthens = hold;
    script.controls.push_back(control);
}
} // namespace

ChartScriptResult buildChartScript(const ChartRequest& request, const ChordReader& readChord)
{
    ChartScriptResult result;
    std::vector<Cell> cells;
    if (result.error = readCells(request.chart, readChord, cells); result.error.isNotEmpty())
        return result;

    auto& script = result.script;
    const double stepBeats = gridCellQuarters(request.pattern.grid);
    const int stepsPerBar = gridCellsPerBar(request.pattern.grid, request.beatsPerBar, 4);
    // A step of 0.25 quarters at tempo 120 lasts 0.25 * 60 / 120 = 0.125 seconds. The tempo must
    // be above zero; it is not checked here.
    const double secondsPerStep = stepBeats * 60.0 / request.tempo;
    const int stepsPerCell = stepsPerBar * request.barsPerChord;

    TimedControl pattern;
    pattern.kind = TimedControl::Kind::Pattern;
    pattern.pattern = request.pattern;
    script.controls.push_back(pattern);
    addParameter(script, 0.0, "rhythm", 1);
    for (size_t c = 0; c < cells.size(); ++c)
    {
        const auto& chords = cells[c].chords;
        const int cellStart = static_cast<int>(c) * stepsPerCell;
        for (size_t next = 0; next < chords.size(); ++next)
        {
            // Chord k of m takes over at step floor(k * steps / m) of its cell.
            const int step = static_cast<int>(next) * stepsPerCell / static_cast<int>(chords.size());
            // Three chords in 16 steps start at steps 0, 5 and 10. With more chords than steps
            // some share a start: five chords in 4 steps give 0, 0, 1, 2 and 3, and the later
            // chord's parameters follow the earlier one's.
            const double seconds = (cellStart + step) * secondsPerStep;
            const auto& chord = chords[next];
            script.chords.push_back({(cellStart + step) * stepBeats, cells[c].symbols[static_cast<int>(next)],
                                     chord.root, chord.quality, chord.bass, chord.suffix});
            addParameter(script, seconds, "root", chord.root);
            addParameter(script, seconds, "quality", chord.quality);
            // The parameter counts from 0 for any bass, so -1 becomes 0 and pitch class 7 becomes
            // 8.
            addParameter(script, seconds, "bass", chord.bass + 1);
            addParameter(script, seconds, "voicing", 0);
        }
    }
    markSteps(script, request.pattern, stepsPerBar, static_cast<int>(cells.size()) * stepsPerCell,
              secondsPerStep);
    // The player plays the parameter chord from the first step to the end of the chart.
    script.lengthSeconds = static_cast<double>(cells.size()) * stepsPerCell * secondsPerStep;
    // Let go at the end, where the tail's first block begins: the step there stops the player.
    addHold(script, 0.0, true);
    addHold(script, script.lengthSeconds, false);
    // Controls were added by kind, not by time. The sort must be stable: at time 0 the rhythm
    // switch and the first chord were added before the hold, and they have to stay ahead of it so
    // that the player starts with them in place.
    std::stable_sort(script.controls.begin(), script.controls.end(),
                     [](const TimedControl& a, const TimedControl& b) { return a.seconds < b.seconds; });

    script.tempo = {TempoPoint{0.0, 0.0, request.tempo}};
    script.beatsPerBar = request.beatsPerBar;
    script.meters = {MeterPoint{0.0, request.beatsPerBar, 4}};
    script.stepBeats = stepBeats;
    return result;
}

} // namespace rasmet::render
