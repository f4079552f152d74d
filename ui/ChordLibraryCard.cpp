// The chord library card of the instrument view: the chord combos, the shape steps, the chord
// search and the chord-note buttons.
#include "core/CorvelProcessor.h"
#include "harmony/ChordSymbols.h"
#include "harmony/NoteNames.h"
#include "harmony/VoicingSearch.h"
#include "ui/InstrumentView.h"
#include "ui/ParameterIdText.h"
#include "ui/ViewLayout.h"

namespace rasmet
{
namespace
{
// searchChord puts this in the hint label when the typed text does not parse, and empties the
// label again after a successful search.
const char* const searchHintText = "Try C, Am7, Bbmaj9, F#m11 or D/F#";
} // namespace

// Creates the card's controls and connects them to the parameters, leaving everything that depends
// on the current chord to refreshShapes. The root, quality and bass lists are filled before
// bindCombo runs, so the bindings meet complete lists.
void InstrumentView::buildChordCard()
{
    root.setComponentID("root");
    // Ids start at 1 because a JUCE combo box reserves id 0 for "nothing selected": note 0 gets id
    // 1 and note 11 gets id 12.
    for (int n = 0; n < 12; ++n)
        root.addItem(noteName(n), n + 1);
    root.setBounds(layout::root);
    addAndMakeVisible(root);

    quality.setComponentID("quality");
    juce::String heading;
    const auto& qualities = processor.chordLibrary().qualities();
    for (size_t q = 0; q < qualities.size(); ++q)
    {
        // A heading is added whenever the group differs from the previous entry's, so the
        // qualities of one group must stand together or their heading repeats. The q == 0 test
        // gives the first entry a heading whatever its group is called.
        if (q == 0 || qualities[q].group != heading)
        {
            heading = qualities[q].group;
            quality.addSectionHeading(heading);
        }
        quality.addItem(qualities[q].name, static_cast<int>(q) + 1);
    }
    quality.setBounds(layout::quality);
    addAndMakeVisible(quality);

    bass.setComponentID("bass");
    for (int n = 0; n < 12; ++n)
        bass.addItem(noteName(n), n + 2);
    bass.addItem("Any bass", 1);
    bass.setBounds(layout::bass);
    addAndMakeVisible(bass);

    voicing.setComponentID("voicing");
    voicing.setBounds(layout::voicing);
    // This text appears when refreshShapes finds no shape and leaves the list empty.
    voicing.setTextWhenNothingSelected("No matching shape");
    addAndMakeVisible(voicing);

    previousShape.setComponentID("shape-previous");
    nextShape.setComponentID("shape-next");
    previousShape.setBounds(layout::previousShape);
    nextShape.setBounds(layout::nextShape);
    previousShape.onClick = [this] { stepShape(-1); };
    nextShape.onClick = [this] { stepShape(+1); };
    for (auto* b : {&previousShape, &nextShape})
    {
        b->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        addAndMakeVisible(*b);
    }

    bindCombo(root, parameterIdText(Param::root), true);
    bindCombo(quality, parameterIdText(Param::quality), true);
    bindCombo(bass, parameterIdText(Param::bass), true);

    // The voicing list changes length with the chord, so it is not bound like the three combos
    // above. A parameter change only schedules a refresh that rebuilds the list, and the user's
    // choice goes back through onChange.
    voicingAttachment = std::make_unique<juce::ParameterAttachment>(
        *processor.parameterState().getParameter(parameterIdText(Param::voicing)),
        // The value the shapes are read from is updated after this callback: refresh once it is.
        [this](float) { triggerAsyncUpdate(); });
    // Reports the current value once, which schedules a first refresh without waiting for a
    // parameter to change.
    voicingAttachment->sendInitialUpdate();
    voicing.onChange = [this]
    {
        // With nothing selected the id is 0 and the item index is -1, which must not reach the
        // parameter. The complete gesture lets the host record the choice as one edit.
        if (voicing.getSelectedId() > 0)
            voicingAttachment->setValueAsCompleteGesture(static_cast<float>(voicing.getSelectedItemIndex()));
    };

    chordSearch.setComponentID("chord-search");
    chordSearch.setFont(CorvelLook::uiFont(14.0f));
    chordSearch.setJustification(juce::Justification::centredLeft);
    chordSearch.setTextToShowWhenEmpty("Find a chord: F#m7 or D/F#", palette::muted);
    chordSearch.setBounds(layout::chordSearch);
    chordSearch.onReturnKey = [this] { searchChord(); };
    addAndMakeVisible(chordSearch);

    for (auto* label : {&chordTitle, &shapeStatus, &searchHint})
    {
        label->setFont(CorvelLook::uiFont(13.0f));
        label->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*label);
    }
    searchHint.setComponentID("search-hint");
    searchHint.setFont(CorvelLook::uiFont(12.0f));
    searchHint.setBounds(layout::searchHint);
    chordTitle.setComponentID("chord-title");
    chordTitle.setFont(CorvelLook::uiFont(26.0f, true));
    chordTitle.setColour(juce::Label::textColourId, palette::accent);
    chordTitle.setBounds(layout::chordTitle);
    shapeStatus.setComponentID("shape-status");
    shapeStatus.setFont(CorvelLook::uiFont(12.0f));
    shapeStatus.setColour(juce::Label::textColourId, palette::muted);
    shapeStatus.setBounds(layout::shapeStatus);

