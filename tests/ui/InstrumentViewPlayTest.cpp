// The instrument view's buttons, keys, combos and chord search, driven as a user drives them.
#include "ViewFixture.h"
#include "harmony/VoicingSearch.h"

namespace rasmet::test
{
namespace
{
// The part of an editor event that says what is played and where. Velocity is left out and checked
// separately where it matters.
struct Posted
{
    int kind;
    int string;
    int fret;
    // EXPECT_EQ needs this to compare an expected event with a posted one.
    bool operator==(const Posted& o) const { return kind == o.kind && string == o.string && fret == o.fret; }
};

// Lets GoogleTest print a mismatch in words instead of raw bytes. It has to stay in the namespace
// of Posted to be found.
std::ostream& operator<<(std::ostream& out, const Posted& p)
{
    return out << "(kind " << p.kind << ", string " << p.string << ", fret " << p.fret << ")";
}

// The character serves both as key code and as text character, with no modifier held. The same
// press can thus go to the view's shortcuts and to a text editor.
juce::KeyPress character(juce::juce_wchar c)
{
    return juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c);
}
} // namespace

struct InstrumentViewPlay : ViewFixture
{
    std::vector<Posted> posted()
    {
        std::vector<Posted> events;
        for (const auto& e : postedEvents())
        {
            EXPECT_EQ(e.sampleSetFilter, -1);
            events.push_back({e.kind, e.index, e.fret});
        }
        return events;
    }

    // Looks the control up as a plain component, so the caller needs only its ID, and clicks it in
    // the middle.
    void clickButton(const juce::String& id)
    {
        auto& button = find<juce::Component>(id);
        MouseDriver(button).click(button.getLocalBounds().toFloat().getCentre());
    }

    // Hands the key straight to the view, without needing keyboard focus. The result tells whether
    // the view consumed the key.
    bool key(const juce::KeyPress& k) { return view().keyPressed(k); }

    // Enters the text one key at a time and confirms with Return, as typing would. On return the
    // search has been carried out, so callers can check parameters and labels at once.
    void typeIntoChordSearch(const juce::String& text)
    {
        auto& search = find<juce::TextEditor>("chord-search");
        // Without this, a second search in the same test would be appended to the text of the
        // first.
        search.setText({});
        for (auto c : text)
            search.keyPressed(character(c));
        // The condition in the pump below is never true, so it runs for its whole 30 ms. There is
        // no single result to wait for, as a search may end in a chord or in a hint.
        search.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        // The editor reports Return through its message queue.
        pumpMessagesUntil([] { return false; }, 30);
    }
};

TEST_F(InstrumentViewPlay, StrokeButtonsSetTheStrokeAndPostTheirEvent)
{
    set("arp", 1.0f);
    // Auto pick was switched on just above, so the zero below shows that a strum button turns it
    // off.
    clickButton("strum-up");
    EXPECT_EQ(parameter("stroke"), 1.0f);
    EXPECT_EQ(parameter("arp"), 0.0f);
    clickButton("strum-down");
    EXPECT_EQ(parameter("stroke"), 0.0f);
    clickButton("pick-chord");
    EXPECT_EQ(parameter("stroke"), 2.0f);
    set("arp", 1.0f);
    // Auto pick is on again here, which gives Stop something to switch off.
    clickButton("stop");
    EXPECT_EQ(parameter("arp"), 0.0f);

    // Read once after all four clicks. The exact count shows that each click posts one event, and
    // that setting parameters posts none.
    const auto events = postedEvents();
    ASSERT_EQ(events.size(), 4u);
    // In the order of the clicks, not in the order of the buttons on screen.
    const int kinds[] = {EditorEvent::StrumUp, EditorEvent::StrumDown, EditorEvent::PickChord,
                         EditorEvent::Stop};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(events[i].kind, kinds[i]);
        EXPECT_FLOAT_EQ(events[i].velocity, 0.8f);
        EXPECT_EQ(events[i].index, 0);
        EXPECT_EQ(events[i].fret, 0);
    }
}

