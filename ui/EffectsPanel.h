#pragma once

#include "common/EffectParameterTable.h"
#include "presets/EffectPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

namespace rasmet
{

class EditorFacade;

// The studio effects card: one section of the chain at a time, chosen by seven tabs, with the
// section's switch, its factory presets, its character and one dial per row of the effect table.
// The section shown lives in the processor's fxPage, so it survives reopening the editor; a timer
// follows fxPage when the host restores a state. Message thread only.
class EffectsPanel : public juce::Component, public juce::Timer
{
public:
    explicit EffectsPanel(EditorFacade& facade);
    ~EffectsPanel() override;

    // Shows section 0..6 (Tone .. Output); other numbers show the nearest one.
    void selectSection(int index);
    int currentSection() const noexcept { return section; }

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    static constexpr int width = 470;
    static constexpr int height = 326;
    static constexpr int refreshHz = 20;

private:
    struct Dial
    {
        explicit Dial(const EffectParameterRow& r) : row(r) {}
        const EffectParameterRow& row;
        juce::Slider slider;
        juce::Label caption;
        std::unique_ptr<juce::SliderParameterAttachment> attachment;
    };

    void addDial(const EffectParameterRow& row);
    void layOutDials();
    void showCharacterChoice();
    void fillPresetBox();
    void choosePreset();
    void updateDelayTimeDial();
    void forgetMovedPreset();

    EditorFacade& facade;
    int section = 0;
    std::array<juce::TextButton, effectSectionCount> tabs;
    std::vector<std::unique_ptr<Dial>> dials;
    juce::ComboBox presetBox;
    juce::ComboBox characterBox;
    juce::ToggleButton switchToggle;
    std::unique_ptr<juce::ButtonParameterAttachment> switchAttachment;
    std::unique_ptr<juce::ComboBoxParameterAttachment> characterAttachment;
    // Per section: the preset last chosen (presetIndex -1 when none) and the values right after it.
    std::array<EffectPresetSnapshot, effectSectionCount> chosenPresets;
    juce::Slider* delayTimeDial = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EffectsPanel)
};

} // namespace rasmet
