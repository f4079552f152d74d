#pragma once

#include "common/GuitarStrings.h"
#include "harmony/StringTuning.h"
#include "ui/sections/CardSection.h"
#include "ui/sections/ParameterCombo.h"

#include <array>
#include <functional>
#include <memory>

namespace rasmet
{

class EditorFacade;

// Card "01 CHORD LIBRARY": root, chord type and bass, the shapes of that chord in the current tuning
// with steps through them, a chord symbol search, the chord's name, one button per sounding string
// (each switches its string in and out of the chord) and a status line. A root, type or bass chosen
// here, or a chord found by the search, replaces the chord key last played from MIDI at once. Its
// refresh rebuilds the shapes when the chord, the chord key, the tuning or the strings changed.
// Message thread only.
class ChordLibraryCard : public CardSection, private juce::AsyncUpdater
{
public:
    explicit ChordLibraryCard(EditorFacade& facade);
    ~ChordLibraryCard() override;

    void refresh() override;
    void paint(juce::Graphics& g) override;

    // Rebuilds the shape list, the chord's name, the string buttons and the status line.
    void refreshShapes();
    bool searchHasFocus() const { return chordSearch.hasKeyboardFocus(true); }

    // Called after the shown chord was rebuilt, for what else draws it (the neck, the string chips).
    std::function<void()> onShapeShown;

private:
    void handleAsyncUpdate() override { refreshShapes(); }
    void chordChosen();
    void stepShape(int direction);
    void searchChord();

    EditorFacade& facade;
    ParameterCombo root, quality, bass;
    juce::ComboBox voicing;
    juce::TextButton previousShape{"<"}, nextShape{">"};
    std::unique_ptr<juce::ParameterAttachment> voicingAttachment;
    juce::TextEditor chordSearch;
    juce::Label searchHint, chordTitle, shapeStatus;
    std::array<juce::TextButton, guitarStringCount> chordNote;
    std::array<std::unique_ptr<juce::ButtonParameterAttachment>, guitarStringCount> chordNoteAttachment;

    // What the card last showed; values that never occur make the first refresh rebuild it.
    struct Chord
    {
        int root, quality, bass, key;
        bool named;    // by chord recognition
        int namedBass; // the named chord's bass, even when no shape has it
    };
    Chord currentChord() const;

    struct Shown
    {
        int root = -10, quality = -10, bass = -10, voicing = -10, chordKey = -10;
        StringTuning tuning{{-1, -1, -1, -1, -1, -1}, -1};
        int enabledBits = -1;
    } shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChordLibraryCard)
};

} // namespace rasmet
