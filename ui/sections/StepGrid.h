#pragma once

#include "rhythm/RhythmPattern.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace rasmet
{

// The current pattern as a grid of cells, one row per bar: each cell shows the step that plays
// there, an accent as a mark above it, and the cell the player played last lit. A click cycles the
// cell through the stroke kinds (a right click goes back), a shift-click accents it; the grid
// hands the edited steps, as many as it has cells, to onEdit. Message thread only.
class StepGrid : public juce::Component, public juce::SettableTooltipClient
{
public:
    StepGrid();

    // The steps the cells show (read cyclically) on the grid, bars of the time signature.
    void show(const PatternSteps& steps, RhythmGrid grid, int numerator, int denominator, int bars);
    // The pattern cell to light, -1 for none.
    void light(int cell);

    int cellCount() const noexcept { return cellsPerBar * bars; }
    int litCell() const noexcept { return lit; }
    juce::Rectangle<float> cellBounds(int cell) const;

    std::function<void(const PatternSteps&)> onEdit;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;

    // The stroke kinds a click runs through, in order: rest, D, U, d, u, X, P, B, A, 6 .. 1, stop.
    static PatternStep nextStep(const PatternStep& step, bool backwards) noexcept;

private:
    int cellAt(juce::Point<float> point) const;

    bool startsBeat(int cell) const noexcept;

    PatternSteps steps;
    RhythmGrid grid = RhythmGrid::eighth;
    int cellsPerBar = 8;
    int bars = 1;
    int lit = -1;
};

} // namespace rasmet
