/*
 * Lays out the strum, pick and stop buttons with the picking and MIDI choices, and shows the
 * tempo. Button clicks go to the shared play actions, while Auto pick and the combos write
 * parameters. refresh() then lights the stroke buttons from the parameters rather than from the
 * clicks, so they also follow changes made elsewhere.
 */
#include "ui/sections/StrumRow.h"

#include "core/EditorFacade.h"
#include "ui/sections/PlayActions.h"
#include "ui/sections/SectionText.h"

namespace rasmet
{
namespace
{
using Box = juce::Rectangle<int>;

// Boxes are x, y, width, height in the row's coordinates. Auto pick ends at 525 + 112 = 637,
// exactly where the pattern combo starts, so moving one means moving the other.
const Box strumDownBox{0, 0, 141, 40};
const Box strumUpBox{150, 0, 130, 40};
const Box pickChordBox{289, 0, 130, 40};
const Box stopBox{428, 0, 82, 40};
const Box autoPickBox{525, 1, 112, 38};
const Box patternBox{637, 4, 150, 33};
const Box divisionBox{796, 4, 112, 33};
const Box tempoBox{920, 8, 145, 25};
const Box midiCaptionBox{1048, 8, 40, 25};
const Box midiModeBox{1094, 4, 178, 33};

// These texts number octaves so that C4 is MIDI 60, which makes C1 24, D1 26, E1 28 and F1 29.
// They are plain strings and must be changed by hand if the keys change.
const char* const strumDownTooltip =
    "Choose down strum for MIDI Chord keys and audition the chord. Low E to high "
    "E. MIDI C1 (24) always triggers a down strum.";
const char* const strumUpTooltip =
    "Choose up strum for MIDI Chord keys and audition the chord. High E to low E. Up arrow / MIDI D1 (26).";
const char* const pickChordTooltip =
    "Choose picking for MIDI Chord keys and audition the selected pattern. Pattern, rate, tempo and pick "
    "strength apply to MIDI too. Auto pick repeats while a chord key is held (or Let ring / pedal holds it). "
    "MIDI E1 (28).";
const char* const stopTooltip = "Stop notes, queued picks, delay and reverb. Escape / MIDI F1 (29).";
const char* const midiModeTooltip =
    "Notes: direct MIDI pitches. Chord keys: keys select the root and octave for the current quality. C3-B3 "
    "uses the lower selected voicing; octaves above move higher within the physical fretboard. Channel and "
    "poly aftertouch add vibrato. C1/D1/E1/F1 remain performance keys. C4 = MIDI 60.";
} // namespace

StrumRow::StrumRow(EditorFacade& f) : facade(f)
{
    struct StrokeButton
    {
        juce::TextButton& button;
        const char* componentId;
        Box bounds;
        const char* tooltip;
        std::function<void()> click;
    };
    // Each entry pairs a button with its action. The lambdas capture this, which holds because the
    // buttons are members and go with the row.
    const StrokeButton buttons[] = {
        {strumDown, "strum-down", strumDownBox, strumDownTooltip,
         [this] { playStroke(facade, StrokeKind::strumDown); }},
        {strumUp, "strum-up", strumUpBox, strumUpTooltip,
         [this] { playStroke(facade, StrokeKind::strumUp); }},
        {pickChord, "pick-chord", pickChordBox, pickChordTooltip,
         [this] { playStroke(facade, StrokeKind::pickChord); }},
        {stop, "stop", stopBox, stopTooltip, [this] { stopPlaying(facade); }},
    };
    for (const auto& b : buttons)
    {
        b.button.setComponentID(b.componentId);
        b.button.setBounds(b.bounds);
        b.button.setMouseCursor(juce::MouseCursor::PointingHandCursor);
        b.button.setTooltip(b.tooltip);
        b.button.onClick = b.click;
        addAndMakeVisible(b.button);
    }

    autoPick.setComponentID("auto-pick");
    autoPick.setBounds(autoPickBox);
    addAndMakeVisible(autoPick);
    autoPickAttachment =
        std::make_unique<juce::ButtonParameterAttachment>(facade.parameter(Param::arp), autoPick);
    // Switching Auto pick on also selects picking as the stroke; switching it off leaves the
    // stroke as it is. The handler is set after the attachment, so the attachment's first update
    // of the button cannot write the stroke parameter.
    autoPick.onClick = [this]
    {
        if (autoPick.getToggleState())
            facade.set(Param::stroke, static_cast<float>(choiceIndex(StrokeKind::pickChord)));
    };

    struct Choice
    {
        ParameterCombo& combo;
        const char* componentId;
        Param parameter;
        Box bounds;
    };
    for (const auto& c : {Choice{midiMode, "midi-mode", Param::midiMode, midiModeBox},
                          Choice{pattern, "pattern", Param::pattern, patternBox},
                          Choice{division, "division", Param::division, divisionBox}})
    {
        c.combo.setComponentID(c.componentId);
        // The items come from the parameter's own choices, so list and parameter cannot drift
        // apart. They are added before bind(), so that the value has an item to select.
        c.combo.addItemList(ParameterCombo::choicesOf(facade.parameter(c.parameter)), 1);
        c.combo.setBounds(c.bounds);
        addAndMakeVisible(c.combo);
        c.combo.bind(facade, c.parameter);
    }
    midiMode.setTooltip(midiModeTooltip);

    tempoLabel.setComponentID("tempo-label");
    tempoLabel.setFont(CorvelLook::uiFont(12.0f));
    tempoLabel.setInterceptsMouseClicks(false, false);
    tempoLabel.setBounds(tempoBox);
    addAndMakeVisible(tempoLabel);
}

// Auto pick outranks the stroke parameter: with it on, Pick alone is lit even if the stroke still
// says strum down. With it off, the button matching the stroke is lit.
void StrumRow::refresh()
{
    const bool arp = facade.on(Param::arp);
    // The cast relies on the parameter's choices being in the order of the StrokeKind values.
    const auto stroke = static_cast<StrokeKind>(facade.integer(Param::stroke));
    // The states are set without notification, because a click message would run onClick and play
    // the chord.
    strumDown.setToggleState(!arp && stroke == StrokeKind::strumDown, juce::dontSendNotification);
    strumUp.setToggleState(!arp && stroke == StrokeKind::strumUp, juce::dontSendNotification);
    pickChord.setToggleState(arp || stroke == StrokeKind::pickChord, juce::dontSendNotification);

    // The label is rewritten only when the tempo changes, which spares a repaint on each refresh.
    // One decimal is shown, so 92.46 reads as 92.5 bpm.
    if (const double tempo = facade.tempo(); tempo != shownTempo)
    {
        shownTempo = tempo;
        tempoLabel.setText(juce::String(tempo, 1) + " bpm", juce::dontSendNotification);
    }
}

void StrumRow::paint(juce::Graphics& g)
{
    paintCaption(g, "MIDI", midiCaptionBox, 12.0f, true, palette::muted);
}

} // namespace rasmet
