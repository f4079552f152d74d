/*
 * Lets the user pick a chord by combos or by typed symbol and shows its shapes, name and sounding
 * strings. Choices go to the parameters through the facade, and refreshShapes then reads
 * everything back and rebuilds the display. It records what it showed, so that refresh can compare
 * cheaply and rebuild only on a change. Changes to the voicing parameter arrive through an
 * asynchronous update.
 */
#include "ui/sections/ChordLibraryCard.h"

#include "core/EditorFacade.h"
#include "harmony/ChordLibrary.h"
#include "harmony/ChordRecognition.h"
#include "harmony/ChordSymbols.h"
#include "harmony/NoteNames.h"
#include "harmony/VoicingSearch.h"
#include "ui/sections/SectionText.h"

namespace rasmet
{
namespace
{
using Box = juce::Rectangle<int>;

// In the card's own pixels.
const Box rootBox{20, 64, 87, 33};
const Box qualityBox{117, 64, 253, 33};
const Box bassBox{20, 130, 112, 33};
const Box voicingBox{142, 130, 166, 33};
const Box previousShapeBox{316, 130, 25, 33};
const Box nextShapeBox{345, 130, 25, 33};
const Box chordSearchBox{20, 180, 350, 34};
const Box searchHintBox{20, 215, 350, 17};
const Box chordTitleBox{21, 230, 328, 30};
const Box shapeStatusBox{21, 304, 350, 19};
constexpr int chordNoteX = 20, chordNoteY = 265, chordNoteHeight = 35;
constexpr int chordNoteRowWidth = 356, chordNoteGap = 6;

const char* const searchHintText = "Try C, Am7, Bbmaj9, F#m11 or D/F#";
const char* const bassTooltip =
    "Filter chord shapes by the lowest sounding pitch. Some extended chords have no "
    "shape for a particular bass; choose Any bass to see all shapes.";
} // namespace

ChordLibraryCard::ChordLibraryCard(EditorFacade& f) : CardSection("01", "CHORD LIBRARY"), facade(f)
{
    root.setComponentID("root");
    root.addItemList(ParameterCombo::choicesOf(facade.parameter(Param::root)), 1);
    root.setBounds(inCard(rootBox));
    addAndMakeVisible(root);

    // A section heading before the first quality of each group of the chord database.
    quality.setComponentID("quality");
    // The parameter's choices and the database's qualities are read with the same index q, so both
    // must have the same order and the database at least as many entries.
    const auto qualityNames = ParameterCombo::choicesOf(facade.parameter(Param::quality));
    const auto& qualities = facade.chordLibrary().qualities();
    juce::String heading;
    for (int q = 0; q < qualityNames.size(); ++q)
    {
        const auto& group = qualities[static_cast<size_t>(q)].group;
        // A heading appears wherever the group differs from the one before, so the qualities of a
        // group must stand together or its heading would appear twice.
        if (q == 0 || group != heading)
        {
            heading = group;
            quality.addSectionHeading(heading);
        }
        quality.addItem(qualityNames[q], q + 1);
    }
    quality.setBounds(inCard(qualityBox));
    addAndMakeVisible(quality);

    // The notes first, then "Any bass" (the parameter's first choice) at the end of the list.
    bass.setComponentID("bass");
    const auto bassNames = ParameterCombo::choicesOf(facade.parameter(Param::bass));
    // IDs stay the choice index plus one although "Any bass" moves to the end. An item's position
    // therefore no longer tells its choice; only the ID does.
    for (int i = 1; i < bassNames.size(); ++i)
        bass.addItem(bassNames[i], i + 1);
    bass.addItem(bassNames[0], 1);
    bass.setBounds(inCard(bassBox));
    bass.setTooltip(bassTooltip);
    addAndMakeVisible(bass);

    voicing.setComponentID("voicing");
    voicing.setBounds(inCard(voicingBox));
    voicing.setTextWhenNothingSelected("No matching shape");
    addAndMakeVisible(voicing);

    previousShape.setComponentID("shape-previous");
    nextShape.setComponentID("shape-next");
    previousShape.setBounds(inCard(previousShapeBox));
    nextShape.setBounds(inCard(nextShapeBox));
    previousShape.onClick = [this] { stepShape(-1); };
    nextShape.onClick = [this] { stepShape(+1); };
    for (auto* b : {&previousShape, &nextShape})
    {
        b->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        addAndMakeVisible(*b);
    }

    // Root, type and bass share one handler, since a change to any of them starts a new chord with
    // its own list of shapes.
    for (auto* combo : {&root, &quality, &bass})
        combo->onChosen = [this] { chordChosen(); };
    root.bind(facade, Param::root);
    quality.bind(facade, Param::quality);
    bass.bind(facade, Param::bass);

    voicingAttachment = std::make_unique<juce::ParameterAttachment>(
        facade.parameter(Param::voicing),
        // The value the shapes are read from is updated after this callback: refresh once it is.
        [this](float) { triggerAsyncUpdate(); });
    voicingAttachment->sendInitialUpdate();
    voicing.onChange = [this]
    {
        // Shapes are added in order from 0, so the item index is the voicing number. With nothing
        // selected there is no number to write.
        if (voicing.getSelectedId() > 0)
            voicingAttachment->setValueAsCompleteGesture(static_cast<float>(voicing.getSelectedItemIndex()));
    };

    chordSearch.setComponentID("chord-search");
    chordSearch.setFont(CorvelLook::uiFont(14.0f));
    chordSearch.setJustification(juce::Justification::centredLeft);
    chordSearch.setTextToShowWhenEmpty("Find a chord: F#m7 or D/F#", palette::muted);
    chordSearch.setBounds(inCard(chordSearchBox));
    chordSearch.onReturnKey = [this] { searchChord(); };
    addAndMakeVisible(chordSearch);

    for (auto* label : {&chordTitle, &shapeStatus, &searchHint})
    {
        label->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*label);
    }
    searchHint.setComponentID("search-hint");
    searchHint.setFont(CorvelLook::uiFont(12.0f));
    searchHint.setBounds(inCard(searchHintBox));
    chordTitle.setComponentID("chord-title");
    chordTitle.setFont(CorvelLook::uiFont(26.0f, true));
    chordTitle.setColour(juce::Label::textColourId, palette::accent);
    chordTitle.setBounds(inCard(chordTitleBox));
    shapeStatus.setComponentID("shape-status");
    shapeStatus.setFont(CorvelLook::uiFont(12.0f));
    shapeStatus.setColour(juce::Label::textColourId, palette::muted);
    shapeStatus.setBounds(inCard(shapeStatusBox));

