#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rasmet
{

// A part of the instrument view (header, strum row, a card, a page) that lays out its children in
// its own bounds and paints its own background. The view calls refresh() on every section at each
// tick of its one 24 Hz timer: a section compares what it shows with the processor's live state and
// updates or repaints only what changed. A section takes no clicks itself, only its children do.
//
// Message thread only.
class ViewSection : public juce::Component
{
public:
    ViewSection() { setInterceptsMouseClicks(false, true); }

    virtual void refresh() {}
};

} // namespace rasmet
