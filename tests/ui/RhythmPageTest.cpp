// The performance card's Rhythm page, driven through its controls' own mouse handlers, on a
// processor whose user presets and patterns live in a folder of the test's own.
#include "ViewFixture.h"

#include "presets/UserPatterns.h"
#include "rhythm/FactoryPatterns.h"
#include "ui/sections/RhythmPage.h"

namespace rasmet::test
{
namespace
{
struct RhythmPageView : ::testing::Test
{
    RhythmPageView()
    {
        processor.setPlayConfigDetails(0, 2, 48000.0, 512);
        processor.prepareToPlay(48000.0, 512);
        view().setPerformancePage(static_cast<int>(PerformancePage::rhythm));
        view().timerCallback();
    }
    ~RhythmPageView() override
    {
        editor.reset();
        removeFolderLockFile(processor.getName(), processor.userPatterns().folder());
    }

    InstrumentView& view() { return editor->instrumentView(); }
    RhythmPage& page() { return find<RhythmPage>(view(), "rhythm-page"); }
    StepGrid& grid() { return page().stepGrid(); }

    void clickCell(int cell, juce::ModifierKeys modifiers = {})
    {
        const auto centre = grid().cellBounds(cell).getCentre();
        if (modifiers.isAnyModifierKeyDown() || modifiers.isPopupMenu())
            MouseDriver(grid()).click(centre, modifiers);
        else
            MouseDriver(grid()).click(centre);
        view().timerCallback();
    }

    void set(Param p, float value) { processor.setParameterFromEditor(p, value); }
    void set(Param p, RhythmGrid grid) { set(p, static_cast<float>(choiceIndex(grid))); }

    void play(int blocks)
    {
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
            processor.processBlock(buffer, midi);
    }

    SampleLibrary& library = loadedTestLibrary();
    TemporaryFolder folder;
    CorvelProcessor processor{folder.child("Presets")};
    std::unique_ptr<CorvelEditor> editor{std::make_unique<CorvelEditor>(processor)};
};
} // namespace

TEST_F(RhythmPageView, TheStepGridEditsThePatternUnderTheMouse)
{
    ASSERT_TRUE(shownIn(view(), grid()));
    EXPECT_EQ(grid().cellCount(), 8);

    // A click moves a step on to the next stroke kind; a right click back; a shift-click accents.
    clickCell(1); // '.' to D
    EXPECT_EQ(processor.rhythmPattern().steps, "DDDU.UDU");
    clickCell(0); // D to U
    EXPECT_EQ(processor.rhythmPattern().steps, "UDDU.UDU");
    clickCell(0, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(processor.rhythmPattern().steps, "DDDU.UDU");
    clickCell(3, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(processor.rhythmPattern().steps, "DDD>U.UDU");
    clickCell(4, juce::ModifierKeys::shiftModifier); // a rest takes no accent
    EXPECT_EQ(processor.rhythmPattern().steps, "DDD>U.UDU");
    EXPECT_EQ(find<juce::ComboBox>(view(), "rhythm-pattern").getText(), "Pop eighths (edited)");

    // Two bars of sixteenths: 32 cells; a click past the text writes out every cell.
    set(Param::rhythmGrid, RhythmGrid::sixteenth);
    set(Param::rhythmBars, 2);
    view().timerCallback();
    EXPECT_EQ(grid().cellCount(), 32);
    clickCell(31);
    EXPECT_EQ(processor.rhythmPattern().steps, "DDD>U.UDUDDD>U.UDUDDD>U.UDUDDD>U.UDd"); // U to d
}

TEST_F(RhythmPageView, ThePatternMenuTheHoldAndTheLitStep)
{
    auto& menu = find<juce::ComboBox>(view(), "rhythm-pattern");
    EXPECT_GE(menu.getNumItems(), factoryPatternCount);
    const int funk = findFactoryPattern("Funk syncopated");
    menu.setSelectedId(funk + 1, juce::sendNotificationSync);
    const auto chosen = processor.rhythmPattern();
    EXPECT_EQ(chosen.steps, factoryPatternRecord(funk).steps);
    EXPECT_EQ(processor.getParameterValue("rhythmGrid"), 2.0f);
    EXPECT_NEAR(processor.getParameterValue("rhythmSwing"), 10.0f, 1e-3f);

    // "Play" holds the parameter chord: with the player on, the steps run and the grid lights them.
    MouseDriver(find<juce::Button>(view(), "rhythm-on")).click({5, 5});
    EXPECT_EQ(processor.getParameterValue("rhythm"), 1.0f);
    auto& hold = find<juce::Button>(view(), "rhythm-play");
    MouseDriver(hold).click({5, 5});
    EXPECT_TRUE(processor.rhythmHeld());
    play(20);
    view().timerCallback();
    EXPECT_GE(processor.rhythmCell(), 0);
    EXPECT_EQ(grid().litCell(), processor.rhythmCell());
    MouseDriver(hold).click({5, 5});
    EXPECT_FALSE(processor.rhythmHeld());
}

TEST_F(RhythmPageView, SavedPatternsAreListedAndTheMidiHandleDragsAFileOfTheStrings)
{
    page().saveNamed("Porch swing", "Folk", false);
    auto& store = processor.userPatterns();
    ASSERT_TRUE(store.exists("Porch swing"));
    EXPECT_EQ(processor.rhythmPattern().name, "Porch swing");
    page().fillPatternMenu();
    auto& menu = find<juce::ComboBox>(view(), "rhythm-pattern");
    EXPECT_EQ(menu.getItemText(menu.getNumItems() - 1), "Porch swing");
    EXPECT_EQ(menu.getText(), "Porch swing");

    // Dragged out, the handle hands over the pattern over the chord (C: x 3 2 0 1 0), one channel per
    // string, channel 1 the high E.
    juce::File dragged;
    auto& handle = page().midiHandle();
    handle.startExternalDrag = [&dragged](const juce::File& file)
    {
        dragged = file;
        return true;
    };
    MouseDriver(handle).stroke({{5, 5}, {15, 5}, {30, 8}});
    ASSERT_TRUE(dragged.existsAsFile());
    juce::FileInputStream in(dragged);
    juce::MidiFile midi;
    ASSERT_TRUE(midi.readFrom(in));
    std::set<std::pair<int, int>> stringsAndNotes;
    int noteOns = 0;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* event : *midi.getTrack(t))
            if (event->message.isNoteOn())
            {
                ++noteOns;
                stringsAndNotes.insert({event->message.getChannel(), event->message.getNoteNumber()});
            }
    // D.DU.UDU: three down and three up strums of five strings.
    EXPECT_EQ(noteOns, 30);
    EXPECT_EQ(stringsAndNotes, (std::set<std::pair<int, int>>{{5, 48}, {4, 52}, {3, 55}, {2, 60}, {1, 64}}));
    dragged.deleteFile();
    dragged.getParentDirectory().deleteFile(); // the drag folder, when nothing else is in it
}

TEST_F(RhythmPageView, TheChordTitleShowsTheChordTheKeysName)
{
    set(Param::midiMode, 1);
    set(Param::chordRecognition, 1);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    for (int key : {40, 43, 48}) // E G C
        midi.addEvent(juce::MidiMessage::noteOn(1, key, 0.8f), 0);
    processor.processBlock(buffer, midi);
    processor.processBlock(buffer, midi);
    view().timerCallback();
    EXPECT_EQ(find<juce::Label>(view(), "chord-title").getText(), "C/E");
}

} // namespace rasmet::test
