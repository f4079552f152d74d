/*
 * Converts between dial values and their texts, and installs both directions on a slider.
 */
#include "ui/DialText.h"

namespace rasmet
{

juce::String dialValueText(ValueUnit unit, double value, DialTexts style)
{
    // The style matters for milliseconds only; other units read the same in both styles.
    if (style == DialTexts::wholeMilliseconds && unit == ValueUnit::milliseconds)
        return valueText(ValueUnit::plain, static_cast<float>(value)) + " ms";
    return valueText(unit, static_cast<float>(value));
}

void useDialTexts(juce::Slider& slider, ValueUnit unit, DialTexts style)
{
    slider.textFromValueFunction = [unit, style](double value) { return dialValueText(unit, value, style); };
    // Capturing the slider by reference works because the slider itself holds this function.
    slider.valueFromTextFunction = [unit, &slider](const juce::String& text)
    { return valueFromText(unit, text).value_or(slider.getValue()); };
    // Rewrites the text already on display, which still came from the previous function.
    slider.updateText();
}

} // namespace rasmet
