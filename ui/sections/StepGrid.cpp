/*
 * Draws a pattern as rows of cells and turns clicks into edited copies of its steps. The owner
 * passes the pattern in through show() and the playing cell through light(); both repaint only on
 * a change. A click builds a new step list and hands it to onEdit without altering the grid's own
 * steps, so the owner must call show() again for the edit to appear.
 */
#include "ui/sections/StepGrid.h"

#include "rhythm/PatternText.h"
#include "ui/CorvelLook.h"

#include <array>
#include <cmath>

namespace rasmet
{
namespace
{
const juce::Colour cellFill{0xff2a3240};
const juce::Colour cellOutline{0xff3a495e};
constexpr float cellGap = 2.0f;

// The click order of the stroke kinds.
std::array<PatternStep, 16> strokeCycle()
{
    // One character for each of the 16 places in the array; a longer cycle needs both changed.
    // Reading them with the pattern parser keeps the click order in the same notation as the
    // patterns.
    std::array<PatternStep, 16> cycle{};
    const char* text = ".DUduXPBA654321-";
    const auto read = readPatternText(text);
    for (size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = read.steps.steps[i];
    return cycle;
}
} // namespace

StepGrid::StepGrid()
{
    setComponentID("rhythm-steps");
    setRepaintsOnMouseActivity(false);
}

void StepGrid::show(const PatternSteps& newSteps, RhythmGrid newGrid, int numerator, int denominator,
                    int newBars)
{
    // The upper limit keeps a grid of the greatest number of bars within maxPatternSteps, and the
    // lower one keeps cellBounds() from dividing by zero.
    const int newCellsPerBar =
        juce::jlimit(1, maxPatternSteps / maxPatternBars, gridCellsPerBar(newGrid, numerator, denominator));
    newBars = juce::jlimit(minPatternBars, maxPatternBars, newBars);
    if (newSteps == steps && newGrid == grid && newCellsPerBar == cellsPerBar && newBars == bars)
        return;
    steps = newSteps;
    grid = newGrid;
    cellsPerBar = newCellsPerBar;
    bars = newBars;
    repaint();
}

// A beat here is a quarter note counted from the start of the bar. With eighths, cell 3 lies at
// 1.5 quarters and is no beat, cell 4 lies at 2.0 and is one. The tolerance absorbs rounding in
// grids whose cells are not exact binary fractions.
bool StepGrid::startsBeat(int cell) const noexcept
{
    const double quarters = (cell % cellsPerBar) * gridCellQuarters(grid);
    return std::abs(quarters - std::round(quarters)) < 1.0e-6;
}

// Repaints just the cell going dark and the one lighting up, as this runs with playback. A cell
// past the end of the grid counts as none.
void StepGrid::light(int cell)
{
    if (cell >= cellCount())
        cell = -1;
    if (cell == lit)
        return;
    if (lit >= 0)
        repaint(cellBounds(lit).getSmallestIntegerContainer());
    lit = cell;
    if (lit >= 0)
        repaint(cellBounds(lit).getSmallestIntegerContainer());
}

// On a grid of 348 by 72 with two bars of 8 cells, each cell gets 43.5 by 36. Cell 9 is row 1,
// column 1, and after losing half the gap on each side it starts at 44.5, 37 and measures 41.5 by
// 34.
juce::Rectangle<float> StepGrid::cellBounds(int cell) const
{
    const float width = static_cast<float>(getWidth()) / static_cast<float>(cellsPerBar);
    const float height = static_cast<float>(getHeight()) / static_cast<float>(bars);
    const int row = cell / cellsPerBar;
    const int column = cell % cellsPerBar;
    return juce::Rectangle<float>(column * width, row * height, width, height).reduced(cellGap * 0.5f);
}

// Gaps belong to the cell beside them, so a click between two cells still lands. At width 348 with
// 8 cells, x = 100 gives 2.3 and so column 2. The limits guard against rounding at the far edges.
int StepGrid::cellAt(juce::Point<float> point) const
{
    if (getWidth() <= 0 || getHeight() <= 0 || !getLocalBounds().toFloat().contains(point))
        return -1;
    const int column = juce::jlimit(0, cellsPerBar - 1, static_cast<int>(point.x * cellsPerBar / getWidth()));
    const int row = juce::jlimit(0, bars - 1, static_cast<int>(point.y * bars / getHeight()));
    return row * cellsPerBar + column;
}

void StepGrid::paint(juce::Graphics& g)
{
    const float fontHeight = juce::jlimit(9.0f, 15.0f, cellBounds(0).getHeight() * 0.6f);
    for (int cell = 0; cell < cellCount(); ++cell)
    {
        const auto box = cellBounds(cell);
        // An empty pattern has no step to read, so its cells are drawn with a default step.
        const auto& step = steps.count > 0 ? steps.at(cell) : PatternStep{};
        const bool isLit = cell == lit;
        // The first cell of each beat stands out a little, so the grid reads in beats.
        g.setColour(isLit ? palette::accent : cellFill.brighter(startsBeat(cell) ? 0.25f : 0.0f));
        g.fillRoundedRectangle(box, 3.0f);
        g.setColour(cellOutline);
        g.drawRoundedRectangle(box, 3.0f, 1.0f);
        if (step.kind == StepKind::rest)
            continue;
        g.setColour(isLit ? palette::background : (step.soft ? palette::muted : palette::ink));
        g.setFont(CorvelLook::uiFont(fontHeight, !step.soft));
        g.drawText(juce::String::charToString(stepCharacter(step)), box, juce::Justification::centred, false);
        if (step.accent)
        {
            g.setColour(isLit ? palette::background : palette::brass);
            g.fillRect(box.getX() + 3.0f, box.getY() + 2.0f, box.getWidth() - 6.0f, 2.0f);
        }
    }
}

// Finds the step in the cycle without its accent, since the cycle holds plain steps. A step not
// found there is treated as the first entry, the rest.
PatternStep StepGrid::nextStep(const PatternStep& step, bool backwards) noexcept
{
    static const auto cycle = strokeCycle();
    int at = 0;
    for (int i = 0; i < static_cast<int>(cycle.size()); ++i)
    {
        auto plain = step;
        plain.accent = false;
        if (cycle[static_cast<size_t>(i)] == plain)
            at = i;
    }
    const int n = static_cast<int>(cycle.size());
    // Going back adds n - 1 rather than subtracting 1, so the index never turns negative: from 0
    // it gives 15, the stop.
    auto next = cycle[static_cast<size_t>((at + (backwards ? n - 1 : 1)) % n)];
    // The accent travels along while the new step sounds and is dropped on one that does not.
    next.accent = step.accent && next.sounds();
    return next;
}

void StepGrid::mouseDown(const juce::MouseEvent& event)
{
    const int cell = cellAt(event.position);
    if (cell < 0 || steps.count == 0)
        return;
    // The edited pattern has a step for every cell, the ones past the text read from its start.
    PatternSteps edited;
    // Writing out each cell first makes a click change one place only. With 4 steps repeated over
    // 8 cells, editing cell 5 in the short text would have changed cell 1 as well.
    edited.count = juce::jmin(cellCount(), maxPatternSteps);
    for (int i = 0; i < edited.count; ++i)
        edited.steps[static_cast<size_t>(i)] = steps.at(i);
    auto& step = edited.steps[static_cast<size_t>(cell)];
    // Shift is tested before the right button, so a shifted right click sets the accent too. A
    // step that makes no sound cannot take one.
    if (event.mods.isShiftDown())
        step.accent = !step.accent && step.sounds();
    else
        step = nextStep(step, event.mods.isPopupMenu());
    if (onEdit)
        onEdit(edited);
}

} // namespace rasmet
