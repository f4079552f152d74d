/*
 * Tests a panel of gesture pads on a real processor. Its pads, labels and key switch follow the
 * selected guitar family, a pad click queues an editor event, and a gesture started from elsewhere
 * lights its pad. The tests change the processor first and then call timerCallback by hand, which
 * is where the panel takes up the new state. Most run on an already loaded sample library; the
 * last builds its own harness to see the panel with no samples.
 */
#include "ui/GesturesPanel.h"
#include "ViewFixture.h"
#include "samples/SampleLibrary.h"
#include "support/ProcessorHarness.h"
#include "ui/UserInput.h"

#include "core/EditorFacade.h"
#include <gtest/gtest.h>

namespace rasmet
{
namespace
{
// Family indices, passed as plain ints to both selectGuitarFamily and getSampleSet, so they must
// keep the processor's own numbering.
constexpr int archtop = 0, humbucker = 1, sStyle = 2, tStyle = 3, sgLead = 4;

// A processor on the shared test library, which has loaded every guitar.
class GesturesPanelTest : public ::testing::Test
{
protected:
    CorvelProcessor& processor() { return harness.processor; }

    void showFamily(int family)
    {
        processor().selectGuitarFamily(family);
        panel.timerCallback();
    }

    SampleLibrary& library = test::loadedTestLibrary(); // before the processor, which shares it
    // Destruction runs in reverse order: the panel goes first, then the facade it was built on,
    // then the processor under both.
    test::ProcessorHarness harness;
    EditorFacade facade{harness.processor};
    GesturesPanel panel{facade};
};

TEST_F(GesturesPanelTest, PadsFollowTheGuitarAndItsRecordedGestures)
{
    // Without both sample sets the pad counts below would fail for want of samples, so the test
    // stops here and prints the library's status.
    ASSERT_NE(processor().sampleLibrary().getSampleSet(archtop), nullptr)
        << processor().sampleLibrary().getStatus();
    ASSERT_NE(processor().sampleLibrary().getSampleSet(humbucker), nullptr);

    showFamily(archtop);
    ASSERT_EQ(panel.visiblePadCount(), 14);
    EXPECT_EQ(panel.pad(0).getName(), "String 1");
    EXPECT_EQ(panel.pad(13).getName(), "Perc 4");
    // Pads take consecutive keys from MIDI 90, so pad 13 sits on 90 + 13 = 103, which is G7 when
    // 60 is C4.
    EXPECT_EQ(panel.pad(0).subtitle, "F#6 / 90");
    EXPECT_EQ(panel.pad(13).subtitle, "G7 / 103");
    EXPECT_EQ(panel.pad(0).getTooltip(),
              juce::String::fromUTF8("String 1 \xe2\x80\x94 5 recorded takes. MIDI F#6 / 90"));
    EXPECT_EQ(panel.pad(13).getTooltip(),
              juce::String::fromUTF8("Perc 4 \xe2\x80\x94 4 recorded takes. MIDI G7 / 103"));
    // Counting from 0, pad 5 is in row 5 / 4 = 1 and column 5 % 4 = 1.
    EXPECT_EQ(panel.pad(5).getBounds(), juce::Rectangle<int>(105, 54, 84, 29)) << "four to a line";
    EXPECT_EQ(panel.range().getText(), "F#6 - G7\nMIDI 90 - 103");
    EXPECT_TRUE(panel.availabilityLines().isEmpty());
    EXPECT_TRUE(panel.level().isVisible());
    EXPECT_EQ(panel.level().getTextFromValue(processor().getParameterValue("gestureLevel")), "50 %");
    EXPECT_TRUE(panel.level().getTooltip().endsWith("Double-click: 50%."));

    // One button serves two parameters, so the test checks that the click sets one and leaves the
    // other off.
    test::MouseDriver(panel.midiKeys()).click({10.0f, 10.0f});
    EXPECT_GT(processor().getParameterValue("archtopGestureKeys"), 0.5f)
        << "Archtop keys have their own switch";
    EXPECT_LT(processor().getParameterValue("gestureKeys"), 0.5f);

    showFamily(humbucker);
    ASSERT_EQ(panel.visiblePadCount(), 7);
    const char* names[] = {"Fret move",  "Dead hit 1", "Dead hit 2", "Dead hit 3",
                           "Dead hit 4", "Dead hit 5", "Pick rest"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(panel.pad(i).getName(), names[i]);
    EXPECT_EQ(panel.pad(6).subtitle, "C7 / 96");
    EXPECT_EQ(panel.pad(4).getBounds(), juce::Rectangle<int>(134, 73, 112, 36)) << "three to a line";
    EXPECT_EQ(panel.range().getText(), "F#6 - C7\nMIDI 90 - 96");
    // The Archtop switch was turned on above and nothing has turned it off, so an unlit button
    // shows that the binding itself moved.
    EXPECT_FALSE(panel.midiKeys().getToggleState()) << "now bound to the other guitars' switch";
    test::MouseDriver(panel.midiKeys()).click({10.0f, 10.0f});
    EXPECT_GT(processor().getParameterValue("gestureKeys"), 0.5f);

    // The first pass comes straight from the Humbucker layout, so seven pads and both controls
    // have to disappear.
    for (const int family : {sStyle, tStyle, sgLead})
    {
        showFamily(family);
        EXPECT_EQ(panel.visiblePadCount(), 0) << "family " << family;
        EXPECT_FALSE(panel.level().isVisible());
        EXPECT_FALSE(panel.midiKeys().isVisible());
        EXPECT_EQ(panel.availabilityLines(),
                  juce::StringArray("Recorded gestures are available", "on Archtop and Humbucker."));
    }
}

TEST_F(GesturesPanelTest, APadPlaysItsGestureAndAnyStartFlashesItsPad)
{
    showFamily(archtop);
    processor().setParameterFromEditor("velocity", 100.0f);
    test::MouseDriver(panel.pad(3)).click({20.0f, 10.0f});
    const auto events = test::takeEditorEvents(processor());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EditorEvent::Gesture);
    EXPECT_EQ(events[0].index, 3);
    // The parameter is in MIDI units and the event carries a fraction: 100 / 127 is about 0.787.
    EXPECT_FLOAT_EQ(events[0].velocity, 100.0f / 127.0f);
    EXPECT_EQ(events[0].sampleSetFilter, processor().sampleSetIndex());

    // Gesture 2 from its MIDI key, without touching the pad.
    processor().setParameterFromEditor("archtopGestureKeys", 1.0f);
    juce::MidiBuffer midi;
    // Archtop keys start at 90, so note 92 is index 92 - 90 = 2.
    midi.addEvent(juce::MidiMessage::noteOn(1, 92, 0.9f), 0);
    harness.process(midi);
    ASSERT_EQ(processor().lastGesture(), 2);

    // The first tick notices the start and sets full brightness; the fade begins only with the
    // next one.
    panel.timerCallback();
    EXPECT_FLOAT_EQ(panel.pad(2).flash, 1.0f);
    EXPECT_FLOAT_EQ(panel.pad(1).flash, 0.0f);
    panel.timerCallback();
    EXPECT_FLOAT_EQ(panel.pad(2).flash, 0.76f);
    // Two ticks have been made already. The limit of 100 ends the loop if the flash never reaches
    // zero.
    int ticks = 2;
    while (panel.pad(2).flash > 0.0f && ticks < 100)
    {
        panel.timerCallback();
        ++ticks;
    }
    EXPECT_EQ(panel.pad(2).flash, 0.0f);
    EXPECT_LE(ticks, 20) << "fades within about a second at 24 ticks a second";
}

// A plain TEST, because the fixture would load the library that has to be absent here.
TEST(GesturesPanelWithoutSamples, ArchtopAndHumbuckerAskForTheLibrary)
{
    test::ProcessorHarness harness;
    auto& library = harness.processor.sampleLibrary();
    if (library.getSampleSet(archtop) != nullptr)
        GTEST_SKIP() << "this process already shares a loaded library";
    // Waits at most 3000 * 10 ms = 30 s for a load in progress to end, since the panel is checked
    // in its settled state.
    for (int wait = 0; wait < 3000 && library.isLoading(); ++wait)
        juce::Thread::sleep(10);
    EditorFacade facade(harness.processor);
    GesturesPanel panel(facade);
    for (const int family : {archtop, humbucker})
    {
        harness.processor.selectGuitarFamily(family);
        panel.timerCallback();
        EXPECT_EQ(panel.visiblePadCount(), 0);
        EXPECT_EQ(panel.availabilityLines(), juce::StringArray("Check the sample library."));
    }
}

} // namespace
} // namespace rasmet
