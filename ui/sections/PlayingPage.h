#pragma once

#include "ui/sections/PageDials.h"
#include "ui/sections/ViewSection.h"

#include <array>
#include <memory>

namespace rasmet
{

class EditorFacade;

// The performance card's "Playing" page: pick strength, strum time, humanize, palm damping, note
// release and tempo, with the let-ring and smooth-changes switches. Message thread only.
class PlayingPage : public ViewSection
{
public:
    explicit PlayingPage(EditorFacade& facade);

    void paint(juce::Graphics& g) override;

private:
    PageDials dials;
    juce::ToggleButton letRing{"Let ring"}, smoothChanges{"Smooth changes"};
    std::unique_ptr<juce::ButtonParameterAttachment> letRingAttachment, smoothAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlayingPage)
};

} // namespace rasmet
