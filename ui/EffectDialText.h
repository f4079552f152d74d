#pragma once

#include "core/common/EffectParameterTable.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace rasmet
{

// What an effect dial reads from its text box and says in its tooltip. The value texts themselves
// are the parameter table's (effectValueText).

// The real value a typed text means for a row of the given unit code: its leading decimal number,
// times 1000 when it names kHz; a frequency typed into the Tone high cut becomes its 0..100 control.
// Nothing when the text starts with no number.
std::optional<double> effectValueFromText(int unit, const juce::String& text);

// The rows that blend dry and processed signal ("Dry / Wet", "FX Dry / Wet").
bool isDryWetRow(const EffectParameterRow& row);

juce::String effectDialTooltip(const EffectParameterRow& row);

} // namespace rasmet
