// The pedal and gesture panels as the instrument view holds them on its Distortion and Noises pages.
#include "ViewFixture.h"
#include "ui/GesturesPanel.h"
#include "ui/PedalPanel.h"

namespace rasmet::test
{

struct PerformancePanelsInView : ViewFixture
{
    // Clicks the middle of the tab and runs the view's timer callback by hand, so that the page
    // change has been taken up before a test looks at its controls.
    void openPage(const char* tabId)
    {
        auto& tab = find<juce::Button>(tabId);
        MouseDriver(tab).click(tab.getLocalBounds().toFloat().getCentre());
        view().timerCallback();
    }
};

TEST_F(PerformancePanelsInView, TheDistortionAndNoisesPagesHoldTheLivePanels)
{
    openPage("performance-pedals");
    auto& pedals = find<PedalPanel>("distortion-pedals");
    ASSERT_TRUE(pedals.isVisible());
    auto& drive = find<juce::Slider>("pedalDrive");
    // A JUCE slider keeps its value box as a child Label and offers no accessor for it, so it is
    // found by its type.
    for (auto* child : drive.getChildren())
    {
        if (auto* box = dynamic_cast<juce::Label*>(child))
        {
            EXPECT_EQ(box->findColour(juce::Label::outlineColourId), juce::Colour(0x00000000))
                << "the value box is drawn in the view's look, without an outline";
        }
    }
    // Item id 4 stands for model 3, as ids start at 1.
    find<juce::ComboBox>("pedal-model").setSelectedId(4, juce::sendNotificationSync);
    pedals.timerCallback();
    EXPECT_EQ(parameter("pedalModel"), 3.0f);
    EXPECT_EQ(find<juce::Label>("pedal-drive-label").getText(), "Sustain");

    openPage("performance-gestures");
    auto& gestures = find<GesturesPanel>("recorded-gestures");
    ASSERT_TRUE(gestures.isVisible());
    // The pedal panel is still there after the page change, only hidden, so the reference to it
    // stays usable.
    EXPECT_FALSE(pedals.isVisible());
    gestures.timerCallback();
    EXPECT_EQ(gestures.visiblePadCount(), 14) << "the archtop's gestures";
    auto& pad = find<juce::Button>("gesture-pad-3");
    MouseDriver(pad).click(pad.getLocalBounds().toFloat().getCentre());
    const auto events = postedEvents();
    // Must hold before events[0] is read; one click may post one event only.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EditorEvent::Gesture);
    EXPECT_EQ(events[0].index, 3);
}

} // namespace rasmet::test
