#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace rasmet
{

class CorvelProcessor;

// The instrument's editor window at its 1320 x 850 design size: a play bar (the stroke buttons and
// the sample library's status) above every parameter of the instrument.
class CorvelEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit CorvelEditor(CorvelProcessor& processor);
    ~CorvelEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    static constexpr int designWidth = 1320;
    static constexpr int designHeight = 850;

private:
    void timerCallback() override;
    void addStrokeButton(juce::TextButton& button, const juce::String& componentId, int kind);

    CorvelProcessor& corvel;
    juce::TextButton strumDown{"Strum down"}, strumUp{"Strum up"}, pickChord{"Pick chord"}, stop{"Stop"};
    juce::Label status;
    juce::GenericAudioProcessorEditor parameterView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvelEditor)
};

} // namespace rasmet
