#pragma once

#include "common/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace rasmet
{

class EditorFacade;

// A rotary dial of the instrument view under its caption, attached to one parameter: values in the
// parameter's unit (whole milliseconds), typed values read with or without the unit, double-click
// or Alt-click back to the default. Built in place: the dial's box (x, y, width, height) in its
// parent holds the caption on top and the knob with its text box below; the component reaches
// 3 px beyond the box on either side, where the caption may run. Message thread only.
class ParameterDial : public juce::Component
{
public:
    static constexpr int captionOverhang = 3;

    ParameterDial(EditorFacade& facade, Param parameter, const juce::String& caption,
                  juce::Rectangle<int> box);

    juce::Slider& slider() noexcept { return knob; }
    juce::Label& caption() noexcept { return label; }

private:
    juce::Slider knob;
    juce::Label label;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParameterDial)
};

} // namespace rasmet
