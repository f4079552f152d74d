/*
 * Builds the effect dials' tooltips from their table rows, with limits and default written in the
 * row's own unit.
 */
#include "ui/EffectDialText.h"

namespace rasmet
{
namespace
{
juce::String valueText(const EffectParameterRow& row, float value)
{
    return juce::String(effectValueText(row.unit, value));
}
} // namespace

bool isDryWetRow(const EffectParameterRow& row)
{
    // The match is case-sensitive and on the displayed name, so renaming a row can change its
    // tooltip and also its caption colour in EffectsPanel.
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
