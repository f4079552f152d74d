#include "ui/EffectDialText.h"

namespace rasmet
{
namespace
{
constexpr int toneCutoffUnit = 6;
constexpr double hertzPerKilohertz = 1000.0;

juce::String valueText(const EffectParameterRow& row, float value)
{
    return juce::String(effectValueText(row.unit, value));
}
} // namespace

std::optional<double> effectValueFromText(int unit, const juce::String& text)
{
    auto number = text.trimStart();
    const bool negative = number.startsWithChar('-');
    if (negative || number.startsWithChar('+'))
        number = number.substring(1).trimStart();
    number = number.initialSectionContainingOnly("0123456789.");
    if (!number.containsAnyOf("0123456789"))
        return std::nullopt;

    auto value = number.getDoubleValue() * (negative ? -1.0 : 1.0);
    if (text.containsIgnoreCase("khz"))
        value *= hertzPerKilohertz;
    if (unit == toneCutoffUnit)
        value = toneCutoffControl(value);
    return value;
}

bool isDryWetRow(const EffectParameterRow& row)
{
    return juce::String(row.rowName).contains("Wet");
}

juce::String effectDialTooltip(const EffectParameterRow& row)
{
    if (isDryWetRow(row))
        return "0%: dry input. 100%: processed signal only. Intermediate values blend the two with smoothed, "
               "latency-aligned levels.";
    return juce::String(effectSectionName(row.group)) + " / " + row.rowName + ". " +
           valueText(row, row.minimum) + " to " + valueText(row, row.maximum) + ". Double-click restores " +
           valueText(row, row.defaultValue) + ".";
}

} // namespace rasmet