TEST_F(InstrumentViewPlay, TheStrokeButtonsLightAsARadioGroupAndAutoPickLightsPick)
{
    // Ticks the view and returns the letters of the lit buttons. Comparing with "D" thus also
    // proves that the other two are dark; two lit buttons would give something like "DU".
    auto lit = [&]
    {
        view().timerCallback();
        return juce::String(find<juce::Button>("strum-down").getToggleState() ? "D" : "") +
               (find<juce::Button>("strum-up").getToggleState() ? "U" : "") +
               (find<juce::Button>("pick-chord").getToggleState() ? "P" : "");
    };
    EXPECT_EQ(lit(), "D");
    set("stroke", 1.0f);
    EXPECT_EQ(lit(), "U");

    // This click changes two parameters: arp goes to 1 and stroke to 2.
    clickButton("auto-pick");
    EXPECT_EQ(parameter("arp"), 1.0f);
    EXPECT_EQ(parameter("stroke"), 2.0f) << "switching Auto pick on picks";
    set("stroke", 0.0f);
    // The stroke parameter was just set to 0, a down strum, yet pick stays lit. That stored 0 is
    // why "D" lights again once Auto pick is off.
    EXPECT_EQ(lit(), "P") << "with Auto pick on, pick is lit whatever the stroke";
    clickButton("auto-pick");
    EXPECT_EQ(parameter("arp"), 0.0f);
    EXPECT_EQ(lit(), "D");
}

