#pragma once

#include "rhythm/PatternRecord.h"
#include "ui/sections/MidiDragHandle.h"
#include "ui/sections/ParameterCombo.h"
#include "ui/sections/StepGrid.h"
#include "ui/sections/ViewSection.h"

#include <memory>
#include <vector>

namespace rasmet
{

class EditorFacade;

// The performance card's "Rhythm" page: the player's switch, the factory and user patterns by
// style, the step grid of the current pattern with the step playing lit, grid, length, swing,
// latch, chord-change timing, the editor's hold of the parameter chord ("Play"), chord recognition
// with its split key, saving the pattern, and the "MIDI" handle. Message thread only.
class RhythmPage : public ViewSection
{
public:
    explicit RhythmPage(EditorFacade& facade);

    void paint(juce::Graphics& g) override;
    void refresh() override;

    // Refills the pattern menu: the factory patterns by style, then the user's.
    void fillPatternMenu();
    StepGrid& stepGrid() noexcept { return steps; }
    MidiDragHandle& midiHandle() noexcept { return midi; }
    // Saves the current pattern as a user pattern (asks before replacing one); the dialog's way in.
    void saveNamed(const juce::String& name, const juce::String& style, bool overwrite);

private:
    // A pattern menu that lists the user's patterns as they are when it opens.
    struct PatternMenu : juce::ComboBox
    {
        std::function<void()> beforePopup;
        void showPopup() override
        {
            if (beforePopup)
                beforePopup();
            juce::ComboBox::showPopup();
        }
    };

    void choosePattern();
    void edit(const PatternSteps& edited);
    void openSaveDialog();
    void showPatternName(const PatternRecord& pattern);

    EditorFacade& facade;
    juce::ToggleButton player{"Player"}, latch{"Latch"}, play{"Play"}, recognition{"Chord recognition"};
    std::unique_ptr<juce::ButtonParameterAttachment> playerAttachment, latchAttachment, recognitionAttachment;
    PatternMenu patternMenu;
    juce::TextButton save{"Save..."};
    StepGrid steps;
    ParameterCombo grid, bars, change, split;
    juce::Slider swing;
    std::unique_ptr<juce::SliderParameterAttachment> swingAttachment;
    MidiDragHandle midi;

    std::vector<PatternRecord> userPatterns; // as the menu lists them
    PatternRecord shown;
    std::pair<int, int> shownMeter{4, 4};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RhythmPage)
};

} // namespace rasmet
