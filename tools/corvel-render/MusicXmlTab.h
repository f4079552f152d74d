#pragma once

#include "corvel-render/TabScore.h"

namespace rasmet::render
{

// The score as an uncompressed MusicXML 4.0 partwise document: one part per pass, each on a
// six-line TAB staff with the guitar's tuning and capo.
juce::String musicXmlTab(const TabScore& score);

} // namespace rasmet::render
