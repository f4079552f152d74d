#pragma once

#include "common/ParameterIds.h"

#include <juce_core/juce_core.h>

namespace rasmet
{

// A parameter's ID as the framework's parameter state names it.
inline juce::String parameterIdText(Param p)
{
    const auto id = parameterId(p);
    return juce::String(id.data(), id.size());
}

} // namespace rasmet
