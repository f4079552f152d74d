#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <memory>

namespace rasmet
{

class EditorFacade;
struct SampleSet;

// The "Noises" page: a pad for each recorded string gesture of the loaded guitar, lit whenever that
// gesture starts (from the pad, a MIDI key or anywhere else), with the gestures' level and MIDI switch.
// Message thread only; its own 24 Hz timer follows the guitar and the engine's gesture counters.
class GesturesPanel : public juce::Component, public juce::Timer
{
public:
    static constexpr int padCount = 14;

    // A gesture's play button: its name and MIDI key, lit by a flash that fades after each start.
    class Pad : public juce::Button
    {
    public:
        Pad();

        juce::String subtitle;
        float flash = 0.0f;

        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    };

    explicit GesturesPanel(EditorFacade& facade);
    ~GesturesPanel() override;

    // Rebuilds the pads when the guitar family or its loaded sample set changed.
    void update();

    void paint(juce::Graphics& g) override;
    void timerCallback() override;
    void parentHierarchyChanged() override;

    Pad& pad(int index) noexcept { return *pads[static_cast<size_t>(index)]; }
    juce::Slider& level() noexcept { return levelSlider; }
    juce::ToggleButton& midiKeys() noexcept { return keysToggle; }
    juce::Label& range() noexcept { return rangeLabel; }
    int visiblePadCount() const noexcept;

    // What the panel writes where the pads would be, one line each; empty while pads are shown.
    juce::StringArray availabilityLines() const;

private:
    int shownGestureCount() const noexcept;

    EditorFacade& facade;
    std::array<std::unique_ptr<Pad>, padCount> pads;
    juce::Slider levelSlider;
    juce::Label levelLabel;
    juce::ToggleButton keysToggle{"MIDI keys"};
    juce::Label rangeLabel;
    std::unique_ptr<juce::SliderParameterAttachment> levelAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> keysAttachment;
    int shownFamily = -1;
    int shownSlot = -1;
    const SampleSet* shownSet = nullptr;
    std::array<std::int64_t, padCount> lastSeen{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GesturesPanel)
};

} // namespace rasmet
