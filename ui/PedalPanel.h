#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace rasmet
{

class EditorFacade;

// The "Distortion" page: the pedal's circuit model, switch, presets and knobs. Captions, tooltips and
// colours follow the chosen model; the preset box names the preset the knobs still match. Message
// thread only; its own 24 Hz timer follows the model and the preset.
class PedalPanel : public juce::Component, public juce::Timer
{
public:
    explicit PedalPanel(EditorFacade& facade);
    ~PedalPanel() override;

    // Rebuilds the model's captions when the model changed, then recognises the preset.
    void update();

    void paint(juce::Graphics& g) override;
    void timerCallback() override;
    void parentHierarchyChanged() override;

    static constexpr const char* customPresetText = "Custom / choose a pedal preset";

    // The knobs in the order drive, tone, level.
    enum Knob
    {
        drive,
        tone,
        level,
        knobCount
    };

    juce::ComboBox& modelChoice() noexcept { return modelBox; }
    juce::ComboBox& presetChoice() noexcept { return presetBox; }
    juce::ToggleButton& enabledSwitch() noexcept { return enabledToggle; }
    juce::Slider& knob(Knob k) noexcept { return dials[static_cast<size_t>(k)].slider; }
    juce::Label& knobCaption(Knob k) noexcept { return dials[static_cast<size_t>(k)].caption; }
    juce::Slider& mix() noexcept { return mixSlider; }
    juce::String subtitleText() const;

private:
    struct Dial
    {
        juce::Slider slider;
        juce::Label caption;
        std::unique_ptr<juce::SliderParameterAttachment> attachment;
    };

    int currentModel() const;

    EditorFacade& facade;
    juce::ComboBox modelBox, presetBox;
    juce::ToggleButton enabledToggle{"Enabled"};
    std::array<Dial, knobCount> dials;
    juce::Slider mixSlider;
    juce::Label mixLabel;
    std::unique_ptr<juce::ComboBoxParameterAttachment> modelAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> enabledAttachment;
    std::unique_ptr<juce::SliderParameterAttachment> mixAttachment;
    int shownModel = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PedalPanel)
};

} // namespace rasmet
