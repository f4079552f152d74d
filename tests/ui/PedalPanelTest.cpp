/*
 * Drives a pedal panel on a real processor and checks that the two stay in step both ways. Changes
 * go in through the panel's own controls or straight into the processor's parameters; the checks
 * then read parameter values and the captions, tooltips, colours and preset box on show. No timer
 * is waited for: after a change that the panel has to show, the tests call its timerCallback
 * themselves. The fixture builds processor, facade and panel afresh for each test, so no setting
 * carries over.
 */
#include "ui/PedalPanel.h"
#include "effects/PedalModels.h"
#include "support/ProcessorHarness.h"
#include "ui/UserInput.h"

#include "core/EditorFacade.h"
#include <gtest/gtest.h>

namespace rasmet
{
namespace
{
// Models count from 0, as the pedalModel parameter does. Item ids in the model box are one higher,
// because JUCE keeps id 0 for no selection: ratModel 2 is chosen as id 3.
constexpr int ratModel = 2, bigMuffModel = 3;

// What the box shows: its item, or its text for no selection.
juce::String shownText(const juce::ComboBox& box)
{
    return box.getSelectedId() > 0 ? box.getText() : box.getTextWhenNothingSelected();
}

class PedalPanelTest : public ::testing::Test
{
protected:
    CorvelProcessor& processor() { return harness.processor; }
    float value(const char* id) { return processor().getParameterValue(id); }

    // Chooses an item and brings the panel up to date, so the checks can follow directly.
    void choose(juce::ComboBox& box, int id)
    {
        // The synchronous notification runs the box's listeners before this call returns. An
        // asynchronous one would still be waiting when timerCallback runs.
        box.setSelectedId(id, juce::sendNotificationSync);
        panel.timerCallback();
    }

    // Turns a knob as a user does: press on it and drag upwards.
    void turn(juce::Slider& slider, float pixels)
    {
        test::MouseDriver mouse(slider);
        // The press lands 10 pixels above the slider's centre. Y grows downwards, so subtracting
        // moves up: with pixels at 20 the stroke ends 30 pixels above the centre.
        const auto centre = slider.getLocalBounds().getCentre().toFloat() - juce::Point<float>(0.0f, 10.0f);
        mouse.stroke({centre, centre - juce::Point<float>(0.0f, pixels)});
        panel.timerCallback();
    }

