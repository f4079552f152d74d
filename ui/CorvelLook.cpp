/*
 * Supplies the colours, fonts and drawing routines JUCE calls when it paints the interface's
 * standard controls. The constructor sets default colours, uiFont gives every font here the same
 * typeface, and the drawing overrides take their state from the component or the arguments JUCE
 * passes. Chord-note buttons are recognised by their component id and a property set elsewhere, so
 * those names link this code to the view.
 */
#include "ui/CorvelLook.h"

namespace rasmet
{
namespace
{
const juce::Colour comboBackground{0xff141a25};
const juce::Colour outline{0xff45546b};
const juce::Colour menuHighlight{0xff365978};
const juce::Colour dialTrack{0xff44546a};
const juce::Colour knobTop{0xff53667d};
const juce::Colour knobBottom{0xff151c29};
const juce::Colour knobOutline{0xff7a8b9e};
const juce::Colour buttonOff{0xff2c3543};
const juce::Colour buttonOutlineOff{0xff52667c};
constexpr float buttonCorner = 6.0f;

// Returns the first of the listed names that is installed, or JUCE's default sans serif name when
// none is.
juce::String chooseTypeface()
{
    // Closest widths to the design's typeface first, so that captions fit their boxes as drawn
    // (the text-fit tests check every caption in the typeface chosen here). scripts/install-deps.sh
    // installs Liberation Sans; DejaVu Sans, which every fontconfig system has, fits as well.
    const auto installed = juce::Font::findAllTypefaceNames();
    for (const char* name : {"Segoe UI", "Liberation Sans", "Arial", "DejaVu Sans"})
        if (installed.contains(name))
            return name;
    return juce::Font::getDefaultSansSerifFontName();
}
} // namespace

// These are defaults: a colour set on a component itself takes precedence, as the chord title's
// accent text does.
CorvelLook::CorvelLook()
{
    setColour(juce::ComboBox::backgroundColourId, comboBackground);
    setColour(juce::ComboBox::textColourId, palette::ink);
    setColour(juce::ComboBox::outlineColourId, outline);
    setColour(juce::ComboBox::arrowColourId, palette::accent);
    setColour(juce::PopupMenu::backgroundColourId, palette::panel);
    setColour(juce::PopupMenu::textColourId, palette::ink);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, menuHighlight);
    setColour(juce::PopupMenu::highlightedTextColourId, palette::ink);
    setColour(juce::Label::textColourId, palette::ink);
    setColour(juce::Slider::textBoxTextColourId, palette::accent);
    // Zero alpha leaves the dials' value boxes without a visible outline.
    setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0x00000000));
    setColour(juce::ToggleButton::textColourId, palette::ink);
    setColour(juce::ToggleButton::tickColourId, palette::brass);
    setColour(juce::TextEditor::backgroundColourId, comboBackground);
    setColour(juce::TextEditor::textColourId, palette::ink);
    setColour(juce::TextEditor::outlineColourId, outline);
    setColour(juce::TextEditor::focusedOutlineColourId, palette::accent);
    setColour(juce::TooltipWindow::backgroundColourId, palette::ink);
    setColour(juce::TooltipWindow::textColourId, palette::background);
}

juce::Font CorvelLook::uiFont(float pixelHeight, bool bold)
{
    // Listing the installed typefaces is slow, so it happens once, on the first call; a font
    // installed later is not noticed until the program restarts.
    static const juce::String typeface = chooseTypeface();
    return juce::Font(typeface, pixelHeight, bold ? juce::Font::bold : juce::Font::plain);
}

// Seven percent of the height, held between 3 and 7 pixels: 80 gives 5.6, 30 gives 3 rather than
// 2.1, and 120 gives 7 rather than 8.4.
float CorvelLook::rotaryInset(float height)
{
    return juce::jlimit(3.0f, 7.0f, 0.07f * height);
}

