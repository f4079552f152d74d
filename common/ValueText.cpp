/*
 * Converts parameter values to host text and back. Units 0 to 6 double as effect table codes, so
 * both directions hand them on as plain integers; tempo and bare numbers are formatted here.
 */
#include "common/ValueText.h"

#include "common/EffectParameterTable.h"

namespace rasmet
{
namespace
{
constexpr double hertzPerKilohertz = 1000.0;
} // namespace

juce::String valueText(ValueUnit unit, float value)
{
    if (unit == ValueUnit::beatsPerMinute)
        return juce::String(juce::roundToInt(value)) + " bpm";
    if (unit == ValueUnit::plain)
        return juce::String(juce::roundToInt(value));
    return juce::String(effectValueText(static_cast<int>(unit), value));
}

std::optional<double> effectValueFromText(int unit, const juce::String& text)
{
    auto number = text.trimStart();
    // The sign is taken off by hand so that a space may follow it: "- 12 dB" gives -12.
    const bool negative = number.startsWithChar('-');
    if (negative || number.startsWithChar('+'))
        number = number.substring(1).trimStart();
    number = number.initialSectionContainingOnly("0123456789.");
    // Refuses an empty run and one of dots alone.
    if (!number.containsAnyOf("0123456789"))
        return std::nullopt;

    auto value = number.getDoubleValue() * (negative ? -1.0 : 1.0);
    if (text.containsIgnoreCase("khz"))
        value *= hertzPerKilohertz;
    // Comes after the kHz scaling, so "1.2 kHz" is converted as 1200.
    if (unit == static_cast<int>(ValueUnit::cutOff))
        value = toneCutoffControl(value);
    return value;
}

std::optional<double> valueFromText(ValueUnit unit, const juce::String& text)
{
    return effectValueFromText(static_cast<int>(unit), text);
}

} // namespace rasmet
