#pragma once

#include "notation/TabScore.h"

namespace rasmet::notation
{

// The score as plain-text tablature, one block per pass: the six strings with the high E on top,
// columns per quarter note as fine as its onsets, bar lines (`||` before a new section), chord
// symbols over their own bars, tempo and time-signature changes, palm-mute and let-ring lines with
// their extents, a row of strum directions (D down, U up) above the strings; lines of at most
// `width` characters (longer only where one bar does not fit). A pure function.
juce::String textTab(const TabScore& score, int width = 80);

} // namespace rasmet::notation
