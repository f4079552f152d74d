// What the instrument view shows of the processor's live state, at every window size, and across
// closing and reopening the editor.
#include "ViewFixture.h"
#include "ui/MeterReadout.h"

namespace rasmet::test
{

TEST(MeterReadout, SegmentsAndTextsFollowTheLevel)
{
    // The peak is a linear gain, as read from audio samples, while the text is in decibels.
    struct Case
    {
        float peak;
        int litSegments;
        const char* text;
    };
    // A gain of 1.0e-7 is -140 dB and reads as silence. A gain of 1.5 is above full scale, about
    // 3.5 dB: the text shows it, but no more segments light than at -2 dB.
    const Case cases[] = {
        {0.0f, 0, "-inf dBFS"},
        {1.0e-7f, 0, "-inf dBFS"}, // below the floor
        {juce::Decibels::decibelsToGain(-46.0f), 1, "-46.0 dBFS"},
        {juce::Decibels::decibelsToGain(-2.0f), 23, "-2.0 dBFS"},
        {1.5f, 23, "3.5 dBFS"},
    };
    for (const auto& c : cases)
    {
        const float db = meter::decibels(c.peak);
        int lit = 0;
        for (int i = 0; i < meter::segmentCount; ++i)
            lit += meter::segmentLit(i, db) ? 1 : 0;
        EXPECT_EQ(lit, c.litSegments) << c.peak;
        // The count alone would also accept lit segments with a dark one at the bottom.
        EXPECT_TRUE(lit == 0 || meter::segmentLit(0, db)) << "segments light from the bottom";
        EXPECT_EQ(meter::levelText(db), c.text) << c.peak;
    }
    EXPECT_EQ(meter::voiceText(1), "1 voice");
    EXPECT_EQ(meter::voiceText(0), "0 voices");
    EXPECT_EQ(meter::voiceText(12), "12 voices");
}

struct InstrumentViewShow : ViewFixture
{
};

TEST_F(InstrumentViewShow, TheWholeDesignScalesToTheWindowAndMousePositionsMapToDesignPixels)
{
    // JUCE finds no component at a position in an invisible parent, so the hit test below needs
    // this.
    editor->setVisible(true);
    for (const auto size : {juce::Point<int>{1100, 708}, juce::Point<int>{1848, 1190}})
    {
        editor->setSize(size.x, size.y);
        // Gives 0.8333 for the small window and 1.4 for the large one.
        const float scale = static_cast<float>(size.x) / 1320.0f;
        // The view keeps its design size in every window. Only its transform changes, which is why
        // the layout can be given in design pixels.
        EXPECT_EQ(view().getBounds(), juce::Rectangle<int>(0, 0, 1320, 850));
        EXPECT_NEAR(view().getTransform().mat00, scale, 1.0e-4f);
        // Width and height scale separately. At 1100 x 708 the factors are about 0.83333 and
        // 0.83294, further apart than the tolerance, so a single factor for both would fail.
        EXPECT_NEAR(view().getTransform().mat11, static_cast<float>(size.y) / 850.0f, 1.0e-4f);
        EXPECT_EQ(editor->getLocalArea(&view(), view().getLocalBounds()), editor->getLocalBounds())
            << "the whole design shows at " << size.x << " x " << size.y;

        // The Stop button's centre in design pixels, where the mouse meets it in the window.
        const juce::Point<float> design{493.0f, 447.0f};
        // At scale 1.4 the point (493, 447) becomes (690, 626). Rounding to whole pixels moves it
        // slightly, so the way back is checked to within one design pixel.
        const auto inWindow = (design * scale).roundToInt();
        auto* hit = editor->getComponentAt(inWindow);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->getComponentID(), "stop");
        EXPECT_TRUE(view().getLocalPoint(editor.get(), inWindow.toFloat()).getDistanceFrom(design) < 1.0f);
    }
    // The smallest and largest window allowed are the two sizes tried above.
    EXPECT_EQ(editor->getConstrainer()->getMinimumWidth(), 1100);
    EXPECT_EQ(editor->getConstrainer()->getMaximumHeight(), 1190);
    EXPECT_NEAR(editor->getConstrainer()->getFixedAspectRatio(), 1320.0 / 850.0, 1.0e-9);
}

TEST_F(InstrumentViewShow, ReopeningTheEditorReturnsToThePageInTheState)
{
    auto& pedalsTab = find<juce::Button>("performance-pedals");
    MouseDriver(pedalsTab).click(pedalsTab.getLocalBounds().toFloat().getCentre());
    juce::MemoryBlock state;
    // The page is saved with the processor's state, so it must be read after the click.
    processor.getStateInformation(state);
    editor.reset();

    CorvelProcessor restored;
    // The state is loaded before the editor is made, so the new editor has to open on the saved
    // page without a tick.
    restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    CorvelEditor reopened(restored);
    // The fixture's own editor is gone by now, so the checks below name this view explicitly
    // instead of using the fixture's helpers.
    auto& view = reopened.instrumentView();
    EXPECT_EQ(view.performancePage(), 3);
    EXPECT_TRUE(test::find<juce::Button>(view, "performance-pedals").getToggleState());
    EXPECT_TRUE(shownIn(view, test::find<juce::Component>(view, "distortion-pedals")));

    // A state loaded while the editor is open moves it to that state's page at the next tick.
    CorvelProcessor other;
    other.setPerformancePage(1);
    juce::MemoryBlock tuningState;
    other.getStateInformation(tuningState);
    restored.setStateInformation(tuningState.getData(), static_cast<int>(tuningState.getSize()));
    view.timerCallback();
    EXPECT_EQ(view.performancePage(), 1);
    EXPECT_TRUE(shownIn(view, test::find<juce::Component>(view, "tuning-preset")));
}

TEST_F(InstrumentViewShow, StatusLineNamesTheLibraryAndTheChordCount)
{
    view().timerCallback();
    // Built from the library's own status and shape count, so the test holds whatever samples are
    // installed.
    EXPECT_EQ(find<juce::Label>("library-status").getText(),
              library.getStatus() + "  /  " + juce::String(processor.chordLibrary().shapeCount()) +
                  " chord shapes");
    EXPECT_TRUE(find<juce::Button>("locate-samples").isEnabled()) << "the library is not loading";
    EXPECT_EQ(find<juce::Label>("tempo-label").getText(), "100.0 bpm");
}

} // namespace rasmet::test
