/*
 * Checks the size of the rotary inset and the button colours, the latter by painting a button's
 * background into a small image and reading back its centre pixel.
 */
#include "ui/CorvelLook.h"

#include <gtest/gtest.h>

namespace rasmet
{
namespace
{
juce::Colour centreOfButton(juce::TextButton& button, bool down)
{
    CorvelLook look;
    button.setSize(40, 20);
    juce::Image image(juce::Image::ARGB, 40, 20, true);
    juce::Graphics g(image);
    // Only the background is drawn, so no text can cover the centre. The red passed in is a colour
    // no test expects: the fill must come from the button's state.
    look.drawButtonBackground(g, button, juce::Colours::red, false, down);
    return image.getPixelAt(20, 10);
}

TEST(CorvelLook, RotaryInsetIsSevenPercentOfTheHeightWithinThreeAndSevenPixels)
{
    // 7% of 69 is 4.83 and stands; 40 gives 2.8, raised to 3; 120 gives 8.4, cut to 7.
    EXPECT_NEAR(CorvelLook::rotaryInset(69.0f), 4.83f, 1e-4f);
    EXPECT_FLOAT_EQ(CorvelLook::rotaryInset(40.0f), 3.0f);
    EXPECT_FLOAT_EQ(CorvelLook::rotaryInset(120.0f), 7.0f);
}

TEST(CorvelLook, ButtonsShowTheirToggleStateAndChordNotesTheirTone)
{
    juce::TextButton plain, chordNote;
    chordNote.setComponentID("chord-note-2");

    plain.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(centreOfButton(plain, false), palette::accent);

    chordNote.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(centreOfButton(chordNote, false), palette::brass) << "no rootTone property: a non-root tone";
    chordNote.getProperties().set(CorvelLook::rootToneProperty, true);
    EXPECT_EQ(centreOfButton(chordNote, false), palette::accent);

    plain.setToggleState(false, juce::dontSendNotification);
    EXPECT_EQ(centreOfButton(plain, true), juce::Colour(0xff2c3543).brighter(0.15f));
    EXPECT_EQ(plain.findColour(juce::TextButton::textColourOnId), palette::background);
    EXPECT_EQ(plain.findColour(juce::TextButton::textColourOffId), palette::ink);
}

} // namespace
} // namespace rasmet