TEST_F(InstrumentViewPlay, KeysStrumStopAndPluckTheChordsStrings)
{
    set("stroke", 2.0f);
    // Space plays whatever the stroke parameter says: with stroke 2 it picks the chord.
    EXPECT_TRUE(key(juce::KeyPress(juce::KeyPress::spaceKey)));
    set("arp", 1.0f);
    // The arrow plays its stroke and also stores it, turning Auto pick off on the way. The next
    // Space therefore strums up instead of picking.
    EXPECT_TRUE(key(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(parameter("stroke"), 1.0f);
    EXPECT_EQ(parameter("arp"), 0.0f);
    EXPECT_TRUE(key(juce::KeyPress(juce::KeyPress::spaceKey)));
    set("arp", 1.0f);
    EXPECT_TRUE(key(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(parameter("arp"), 0.0f);

    // C major, first shape: x 3 2 0 1 0. Digits count from the low E string.
    const auto shape = processor.currentChordShape();
    // The key checks and the expected events rest on these two frets. If the first C major shape
    // ever changes, the test stops here rather than failing in a confusing way.
    ASSERT_EQ(shape.frets[0], -1);
    ASSERT_EQ(shape.frets[1], 3);
    EXPECT_TRUE(key(character('1'))) << "a muted string is consumed and plays nothing";
    EXPECT_TRUE(key(character('2')));
    EXPECT_TRUE(key(character('6')));
    set("stringHighE", 0.0f);
    EXPECT_TRUE(key(character('6'))) << "a string switched off plays nothing";
    // There are six strings, so 7 means nothing. An unused key must return false so that it can be
    // handled elsewhere.
    EXPECT_FALSE(key(character('7')));
    EXPECT_FALSE(key(character('x')));

    // Eight consumed keys leave six events: the muted string and the switched-off string add none.
    // The string index is the digit less one, so key 2 plays string 1 at fret 3.
    const std::vector<Posted> expected{
        {EditorEvent::PickChord, 0, 0}, {EditorEvent::StrumUp, 0, 0},
        {EditorEvent::StrumUp, 0, 0},   {EditorEvent::Stop, 0, 0},
        {EditorEvent::FretNote, 1, 3},  {EditorEvent::FretNote, 5, shape.frets[5]}};
    const auto events = postedEvents();
    // The count must be exact, and it also guards the access to events[4] below.
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ((Posted{events[i].kind, events[i].index, events[i].fret}), expected[i]) << i;
    // Event 4 is the plucked A string. The parameter is on the MIDI scale, so a setting of 100
    // would give about 0.787.
    EXPECT_FLOAT_EQ(events[4].velocity, parameter("velocity") / 127.0f);
}

TEST_F(InstrumentViewPlay, ChordSearchSetsTheChordOrShowsTheHint)
{
    set("voicing", 3.0f);
    // Roots count in semitones from C, so D is 2, and major is quality 0. The voicing was set to 3
    // beforehand so that its return to 0 can be seen.
    typeIntoChordSearch("D/F#");
    EXPECT_EQ(parameter("root"), 2.0f);
    EXPECT_EQ(parameter("quality"), 0.0f);
    EXPECT_EQ(parameter("bass"), 7.0f) << "F# is bass item 7: Any bass comes first";
    EXPECT_EQ(parameter("voicing"), 0.0f);
    EXPECT_EQ(find<juce::Label>("search-hint").getText(), "");
    EXPECT_EQ(find<juce::Label>("chord-title").getText(), "D/F#");

    // A symbol that can't be read must leave the chord as it was: root and bass keep the values of
    // D/F#.
    typeIntoChordSearch("Xm7");
    EXPECT_EQ(find<juce::Label>("search-hint").getText(), "Try C, Am7, Bbmaj9, F#m11 or D/F#");
    EXPECT_EQ(parameter("root"), 2.0f);
    EXPECT_EQ(parameter("bass"), 7.0f);

    // Lower case is accepted, and A is 9 semitones above C. The bass must go from 7 back to 0, or
    // the new chord would keep the F# of the old one.
    typeIntoChordSearch("am7");
    EXPECT_EQ(parameter("root"), 9.0f);
    EXPECT_EQ(parameter("bass"), 0.0f) << "no slash: any bass";
    EXPECT_EQ(find<juce::Label>("search-hint").getText(), "") << "a good symbol clears the hint";
}

TEST_F(InstrumentViewPlay, ShapeStepsWrapAndChordCombosResetTheVoicing)
{
    auto& voicing = find<juce::ComboBox>("voicing");
    const int count = voicing.getNumItems();
    // With fewer than three shapes, the last shape and the second could be the same, and the
    // checks on wrapping would prove little.
    ASSERT_GT(count, 2);
    // Item IDs are one more than the voicing parameter, because 0 means no selection in a JUCE
    // combo.
    EXPECT_EQ(voicing.getSelectedId(), 1);
    clickButton("shape-previous");
    EXPECT_EQ(parameter("voicing"), static_cast<float>(count - 1)) << "< on the first shape goes to the last";
    EXPECT_EQ(voicing.getSelectedId(), count);
    clickButton("shape-next");
    EXPECT_EQ(parameter("voicing"), 0.0f);
    clickButton("shape-next");
    EXPECT_EQ(parameter("voicing"), 1.0f);

    // The voicing is set to 2 again before each combo, so each of the three has to reset it on its
    // own.
    for (const char* id : {"root", "quality", "bass"})
    {
        set("voicing", 2.0f);
        auto& combo = find<juce::ComboBox>(id);
        // Moving three items on gives a different choice, and the modulo keeps it inside the list.
        // For the root this goes from 0 to 3, which is checked after the loop.
        combo.setSelectedItemIndex((combo.getSelectedItemIndex() + 3) % combo.getNumItems(),
                                   juce::sendNotificationSync);
        EXPECT_EQ(parameter("voicing"), 0.0f) << id;
    }
    EXPECT_EQ(parameter("root"), 3.0f);
}

TEST_F(InstrumentViewPlay, TheVoicingComboFollowsTheParameterModuloTheShapeCount)
{
    // A chord whose bass filter leaves exactly seven shapes in standard tuning.
    const auto& chords = processor.chordLibrary();
    // All three loops also test quality, so the first match ends the whole search. The bass runs
    // from -1, meaning any bass, to 11; the parameter counts from 0, hence the bass + 1 further
    // down.
    int root = -1, quality = -1, bass = -1;
    for (int q = 0; q < chords.qualityCount() && quality < 0; ++q)
        for (int r = 0; r < 12 && quality < 0; ++r)
            for (int b = -1; b < 12 && quality < 0; ++b)
                if (countShapes(chords, r, q, b, processor.currentTuning()) == 7)
                    root = r, quality = q, bass = b;
    // Quality is still -1 if nothing matched, and the parameters set next would be meaningless.
    ASSERT_GE(quality, 0) << "no chord with seven shapes";
    set("root", static_cast<float>(root));
    set("quality", static_cast<float>(quality));
    set("bass", static_cast<float>(bass + 1));
    set("voicing", 9.0f);
    view().timerCallback();
    auto& voicing = find<juce::ComboBox>("voicing");
    EXPECT_EQ(voicing.getNumItems(), 7);
    // The parameter holds 9 but there are seven shapes: 9 modulo 7 is 2, the third shape, which
    // has item ID 3.
    EXPECT_EQ(voicing.getSelectedId(), 3);
    EXPECT_TRUE(voicing.getText().startsWith("3 / 7 - fret ")) << voicing.getText();
}

TEST_F(InstrumentViewPlay, ChordNoteButtonsShareTheRowAndSwitchTheirStrings)
{
    // C major first shape sounds on five strings: 65 px buttons.
    const int xs[] = {44, 115, 186, 257, 328};
    // The low E string is muted in this shape. Its button gives up its place in the row, so the
    // loop below starts at string 1.
    EXPECT_FALSE(shown(find<juce::Button>("chord-note-0")));
    for (int s = 1; s < 6; ++s)
    {
        auto& note = find<juce::Button>("chord-note-" + juce::String(s));
        // The buttons stand 71 px apart, 65 px wide with a 6 px gap, so the fifth ends at 393.
        EXPECT_EQ(boundsInView(note), juce::Rectangle<int>(xs[s - 1], 751, 65, 35)) << s;
        EXPECT_TRUE(note.getToggleState());
    }
    // The A string at fret 3 sounds C3, the root of the chord. The D string at fret 2 sounds E3,
    // which is not the root.
    EXPECT_EQ(find<juce::Button>("chord-note-1").getButtonText(), "C3");
    EXPECT_TRUE(static_cast<bool>(find<juce::Button>("chord-note-1").getProperties()["rootTone"]));
    EXPECT_FALSE(static_cast<bool>(find<juce::Button>("chord-note-2").getProperties()["rootTone"]));
    // The tooltip numbers strings as guitarists do, from the high E as 1, so index 2 is string 4.
    EXPECT_EQ(find<juce::Button>("chord-note-2").getTooltip(),
              "E3 / string 4. Click to include/exclude this string in strums, picking and MIDI chords.");

    clickButton("chord-note-3");
    EXPECT_EQ(parameter("stringG"), 0.0f);
    view().timerCallback();
    // Five strings sound in the shape and G is now off, hence 4/5. The shape itself is unchanged.
    EXPECT_EQ(find<juce::Label>("shape-status").getText(), "104 shapes / 4/5 strings / capo 0");

    // A shape on four strings: 83 px buttons.
    const auto& chords = processor.chordLibrary();
    // Takes the first of 40 voicings of C major, with any bass, that sounds on four strings. The
    // check after the loop catches the case where none is found.
    for (int v = 0; v < 40; ++v)
        if (playedStringCount(getShape(chords, 0, 0, v, -1, processor.currentTuning())) == 4)
        {
            set("voicing", static_cast<float>(v));
            view().timerCallback();
            break;
        }
    ASSERT_EQ(playedStringCount(processor.currentChordShape()), 4);
    std::vector<int> lefts;
    // The four sounding strings differ from shape to shape, so the positions are gathered from the
    // buttons that show, whichever they are.
    for (int s = 0; s < 6; ++s)
        if (auto& note = find<juce::Button>("chord-note-" + juce::String(s)); shown(note))
        {
            EXPECT_EQ(note.getWidth(), 83);
            lefts.push_back(boundsInView(note).getX());
        }
    // Four buttons of 83 px with 6 px gaps, 89 px apart, fill the row from 44 to 394.
    EXPECT_EQ(lefts, (std::vector<int>{44, 133, 222, 311}));
}

TEST_F(InstrumentViewPlay, AChordWithoutAPlayableShapeSaysSo)
{
    // A bass that no C major shape has in standard tuning.
    const auto& chords = processor.chordLibrary();
    // Finds the bass by asking the library rather than naming a note.
    int bass = -1;
    for (int b = 0; b < 12 && bass < 0; ++b)
        if (countShapes(chords, 0, 0, b, processor.currentTuning()) == 0)
            bass = b;
    ASSERT_GE(bass, 0);
    // The parameter is the bass note plus one, since 0 is any bass, and the item ID is one more
    // again. A bass of 6 would be ID 8.
    find<juce::ComboBox>("bass").setSelectedId(bass + 2, juce::sendNotificationSync);
    auto& voicing = find<juce::ComboBox>("voicing");
    EXPECT_EQ(voicing.getNumItems(), 0);
    // An empty list has no item to select, so the combo's placeholder carries the message.
    EXPECT_EQ(voicing.getTextWhenNothingSelected(), "No matching shape");
    EXPECT_EQ(find<juce::Label>("shape-status").getText(), "No playable shape. Try another bass or tuning.");
    for (int s = 0; s < 6; ++s)
        EXPECT_FALSE(find<juce::Button>("chord-note-" + juce::String(s)).isVisible());
}

TEST_F(InstrumentViewPlay, TuningPageSetsStringsCapoAndPresets)
{
    // Capo IDs also start at 1, with "No capo" first, so ID 4 is fret 3.
    find<juce::ComboBox>("capo").setSelectedId(4, juce::sendNotificationSync);
    EXPECT_EQ(parameter("capo"), 3.0f);
    set("capo", 0.0f);
    EXPECT_EQ(find<juce::ComboBox>("capo").getText(), "No capo");

    auto& lowE = find<juce::ComboBox>("tuneLowE");
    lowE.setSelectedId(11, juce::sendNotificationSync); // E2 - 12 + 10 = D2
    // In MIDI notes: E2 is 40, the lowest item is 28, and ten semitones above it is 38.
    EXPECT_EQ(parameter("tuneLowE"), 38.0f);
    EXPECT_EQ(lowE.getText(), "D2");
    // Whether a stored tuning has these open notes depends on the store, and -1 means that none
    // has. Both outcomes are checked: the placeholder name or the matching preset.
    const int index = processor.tuningStore().indexOf(processor.currentTuning().openNotes);
    auto& presets = find<juce::ComboBox>("tuning-preset");
    if (index < 0)
        EXPECT_EQ(presets.getText(), "Custom tuning");
    else
        EXPECT_EQ(presets.getSelectedId(), index + 1);

    // ID 1 is entry 0 of the store. Choosing it must write the string parameters, which takes the
    // low E string back from D2 to E2.
    presets.setSelectedId(1, juce::sendNotificationSync);
    EXPECT_EQ(parameter("tuneLowE"), static_cast<float>(processor.tuningStore().entries()[0].notes[0]));
    view().timerCallback();
    EXPECT_EQ(presets.getSelectedId(), 1);
    EXPECT_EQ(lowE.getText(), "E2");
}

TEST_F(InstrumentViewPlay, SavingATuningUnderARejectedNameWarnsAndKeepsTheList)
{
    auto& presets = find<juce::ComboBox>("tuning-preset");
    const int before = presets.getNumItems();
    // Searches the open modal windows by title and returns null if there is none, so it can be
    // polled while messages are pumped.
    auto dialog = [](const juce::String& title) -> juce::AlertWindow*
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        for (int i = 0; i < modal.getNumModalComponents(); ++i)
            if (auto* w = dynamic_cast<juce::AlertWindow*>(modal.getModalComponent(i));
                w && w->getName() == title)
                return w;
        return nullptr;
    };
    // Clicks the dialog's button with the given caption, since the dialog's buttons are told apart
    // here by text alone.
    auto press = [](juce::AlertWindow& window, const juce::String& buttonText)
    {
        for (auto* child : window.getChildren())
            if (auto* b = dynamic_cast<juce::Button*>(child); b && b->getButtonText() == buttonText)
                MouseDriver(*b).click(b->getLocalBounds().toFloat().getCentre());
    };

    // triggerClick acts through the message queue, so the dialog is not there yet when the call
    // returns and has to be waited for.
    find<juce::Button>("save-tuning").triggerClick();
    ASSERT_TRUE(pumpMessagesUntil([&] { return dialog("Save tuning") != nullptr; }, patienceMs));
    auto* window = dialog("Save tuning");
    EXPECT_EQ(window->getTextEditorContents("name"), "My tuning");
    EXPECT_NE(dynamic_cast<CorvelLook*>(&window->getLookAndFeel()), nullptr) << "the instrument's look";
    // The name of the store's first entry is already taken, which is what makes the store refuse
    // it.
    window->getTextEditor("name")->setText(processor.tuningStore().entries()[0].name);
    press(*window, "Save");
    ASSERT_TRUE(pumpMessagesUntil([&] { return dialog("Could not save tuning") != nullptr; }, patienceMs));
    EXPECT_NE(dynamic_cast<CorvelLook*>(&dialog("Could not save tuning")->getLookAndFeel()), nullptr);
    EXPECT_EQ(presets.getNumItems(), before);
    // Closes the warning so that it does not stay modal over the second attempt.
    if (auto* warning = dialog("Could not save tuning"))
        warning->exitModalState(0);

    // The second attempt uses a new name, to show that a refusal does not block later saving.
    find<juce::Button>("save-tuning").triggerClick();
    ASSERT_TRUE(pumpMessagesUntil([&] { return dialog("Save tuning") != nullptr; }, patienceMs));
    // The old pointer belonged to the first dialog, so the new one has to be looked up.
    window = dialog("Save tuning");
    window->getTextEditor("name")->setText("View test drop D");
    press(*window, "Save");
    EXPECT_TRUE(pumpMessagesUntil([&] { return presets.getNumItems() == before + 1; }, patienceMs));
    // Item indices start at 0, so index before is the one just past the old list: the new tuning
    // is added at the end.
    EXPECT_EQ(presets.getItemText(before), "View test drop D");
    // The tuning was written to a file on disk. Removing it keeps it out of the preset list of
    // later tests.
    EXPECT_TRUE(processor.tuningStore().userFile().deleteFile());
}

TEST_F(InstrumentViewPlay, AChordKeyFromMidiLeadsTheChordCardUntilAComboChoosesAgain)
{
    processor.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    // One audio block followed by one tick, so the view shows what the block did. The MIDI is
    // taken by value because processBlock needs a buffer it may change.
    const auto block = [&](juce::MidiBuffer midi = {})
    {
        processor.processBlock(buffer, midi);
        view().timerCallback();
    };
    set("midiMode", 1.0f);
    // Runs a block in the new MIDI mode before any note arrives.
    block();
    juce::MidiBuffer key;
    // Note 62 is a D: 62 modulo 12 is 2, the root expected below.
    key.addEvent(juce::MidiMessage::noteOn(1, 62, static_cast<juce::uint8>(100)), 0);
    block(key);
    ASSERT_EQ(processor.chordKeysRoot(), 2);
    EXPECT_EQ(find<juce::Label>("chord-title").getText(), "D") << "the D key leads over the root parameter C";
    // The key changes only what is played and titled. The root parameter, and the combo with it,
    // stay on C.
    EXPECT_EQ(find<juce::ComboBox>("root").getText(), "C");

    // ID 10 is root 9. Neither a tick nor an audio block runs before the next two checks, so the
    // combo itself has to clear the key and refresh the title.
    find<juce::ComboBox>("root").setSelectedId(10, juce::sendNotificationSync); // A
    EXPECT_EQ(processor.chordKeysRoot(), -1) << "a chord chosen in the card replaces the key's at once";
    EXPECT_EQ(find<juce::Label>("chord-title").getText(), "A") << "before any audio block";
    // A further block shows that the processor does not bring the old key back.
    block();
    EXPECT_EQ(processor.chordKeysRoot(), -1);
    EXPECT_EQ(find<juce::Label>("chord-title").getText(), "A");
    processor.releaseResources();
}

TEST_F(InstrumentViewPlay, AChordFoundBySearchReplacesTheChordKeyEvenWhenTheParametersStay)
{
    processor.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    // Unlike the block in the test above, this one does not tick the view, so the title after the
    // search comes from the search alone.
    const auto block = [&](juce::MidiBuffer midi = {}) { processor.processBlock(buffer, midi); };
    set("midiMode", 1.0f);
    block();
    juce::MidiBuffer key;
    key.addEvent(juce::MidiMessage::noteOn(1, 62, static_cast<juce::uint8>(100)), 0);
    block(key);
    view().timerCallback();
    ASSERT_EQ(find<juce::Label>("chord-title").getText(), "D");

    // No parameter changes value here, so nothing that waits for a parameter change would notice.
    // The search has to drop the chord key itself.
    typeIntoChordSearch("C"); // the chord the parameters already hold
    EXPECT_EQ(processor.chordKeysRoot(), -1);
    EXPECT_EQ(find<juce::Label>("chord-title").getText(), "C");
    // The engine needs a block to take over the chord before its shape is read.
    block();
    const auto played = processor.guitarEngine().currentChordShape();
    EXPECT_EQ(played.frets, processor.currentChordShape().frets) << "the engine plays the chord found too";
    EXPECT_EQ(processor.chordKeysRoot(), -1);
    processor.releaseResources();
}

} // namespace rasmet::test