    for (size_t s = 0; s < guitarStringCount; ++s)
    {
        auto& note = chordNote[s];
        note.setComponentID(CorvelLook::chordNotePrefix + juce::String(static_cast<int>(s)));
        note.setClickingTogglesState(true);
        note.setMouseCursor(juce::MouseCursor::PointingHandCursor);
        // Stays hidden until refreshShapes finds that its string sounds in the current shape.
        addChildComponent(note);
        chordNoteAttachment[s] =
            std::make_unique<juce::ButtonParameterAttachment>(facade.parameter(stringSwitchParams[s]), note);
    }

    // Fills the card at once. onShapeShown is still empty here, so its owner gets no call for this
    // first build.
    refreshShapes();
}

ChordLibraryCard::~ChordLibraryCard()
{
    // An update still queued would otherwise call refreshShapes on a destroyed card.
    cancelPendingUpdate();
}

void ChordLibraryCard::paint(juce::Graphics& g)
{
    CardSection::paint(g);
    paintCaption(g, "ROOT", inCard({20, 41, 90, 20}), 12.0f, true, palette::muted);
    paintCaption(g, "CHORD TYPE", inCard({117, 41, 253, 20}), 12.0f, true, palette::muted);
    paintCaption(g, "BASS", inCard({20, 107, 112, 20}), 12.0f, true, palette::muted);
    paintCaption(g, "VOICING / POSITION", inCard({142, 107, 226, 20}), 12.0f, true, palette::muted);
}

