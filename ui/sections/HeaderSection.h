#pragma once

#include "common/GuitarStrings.h"
#include "ui/GuitarPresetBar.h"
#include "ui/sections/ParameterCombo.h"
#include "ui/sections/ParameterDial.h"
#include "ui/sections/StringsShown.h"
#include "ui/sections/ViewSection.h"

#include <array>
#include <functional>

namespace rasmet
{

class EditorFacade;

// The view's header band: the product title, the six string chips (open or sounding), the guitar
// model with the controls and notes of the chosen guitar, the about button, the preset bar and the
// output meter. Its refresh follows the guitar, repaints the chips when a string's fret or switch
// changes and the meter when its tenth of a dB or the voice count does. Message thread only.
class HeaderSection : public ViewSection
{
public:
    HeaderSection(EditorFacade& facade, juce::Button& aboutButton);

    void refresh() override;
    void paint(juce::Graphics& g) override;

    // Shows the controls of the current guitar model when it changed.
    void updateModelControls();
    void repaintStringChips();

    GuitarPresetBar& presetBar() noexcept { return presets; }

    // Called after the guitar model changed.
    std::function<void()> onModelChanged;

private:
    void paintStringChips(juce::Graphics& g) const;
    void paintModelNotes(juce::Graphics& g) const;
    void paintMeter(juce::Graphics& g) const;

    EditorFacade& facade;
    juce::ComboBox guitarModel;
    ParameterCombo leadArticulation, tPickup, tArticulation;
    ParameterDial microphone, releaseNoise;
    GuitarPresetBar presets;

    // What the header last showed; values that never occur make the first refresh show everything.
    int shownModel = -1;
    StringsShown shownStrings;
    int shownMeterTenths = -10;
    int shownVoices = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HeaderSection)
};

} // namespace rasmet