void CorvelLook::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                      bool highlighted, bool down)
{
    // The half pixel inset keeps the one pixel outline, which is centred on this edge, inside the
    // component.
    const auto bounds = button.getLocalBounds().toFloat().reduced(0.5f);
    const bool on = button.getToggleState();

    auto base = palette::accent;
    // A chord-note button without the property reads as false and so counts as an ordinary note,
    // filled in brass.
    if (button.getComponentID().startsWith(chordNotePrefix))
        base = static_cast<bool>(button.getProperties()[rootToneProperty]) ? palette::accent : palette::brass;
    // Being off overrides the choice above, so an excluded root looks like any other excluded
    // note.
    if (!on)
        base = buttonOff;
    if (down)
        base = base.brighter(0.15f);
    else if (highlighted)
        base = base.brighter(0.08f);

    g.setColour(base);
    g.fillRoundedRectangle(bounds, buttonCorner);
    g.setColour(on ? palette::accent : buttonOutlineOff);
    g.drawRoundedRectangle(bounds, buttonCorner, 1.0f);

    // JUCE draws a text button's caption after its background, so colours set here already apply
    // to this paint: dark text on a lit button, light text on an unlit one.
    button.setColour(juce::TextButton::textColourOnId, palette::background);
    button.setColour(juce::TextButton::textColourOffId, palette::ink);
}

juce::Font CorvelLook::getTextButtonFont(juce::TextButton&, int)
{
    // The size is fixed and the button height ignored, so captions look alike on buttons of
    // different heights.
    return uiFont(14.0f, true);
}

juce::Font CorvelLook::getComboBoxFont(juce::ComboBox&)
{
    return uiFont(14.0f);
}

// Draws, from back to front, the full track, the arc up to the value, the knob and its pointer.
// JUCE passes position as 0 to 1 and measures angles clockwise from the top, so a dial running
// from 1.22 pi to 2.78 pi points straight up at position 0.5.
void CorvelLook::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                                  float startAngle, float endAngle, juce::Slider&)
{
    // The 3 pixel arcs reach 1.5 pixels beyond their radius, which the smallest inset of 3 still
    // contains.
    const float inset = rotaryInset(static_cast<float>(height));
    const juce::Rectangle<float> area(static_cast<float>(x) + inset, static_cast<float>(y) + inset,
                                      juce::jmax(0.0f, static_cast<float>(width) - 2.0f * inset),
                                      juce::jmax(0.0f, static_cast<float>(height) - 2.0f * inset));
    const float radius = 0.5f * juce::jmin(area.getWidth(), area.getHeight());
    const auto centre = area.getCentre();
    const float angle = startAngle + position * (endAngle - startAngle);
    const juce::PathStrokeType stroke(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    juce::Path track;
    track.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, startAngle, endAngle, true);
    g.setColour(dialTrack);
    g.strokePath(track, stroke);

    juce::Path value;
    value.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, startAngle, angle, true);
    g.setColour(palette::accent);
    g.strokePath(value, stroke);

    // Smaller than the arcs' radius, leaving a ring of background between knob and track.
    const float knobRadius = 0.77f * radius;
    const auto knob = juce::Rectangle<float>(2.0f * knobRadius, 2.0f * knobRadius).withCentre(centre);
    g.setGradientFill(
        juce::ColourGradient(knobTop, knob.getTopLeft(), knobBottom, knob.getBottomRight(), false));
    g.fillEllipse(knob);
    g.setColour(knobOutline);
    g.drawEllipse(knob, 1.0f);

    // Angle 0 is up and y grows downwards, hence sine for x and minus cosine for y.
    const juce::Point<float> tip(centre.x + 0.54f * radius * std::sin(angle),
                                 centre.y - 0.54f * radius * std::cos(angle));
    // Only the outer 35% of the line is drawn, from about 0.35 to 0.54 of the radius, which stays
    // within the knob.
    const auto from = centre + (tip - centre) * 0.65f;
    g.setColour(palette::ink);
    g.drawLine({from, tip}, 2.0f);
}

} // namespace rasmet
