/*
 * Looks up every parameter's value pointer once, storing it at the parameter's enum index.
 */
#include "common/ParameterValues.h"

namespace rasmet
{

ParameterValues::ParameterValues(juce::AudioProcessorValueTreeState& state)
{
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = state.getRawParameterValue(juce::String(parameterIds[i].data()));
}

} // namespace rasmet
