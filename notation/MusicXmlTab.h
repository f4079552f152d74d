#pragma once

#include "notation/TabScore.h"

namespace rasmet::notation
{

// The score as an uncompressed MusicXML 4.0 partwise document: one part per pass, each a guitar on
// a six-line TAB staff with its tuning and capo, chord symbols, tempo marks and the marks of how
// it was played. Message thread or any other: a pure function.
juce::String musicXmlTab(const TabScore& score);

} // namespace rasmet::notation
