#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rasmet
{

// The user interface's fixed colours; every component borrows these by name.
namespace palette
{
inline const juce::Colour background{0xff12151c};
inline const juce::Colour panel{0xff202630};
inline const juce::Colour accent{0xff80caff};
inline const juce::Colour ink{0xfff0eade};
inline const juce::Colour muted{0xffaeb6b8};
inline const juce::Colour brass{0xffd3b88c};
} // namespace palette

// The instrument's look: colours, fonts, rotary dials and text buttons for every component of the
// view. Components that paint themselves use the palette and uiFont.
class CorvelLook : public juce::LookAndFeel_V4
{
public:
    CorvelLook();

    // The design's typeface at a pixel height; falls back where "Segoe UI" is not installed.
    static juce::Font uiFont(float pixelHeight, bool bold = false);

    // Inset of a rotary area of the given height before the dial's arcs are drawn.
    static float rotaryInset(float height);

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                              bool highlighted, bool down) override;
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                          float startAngle, float endAngle, juce::Slider& slider) override;

    static constexpr const char* chordNotePrefix = "chord-note-";
    static constexpr const char* rootToneProperty = "rootTone";
};

} // namespace rasmet