void ChordLibraryCard::refresh()
{
    const auto shape = facade.chordShape();
    int enabledBits = 0;
    // Bit s is set when string s both sounds and is switched on. Frets {-1, 3, 2, 0, 1, 0} with
    // all strings on give bits 1 to 5, which is 62. refreshShapes must build its bits in the same
    // way, or the two would differ and the card would be rebuilt on each refresh.
    for (int s = 0; s < guitarStringCount; ++s)
        if (shape.frets[static_cast<size_t>(s)] >= 0 && facade.stringEnabled(s))
            enabledBits |= 1 << s;
    const auto chord = currentChord();
    if (chord.root != shown.root || chord.key != shown.chordKey || chord.quality != shown.quality ||
        chord.bass != shown.bass || facade.integer(Param::voicing) != shown.voicing ||
        facade.tuning() != shown.tuning || enabledBits != shown.enabledBits)
        refreshShapes();
}

ChordLibraryCard::Chord ChordLibraryCard::currentChord() const
{
    // A chord named from the keys leads (chord recognition), then the chord key's, then the
    // parameters'.
    if (ChordSymbol named; facade.chordKey() != -1 && facade.engine().named(named))
    {
        // When no shape has the recognised bass, the filter falls back to -1, any bass, so that
        // the list still offers the chord's other shapes. The bass itself is kept in namedBass for
        // the title.
        const bool anyShape =
            countShapes(facade.chordLibrary(), named.root, named.quality, named.bass, facade.tuning()) > 0;
        return {named.root, named.quality, anyShape ? named.bass : -1, -1, true, named.bass};
    }
    // The parameter's choice 0 is "Any bass", so subtracting one gives -1 for no filter and 0 to
    // 11 for a pitch class.
    return {facade.chordRoot(),
            facade.integer(Param::quality),
            facade.integer(Param::bass) - 1,
            facade.chordKey(),
            false,
            -1};
}

