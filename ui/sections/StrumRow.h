#pragma once

#include "ui/sections/ParameterCombo.h"
#include "ui/sections/ViewSection.h"

#include <memory>

namespace rasmet
{

class EditorFacade;

// The row under the fretboard: the three stroke buttons and Stop, Auto pick with its pattern and
// rate, the host tempo and the MIDI play mode. Its refresh lights the stroke that chord keys play
// (pick while Auto pick is on) and shows the tempo when it changes. Message thread only.
class StrumRow : public ViewSection
{
public:
    explicit StrumRow(EditorFacade& facade);

    void refresh() override;
    void paint(juce::Graphics& g) override;

private:
    EditorFacade& facade;
    juce::TextButton strumDown{"Strum down"}, strumUp{"Strum up"}, pickChord{"Pick chord"}, stop{"Stop"};
    juce::ToggleButton autoPick{"Auto pick"};
    std::unique_ptr<juce::ButtonParameterAttachment> autoPickAttachment;
    ParameterCombo pattern, division, midiMode;
    juce::Label tempoLabel;
    double shownTempo = -1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StrumRow)
};

} // namespace rasmet
