#pragma once

#include "common/EffectParameterTable.h"
#include "common/ValueText.h"

#include <juce_core/juce_core.h>

namespace rasmet
{

// What an effect dial says in its tooltip. The value texts and their reading back are the
// parameter table's (effectValueText, effectValueFromText), shared with the host's texts.

// The rows that blend dry and processed signal ("Dry / Wet", "FX Dry / Wet").
bool isDryWetRow(const EffectParameterRow& row);

juce::String effectDialTooltip(const EffectParameterRow& row);

} // namespace rasmet
