/*
 * Paints the button by mixing its own colour into a fixed dark base, with the strength of fill and
 * outline worked out afresh from the button's state at each repaint.
 */
#include "ui/shared/GlassButton.h"

namespace halvern
{
namespace
{
const juce::Colour glassBase{0xff0a0a11};
const juce::Colour glassText{0xfff0eff5};
constexpr float edgeInset = 1.5f;
constexpr float corner = 5.0f;
constexpr float innerStop = 0.62f;
constexpr float innerStopShare = 0.38f;
constexpr float textHeight = 14.0f;
constexpr float textKerning = 0.11f;
} // namespace

GlassButton::GlassButton(const juce::String& buttonText, juce::Colour colour)
    : juce::TextButton(buttonText), glassColour(colour)
{
}

// Pressed takes precedence, whether or not the button is highlighted too.
float GlassButton::tintFor(bool highlighted, bool down) noexcept
{
    if (down)
        return 0.42f;
    return highlighted ? 0.28f : 0.16f;
}

void GlassButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // Keyboard focus counts as hovering, so the focused button stands out without a mouse.
    const bool lit = highlighted || hasKeyboardFocus(false);
    const float tint = tintFor(lit, down);
    const auto r = getLocalBounds().toFloat().reduced(edgeInset);

    // The gradient is radial and fades to the plain base at the top right corner's distance. When
    // hovered, the stop at 0.62 of the way is mixed by 0.38 * 0.28, about 0.11.
    juce::ColourGradient glass(glassBase.interpolatedWith(glassColour, tint), r.getCentre(), glassBase,
                               r.getTopRight(), true);
    glass.addColour(innerStop, glassBase.interpolatedWith(glassColour, innerStopShare * tint));
    g.setGradientFill(glass);
    g.fillRoundedRectangle(r, corner);

    g.setColour(glassColour.withAlpha(lit ? 0.95f : 0.52f));
    g.drawRoundedRectangle(r, corner, 1.0f);

    g.setColour(glassText);
    g.setFont(juce::Font(textHeight).withExtraKerningFactor(textKerning));
    g.drawText(getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}

} // namespace halvern