    // One toggle per string, tied to that string's switch parameter. The buttons start hidden
    // because only refreshShapes knows which strings sound, and the id prefix is what makes
    // CorvelLook give them the chord-note colours.
    for (size_t s = 0; s < 6; ++s)
    {
        auto& note = chordNote[s];
        note.setComponentID(CorvelLook::chordNotePrefix + juce::String(static_cast<int>(s)));
        note.setClickingTogglesState(true);
        note.setMouseCursor(juce::MouseCursor::PointingHandCursor);
        addChildComponent(note);
        chordNoteAttachment[s] = std::make_unique<juce::ButtonParameterAttachment>(
            *processor.parameterState().getParameter(parameterIdText(stringSwitchParams[s])), note);
    }
}

// Rebuilds the shape list, title, note buttons and status line from the processor's current
// values. The list and labels are changed without notification, so rebuilding the list does not
// fire voicing.onChange and write the parameter back.
void InstrumentView::refreshShapes()
{
    const auto& chords = processor.chordLibrary();
    const int chordRoot = currentRoot();
    const int key = currentChordKey();
    const int chordQuality = static_cast<int>(processor.getParameterValue(parameterIdText(Param::quality)));
    // The parameter holds the bass shifted up by one: 0 becomes -1, for any bass, and 7 becomes
    // note 6.
    const int bassFilter = static_cast<int>(processor.getParameterValue(parameterIdText(Param::bass))) - 1;
    const int voicingIndex = static_cast<int>(processor.getParameterValue(parameterIdText(Param::voicing)));
    const auto tuning = processor.currentTuning();

    const int count = countShapes(chords, chordRoot, chordQuality, bassFilter, tuning);
    voicing.clear(juce::dontSendNotification);
    for (int i = 0; i < count; ++i)
    {
        // A key of -1 lists the shapes by chord root through getShape; any other key goes through
        // shapeNear instead.
        const auto shape = key != -1 ? shapeNear(chords, key, chordQuality, i, bassFilter, tuning)
                                     : getShape(chords, chordRoot, chordQuality, i, bassFilter, tuning);
        voicing.addItem(juce::String(i + 1) + " / " + juce::String(count) + " - fret " +
                            juce::String(shape.baseFret),
                        i + 1);
    }
    // The stored index may exceed the number of shapes this chord has, so it wraps: index 9 with 4
    // shapes selects 9 % 4 = 1, shown as "2 / 4". The parameter keeps its 9, and the test on count
    // avoids a division by zero.
    if (count > 0)
        voicing.setSelectedId(voicingIndex % count + 1, juce::dontSendNotification);

    const auto shape = processor.currentChordShape();
    chordTitle.setText(chordName(chords, chordRoot, chordQuality, &shape), juce::dontSendNotification);

    const int played = playedStringCount(shape);
    // The played strings share the row, with one gap counted per button: a row of 400 with gaps of
    // 4 and 5 strings would give (400 - 20) / 5 = 76 each. No played string gives width 0 instead
    // of a division by zero.
    const int width = played > 0 ? (layout::chordNoteRowWidth - layout::chordNoteGap * played) / played : 0;
    int column = 0;
    int enabled = 0;
    int enabledBits = 0;
    for (size_t s = 0; s < 6; ++s)
    {
        auto& button = chordNote[s];
        const int fret = shape.frets[s];
        // A negative fret marks a string the shape does not play. Its button is hidden and column
        // does not advance, so the remaining buttons close up without a hole.
        if (fret < 0)
        {
            button.setVisible(false);
            continue;
        }
        const int note = fret + shape.openNotes[s];
        const auto name = noteNameWithOctave(note);
        button.setButtonText(name);
        button.setBounds(layout::chordNoteX + (width + layout::chordNoteGap) * column++, layout::chordNoteY,
                         width, layout::chordNoteHeight);
        // CorvelLook reads this property to tell root tones from the other notes. Octaves are
        // ignored: note 52 is a root tone of chord root 4, since 52 % 12 = 4.
        button.getProperties().set(CorvelLook::rootToneProperty, note % 12 == chordRoot);
        // Strings are numbered against the array: index 0 is string 6 and index 5 is string 1.
        button.setTooltip(name + " / string " + juce::String(6 - static_cast<int>(s)) +
                          ". Click to include/exclude this string in strums, picking and MIDI chords.");
        button.setVisible(true);
        if (processor.isStringEnabled(static_cast<int>(s)))
        {
            ++enabled;
            // Bit s stands for string index s, so enabled strings 1, 2 and 4 give 2 + 4 + 16 = 22.
            // Strings the shape leaves out stay 0 even when their switch is on.
            enabledBits |= 1 << s;
        }
    }

    shapeStatus.setText(played == 0
                            ? juce::String("No playable shape. Try another bass or tuning.")
                            : juce::String(count) + " shapes / " + juce::String(enabled) + "/" +
                                  juce::String(played) + " strings / capo " + juce::String(tuning.capo),
                        juce::dontSendNotification);

    // Records the inputs this refresh was drawn from. The voicing is kept as the raw parameter
    // value, not the wrapped index selected in the list.
    shown.root = chordRoot;
    shown.quality = chordQuality;
    shown.bass = bassFilter;
    shown.voicing = voicingIndex;
    shown.chordKey = key;
    shown.tuning = tuning;
    shown.enabledBits = enabledBits;
    fretboard.repaint();
    repaint(layout::stringChips);
}

