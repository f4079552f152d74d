#pragma once

#include "ui/CorvelLook.h"

namespace rasmet
{

// A caption painted by a section: left-aligned, vertically centred, never cut short with an
// ellipsis, in the design's typeface. Message thread only.
inline void paintCaption(juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box, float size,
                         bool bold, juce::Colour colour)
{
    g.setColour(colour);
    g.setFont(CorvelLook::uiFont(size, bold));
    g.drawText(text, box, juce::Justification::centredLeft, false);
}

} // namespace rasmet