// Reads the chord and tuning once, lists every shape, then draws the title, note buttons and
// status from the shape the facade reports. The values read are stored at the end as the state
// shown.
void ChordLibraryCard::refreshShapes()
{
    const auto& chords = facade.chordLibrary();
    const auto chord = currentChord();
    const int chordRoot = chord.root;
    const int key = chord.key;
    const int chordQuality = chord.quality;
    const int bassFilter = chord.bass;
    const int voicingIndex = facade.integer(Param::voicing);
    const auto tuning = facade.tuning();

    const int count = countShapes(chords, chordRoot, chordQuality, bassFilter, tuning);
    // Silent, as is the selection below, so rebuilding the list does not write the voicing
    // parameter.
    voicing.clear(juce::dontSendNotification);
    for (int i = 0; i < count; ++i)
    {
        // With a chord key the shapes are looked up near that key; without one (-1) they come from
        // the root alone.
        const auto shape = key != -1 ? shapeNear(chords, key, chordQuality, i, bassFilter, tuning)
                                     : getShape(chords, chordRoot, chordQuality, i, bassFilter, tuning);
        voicing.addItem(juce::String(i + 1) + " / " + juce::String(count) + " - fret " +
                            juce::String(shape.baseFret),
                        i + 1);
    }
    // The voicing number may be left from a chord with more shapes, so it wraps: 7 with 5 shapes
    // selects index 2, ID 3. The check also keeps the division from a zero count; the empty list
    // then reads "No matching shape".
    if (count > 0)
        voicing.setSelectedId(voicingIndex % count + 1, juce::dontSendNotification);

    const auto shape = facade.chordShape();
    chordTitle.setText(chord.named ? recognisedChordName(chords, {chord.root, chord.quality, chord.namedBass})
                                   : chordName(chords, chordRoot, chordQuality, &shape),
                       juce::dontSendNotification);

    const int played = playedStringCount(shape);
    // The sounding strings share the row: six give (356 - 36) / 6 = 53 pixels each, five give 65.
    // With none sounding the width stays 0 and nothing is divided by zero.
    const int width = played > 0 ? (chordNoteRowWidth - chordNoteGap * played) / played : 0;
    int column = 0;
    int enabled = 0;
    int enabledBits = 0;
    for (size_t s = 0; s < guitarStringCount; ++s)
    {
        auto& button = chordNote[s];
        const int fret = shape.frets[s];
        if (fret < 0)
        {
            // A muted string takes no column, so the remaining buttons close up from the left.
            button.setVisible(false);
            continue;
        }
        // The capo is not added: an open note of 40 at fret 3 gives 43. Its remainder by 12 is 7,
        // which marks it below as a root tone when the chord's root is 7.
        const int note = fret + shape.openNotes[s];
        const auto name = noteNameWithOctave(note);
        button.setButtonText(name);
        button.setBounds(
            inCard({chordNoteX + (width + chordNoteGap) * column++, chordNoteY, width, chordNoteHeight}));
        button.getProperties().set(CorvelLook::rootToneProperty, note % 12 == chordRoot);
        // String numbers run against the index: index 0 is string 6, index 5 is string 1.
        button.setTooltip(name + " / string " + juce::String(guitarStringCount - static_cast<int>(s)) +
                          ". Click to include/exclude this string in strums, picking and MIDI chords.");
        button.setVisible(true);
        if (facade.stringEnabled(static_cast<int>(s)))
        {
            ++enabled;
            enabledBits |= 1 << s;
        }
    }

    shapeStatus.setText(played == 0
                            ? juce::String("No playable shape. Try another bass or tuning.")
                            : juce::String(count) + " shapes / " + juce::String(enabled) + "/" +
                                  juce::String(played) + " strings / capo " + juce::String(tuning.capo),
                        juce::dontSendNotification);

    // Stores the values read at the top instead of reading them again, so a change made meanwhile
    // is still noticed by the next refresh. The voicing is kept unwrapped because refresh compares
    // it with the raw parameter.
    shown.root = chordRoot;
    shown.quality = chordQuality;
    shown.bass = bassFilter;
    shown.voicing = voicingIndex;
    shown.chordKey = key;
    shown.tuning = tuning;
    shown.enabledBits = enabledBits;
    // Called last, when the card and its record of the shown state are complete, so the listener
    // may query the card.
    if (onShapeShown)
        onShapeShown();
}

// A chord chosen in the card starts from its first shape and replaces the last chord key's at once,
// not only once the next audio block sees the chord change.
void ChordLibraryCard::chordChosen()
{
    facade.set(Param::voicing, 0.0f);
    // Must come before the rebuild: currentChord prefers a chord key to the parameters, so the old
    // key's chord would be shown again.
    facade.clearChordKey();
    refreshShapes();
}

void ChordLibraryCard::stepShape(int direction)
{
    // Without shapes there is nothing to step to, and the remainder below would divide by zero.
    const int count = voicing.getNumItems();
    if (count == 0)
        return;
    const int selected = voicing.getSelectedItemIndex();
    // Adding count keeps the sum from going negative. With 5 shapes, stepping back from index 0
    // gives (0 + 5 - 1) % 5 = 4, and stepping on from 4 gives 0.
    facade.set(Param::voicing, static_cast<float>((selected + count + direction) % count));
    refreshShapes();
}

void ChordLibraryCard::searchChord()
{
    // Text that cannot be parsed only brings up the hint with examples; the chord and the chord
    // key stay as they are.
    const auto symbol = parseChordSymbol(facade.chordLibrary(), chordSearch.getText());
    if (!symbol)
    {
        searchHint.setText(searchHintText, juce::dontSendNotification);
        return;
    }
    facade.set(Param::root, static_cast<float>(symbol->root));
    facade.set(Param::quality, static_cast<float>(symbol->quality));
    // Shifts past the "Any bass" choice: -1 becomes 0, no filter, and pitch class 6 becomes choice
    // 7.
    facade.set(Param::bass, static_cast<float>(symbol->bass + 1));
    facade.set(Param::voicing, 0.0f);
    facade.clearChordKey();
    searchHint.setText({}, juce::dontSendNotification);
    refreshShapes();
}

} // namespace rasmet
