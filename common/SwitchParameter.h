#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace halvern
{

// An on/off parameter whose normalised value is always exactly 0 or 1, so that hosts and the
// parameter state never see the in-between values that some hosts write into switches.
class SwitchParameter : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

    float getValue() const override { return get() ? 1.0f : 0.0f; }
};

} // namespace halvern
