/*
 * Resolves the pattern text of the command line to a pattern record. Factory names are tried
 * first, and other text is read as steps; only steps have their length in bars worked out here,
 * while a factory pattern keeps its own.
 */
#include "corvel-render/PatternChoice.h"

#include "rhythm/FactoryPatterns.h"
#include "rhythm/PatternText.h"
#include "rhythm/RhythmPattern.h"

#include <algorithm>

namespace rasmet::render
{

PatternChoice choosePattern(const juce::String& text, std::optional<RhythmGrid> grid,
                            std::optional<float> swingPercent, int bars, int numerator, int denominator)
{
    PatternChoice choice;
    auto& pattern = choice.pattern;
    // Blank text is kept away from the factory branch whatever the lookup returns, so that empty
    // text reaches the default steps below.
    if (const int factory = findFactoryPattern(text); factory >= 0 && text.trim().isNotEmpty())
    {
        pattern = factoryPatternRecord(factory);
        pattern.grid = grid.value_or(pattern.grid);
        pattern.swingPercent = swingPercent.value_or(pattern.swingPercent);
        return choice;
    }

    const auto read = readPatternText(text.isEmpty() ? juce::String("D.DU.UDU") : text);
    if (!read.ok())
    {
        choice.error = read.error + " It is no factory pattern's name either (see --list-patterns).";
        return choice;
    }
    pattern.name = "Command line";
    pattern.grid = grid.value_or(RhythmGrid::eighth);
    pattern.swingPercent = swingPercent.value_or(0.0f);
    pattern.steps = patternText(read.steps);
    // Needs the grid set above, since the grid and the meter together decide how many steps fill a
    // bar.
    const int cellsPerBar = gridCellsPerBar(pattern.grid, numerator, denominator);
    // Division rounded up: 20 steps with 8 cells to a bar give (20 + 7) / 8 = 3 bars.
    const int needed = (read.steps.count + cellsPerBar - 1) / cellsPerBar;
    if (needed > maxPatternBars)
    {
        choice.error = "The pattern has " + juce::String(read.steps.count) + " steps, but four bars hold " +
                       juce::String(cellsPerBar * maxPatternBars) + ".";
        return choice;
    }
    // The larger of the wanted and needed bars counts: steps filling 1 bar with bars at 2 give a
    // 2-bar pattern. The clamp cannot cut steps off, as too many were refused above.
    pattern.bars = std::clamp(std::max(bars, needed), minPatternBars, maxPatternBars);
    return choice;
}

juce::String patternListing()
{
    juce::String text;
    for (int i = 0; i < factoryPatternCount; ++i)
    {
        const auto p = factoryPatternRecord(i);
        text << p.name.paddedRight(' ', 24) << "  " << p.style.paddedRight(' ', 15) << "  "
             << gridShortName(p.grid).paddedRight(' ', 5) << "  " << p.bars
             << (p.bars == 1 ? " bar " : " bars") << "  "
             << juce::String(juce::roundToInt(p.swingPercent)).paddedLeft(' ', 2) << " %  " << p.steps
             << "\n";
    }
    return text;
}

} // namespace rasmet::render
