#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the instrument view places its sections, in design pixels of the 1320 x 850 view; each
// section lays out its own children in its own bounds. The editor scales the view as a whole.
namespace rasmet::layout
{
using Box = juce::Rectangle<int>;

inline constexpr int designWidth = 1320;
inline constexpr int designHeight = 850;

inline const Box header{0, 0, designWidth, 112};
inline const Box fretboard{24, 120, 1272, 288};
inline const Box strumRow{24, 427, 1272, 40};
// The three cards themselves; a card's section reaches one pixel beyond it for its outline.
inline const Box chordCard{24, 486, 390, 326};
inline const Box performanceCard{430, 486, 380, 326};
inline const Box effectsCard{826, 486, 470, 326};
inline const Box statusLine{24, 819, 1272, 27};
inline const Box takeControls{790, 817, 350, 29}; // over the status line, between its status and button

} // namespace rasmet::layout
