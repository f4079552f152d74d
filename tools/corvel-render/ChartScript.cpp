#include "corvel-render/ChartScript.h"

#include <cmath>

namespace rasmet::render
{
namespace
{
struct Cell
{
    std::vector<ChordChoice> chords;
    juce::StringArray symbols;
};

juce::String readPattern(const juce::String& text, juce::String& steps)
{
    for (auto c : text.removeCharacters(" \t|"))
    {
        const auto upper = juce::CharacterFunctions::toUpperCase(c);
        if (upper != 'D' && upper != 'U' && upper != 'P' && upper != '.')
            return "The pattern step '" + juce::String::charToString(c) + "' is not D, U, P or '.'.";
        steps += juce::String::charToString(upper);
    }
    return steps.isEmpty() ? "The pattern has no steps." : juce::String();
}

juce::String readCells(const juce::String& chart, const ChordReader& readChord, std::vector<Cell>& cells)
{
    juce::StringArray parts;
    parts.addTokens(chart, "|", "");
    for (const auto& part : parts)
    {
        juce::StringArray symbols;
        symbols.addTokens(part, " \t\r\n", "");
        symbols.removeEmptyStrings();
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

EditorEvent strokeEvent(juce::juce_wchar step)
{
    EditorEvent event;
    event.kind = step == 'D'   ? EditorEvent::StrumDown
                 : step == 'U' ? EditorEvent::StrumUp
                               : EditorEvent::PickChord;
    event.velocity = 0.8f; // what the editor's stroke buttons send
    return event;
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
} // namespace

ChartScriptResult buildChartScript(const ChartRequest& request, const ChordReader& readChord)
{
    ChartScriptResult result;
    juce::String steps;
    if (result.error = readPattern(request.pattern, steps); result.error.isNotEmpty())
        return result;

    const int stepsPerBar = static_cast<int>(std::lround(request.beatsPerBar / request.stepBeats));
    if (steps.length() > stepsPerBar)
    {
        result.error = "The pattern has " + juce::String(steps.length()) + " steps, but a bar holds " +
                       juce::String(stepsPerBar) + ".";
        return result;
    }

    std::vector<Cell> cells;
    if (result.error = readCells(request.chart, readChord, cells); result.error.isNotEmpty())
        return result;

    auto& script = result.script;
    const double secondsPerStep = request.stepBeats * 60.0 / request.tempo;
    const int stepsPerCell = stepsPerBar * request.barsPerChord;
    for (size_t c = 0; c < cells.size(); ++c)
    {
        const auto& chords = cells[c].chords;
        const int cellStart = static_cast<int>(c) * stepsPerCell;
        size_t next = 0;
        for (int s = 0; s < stepsPerCell; ++s)
        {
            const double seconds = (cellStart + s) * secondsPerStep;
            // Chord k of m takes over at step floor(k * steps / m) of its cell.
            while (next < chords.size() &&
                   static_cast<int>(next) * stepsPerCell / static_cast<int>(chords.size()) <= s)
            {
                const auto& chord = chords[next];
                script.chords.push_back({(cellStart + s) * request.stepBeats,
                                         cells[c].symbols[static_cast<int>(next)], chord.root, chord.quality,
                                         chord.bass, chord.suffix});
                ++next;
                addParameter(script, seconds, "root", chord.root);
                addParameter(script, seconds, "quality", chord.quality);
                addParameter(script, seconds, "bass", chord.bass + 1);
                addParameter(script, seconds, "voicing", 0);
            }
            const auto step = steps[s % steps.length()];
            if (step == '.')
                continue;
            TimedControl control;
            control.seconds = seconds;
            control.kind = TimedControl::Kind::Editor;
            control.event = strokeEvent(step);
            script.controls.push_back(control);
        }
    }

    script.tempo = {TempoPoint{0.0, 0.0, request.tempo}};
    script.beatsPerBar = request.beatsPerBar;
    script.meters = {MeterPoint{0.0, request.beatsPerBar, 4}};
    script.stepBeats = request.stepBeats;
    script.lengthSeconds = static_cast<double>(cells.size()) * stepsPerCell * secondsPerStep;
    return result;
}

} // namespace rasmet::render