// Moves to the neighbouring shape and wraps at both ends. Adding count keeps the left side of %
// from going negative: from shape 0 of 5, a step of -1 gives (0 + 5 - 1) % 5 = 4, and from 4 a
// step of +1 gives 0.
void InstrumentView::stepShape(int direction)
{
    const int count = voicing.getNumItems();
    if (count == 0)
        return;
    const int selected = voicing.getSelectedItemIndex();
    processor.setParameterFromEditor(parameterIdText(Param::voicing),
                                     static_cast<float>((selected + count + direction) % count));
    // Refreshing here updates the card at once instead of waiting for the asynchronous update the
    // voicing attachment schedules.
    refreshShapes();
}

// Turns typed text into the four chord parameters. Text that does not parse changes no parameter
// and only shows the hint.
void InstrumentView::searchChord()
{
    const auto symbol = parseChordSymbol(processor.chordLibrary(), chordSearch.getText());
    if (!symbol)
    {
        searchHint.setText(searchHintText, juce::dontSendNotification);
        return;
    }
    processor.setParameterFromEditor(parameterIdText(Param::root), static_cast<float>(symbol->root));
    processor.setParameterFromEditor(parameterIdText(Param::quality), static_cast<float>(symbol->quality));
    // Shifted up by one to match the parameter, the reverse of what refreshShapes subtracts: bass
    // 6 is stored as 7, and -1 as 0.
    processor.setParameterFromEditor(parameterIdText(Param::bass), static_cast<float>(symbol->bass + 1));
    // An index left over from the previous chord would point at an unrelated shape, so a search
    // starts at the first one.
    processor.setParameterFromEditor(parameterIdText(Param::voicing), 0.0f);
    searchHint.setText({}, juce::dontSendNotification);
    refreshShapes();
}

} // namespace rasmet
