#pragma once

#include "corvel-render/TabScore.h"

namespace rasmet::render
{

// The score as plain-text tablature, one block per pass: the six strings with the high E on top,
// one column per step, bar lines, chord symbols above their bars, lines of at most `width`
// characters (longer only where one chord symbol does not fit).
juce::String textTab(const TabScore& score, int width = 80);

} // namespace rasmet::render