    // The order of these three members matters. Each is built on the one before it, and
    // destruction runs in reverse, so the panel goes first and the processor last.
    test::ProcessorHarness harness;
    EditorFacade facade{harness.processor};
    PedalPanel panel{facade};
};

TEST_F(PedalPanelTest, CaptionsTooltipsAndColourFollowTheModel)
{
    choose(panel.modelChoice(), ratModel + 1);
    EXPECT_EQ(panel.modelChoice().getText(), "Rodent / RAT");
    EXPECT_EQ(value("pedalModel"), static_cast<float>(ratModel));
    EXPECT_EQ(panel.knobCaption(PedalPanel::drive).getText(), "Distortion");
    EXPECT_EQ(panel.knobCaption(PedalPanel::tone).getText(), "Filter");
    EXPECT_EQ(panel.knobCaption(PedalPanel::level).getText(), "Level");
    EXPECT_TRUE(panel.knob(PedalPanel::tone).getTooltip().startsWith("Filter follows the RAT direction"));
    EXPECT_EQ(panel.knob(PedalPanel::drive).findColour(juce::Slider::textBoxTextColourId),
              juce::Colour(0xffb3bdcd));

    // Changing from one model to another shows that the old texts are replaced: the drive caption
    // goes from "Distortion" to "Sustain", the tone caption from "Filter" to "Tone".
    choose(panel.modelChoice(), bigMuffModel + 1);
    EXPECT_EQ(panel.modelChoice().getText(), "Pi Fuzz / Big Muff");
    EXPECT_EQ(panel.knobCaption(PedalPanel::drive).getText(), "Sustain");
    EXPECT_EQ(panel.knobCaption(PedalPanel::tone).getText(), "Tone");
    EXPECT_EQ(panel.knob(PedalPanel::drive).getTitle(), "Sustain");
    EXPECT_EQ(panel.knob(PedalPanel::level).getTitle(), "Pedal level");
    EXPECT_EQ(panel.knob(PedalPanel::drive).getTooltip(),
              "Sustain sets how strongly the two feedback-diode stages compress and distort the note.");
    EXPECT_TRUE(panel.knob(PedalPanel::tone).getTooltip().startsWith("Tone follows this circuit's"));
    for (auto k : {PedalPanel::drive, PedalPanel::tone, PedalPanel::level})
        EXPECT_EQ(panel.knob(k).findColour(juce::Slider::textBoxTextColourId), juce::Colour(0xffda928e));
    EXPECT_EQ(panel.subtitleText(), "Big Muff character / before amp");

    const auto& presets = processor().pedalPresets(bigMuffModel);
    // An assertion, since the comparison by index below makes sense only with four items in the
    // box.
    ASSERT_EQ(panel.presetChoice().getNumItems(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(panel.presetChoice().getItemText(k), presets[static_cast<size_t>(k)].name);
}

TEST_F(PedalPanelTest, APresetShowsUntilAKnobMovesOrThePedalIsSwitchedOff)
{
    choose(panel.modelChoice(), ratModel + 1);
    EXPECT_EQ(shownText(panel.presetChoice()), "Custom / choose a pedal preset")
        << "the pedal starts switched off";

    // Item id 2 is the second preset, index 1. Choosing it also has to switch the pedal on and
    // leave the model alone.
    choose(panel.presetChoice(), 2);
    const auto& preset = processor().pedalPresets(ratModel)[1];
    EXPECT_TRUE(panel.enabledSwitch().getToggleState());
    EXPECT_FLOAT_EQ(value("pedalDrive"), preset.drive);
    EXPECT_FLOAT_EQ(value("pedalMix"), preset.mix);
    EXPECT_EQ(value("pedalModel"), static_cast<float>(ratModel));
    EXPECT_EQ(panel.presetChoice().getSelectedId(), 2);
    EXPECT_EQ(shownText(panel.presetChoice()), juce::String(preset.name));

    // The offset is half the tolerance and bypasses the knob, so the panel's own comparison has to
    // keep the preset selected.
    processor().setParameterFromEditor("pedalDrive", preset.drive + 0.005f);
    panel.timerCallback();
    EXPECT_EQ(panel.presetChoice().getSelectedId(), 2) << "within 0.01 the preset still matches";

    turn(panel.knob(PedalPanel::drive), 20.0f);
    // Makes sure the drag went past the tolerance; otherwise the cleared selection below would
    // prove nothing.
    EXPECT_GT(std::abs(value("pedalDrive") - preset.drive), 0.01f);
    EXPECT_EQ(panel.presetChoice().getSelectedId(), 0);
    EXPECT_EQ(shownText(panel.presetChoice()), "Custom / choose a pedal preset");

    choose(panel.presetChoice(), 2);
    EXPECT_EQ(panel.presetChoice().getSelectedId(), 2);
    // The knobs still hold the preset's values here, so it is the switch alone that clears the
    // preset's name.
    test::MouseDriver(panel.enabledSwitch()).click({10.0f, 10.0f});
    panel.timerCallback();
    EXPECT_LT(value("pedalEnabled"), 0.5f);
    EXPECT_EQ(shownText(panel.presetChoice()), "Custom / choose a pedal preset");
}

TEST_F(PedalPanelTest, KnobTextsAndDoubleClickDefaults)
{
    auto& drive = panel.knob(PedalPanel::drive);
    auto& level = panel.knob(PedalPanel::level);
    // Percentages are shown rounded to whole numbers, 45.4 as 45, while decibels keep one decimal.
    EXPECT_EQ(drive.getTextFromValue(45.4), "45 %");
    EXPECT_EQ(level.getTextFromValue(-6.0), "-6.0 dB");
    EXPECT_EQ(panel.mix().getTextFromValue(100.0), "100 %");
    EXPECT_DOUBLE_EQ(level.getValueFromText("3.5 dB"), 3.5);

    // All three parameters are moved off the values expected at the end, so a double click without
    // effect fails the test.
    processor().setParameterFromEditor("pedalDrive", 80.0f);
    processor().setParameterFromEditor("pedalLevel", 6.0f);
    processor().setParameterFromEditor("pedalMix", 30.0f);
    // The handler is called directly with a hand-made event whose click count is 2. The checks
    // read the processor, so the reset has to reach the parameters and not just the knobs.
    for (auto* slider : {&drive, &level, &panel.mix()})
        slider->mouseDoubleClick(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(),
                                                  {5.0f, 5.0f}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, slider,
                                                  slider, juce::Time::getCurrentTime(), {5.0f, 5.0f},
                                                  juce::Time::getCurrentTime(), 2, false));
    EXPECT_FLOAT_EQ(value("pedalDrive"), 45.0f);
    EXPECT_FLOAT_EQ(value("pedalLevel"), -6.0f);
    EXPECT_FLOAT_EQ(value("pedalMix"), 100.0f);
}

} // namespace
} // namespace rasmet
