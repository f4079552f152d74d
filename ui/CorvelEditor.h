#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace rasmet
{

class CorvelProcessor;

// The instrument's editor window at its 1320 x 850 design size.
class CorvelEditor : public juce::AudioProcessorEditor
{
public:
    explicit CorvelEditor(CorvelProcessor& processor);
    ~CorvelEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    static constexpr int designWidth = 1320;
    static constexpr int designHeight = 850;

private:
    juce::GenericAudioProcessorEditor parameterView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvelEditor)
};

} // namespace rasmet
