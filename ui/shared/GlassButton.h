#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace halvern
{

// A text button painted as tinted glass in one colour; the tint deepens while hovered, focused or
// pressed. Shared by the maker's products, so it draws without any product's look.
class GlassButton : public juce::TextButton
{
public:
    GlassButton(const juce::String& buttonText, juce::Colour colour);

    juce::Colour getGlassColour() const noexcept { return glassColour; }

    // How far the glass is mixed towards the button colour in each state.
    static float tintFor(bool highlighted, bool down) noexcept;

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Colour glassColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GlassButton)
};

} // namespace halvern
