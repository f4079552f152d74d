#pragma once

#include "common/GuitarStrings.h"
#include "ui/sections/ParameterCombo.h"
#include "ui/sections/ViewSection.h"

#include <array>
#include <functional>

namespace rasmet
{

class EditorFacade;

// The performance card's "Tuning" page: the tuning presets, "Save tuning...", one note combo per
// string and the capo. Its refresh names the preset of the current open notes whenever they change.
// Message thread only; the save dialog is asynchronous and does nothing once the page is gone.
class TuningPage : public ViewSection
{
public:
    explicit TuningPage(EditorFacade& facade);

    void refresh() override;
    void fillTuningPresets();
    void saveTuning();

    // Called after a string combo or a preset changed the tuning.
    std::function<void()> onTuningChanged;

private:
    void chooseTuningPreset();
    void tuningChanged();

    EditorFacade& facade;
    juce::ComboBox tuningPreset;
    juce::TextButton saveTuningButton{"Save tuning..."};
    std::array<juce::Label, guitarStringCount> stringLabel;
    std::array<ParameterCombo, guitarStringCount> stringTuning;
    ParameterCombo capo;
    std::array<int, guitarStringCount> filledFor{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TuningPage)
};

} // namespace rasmet
