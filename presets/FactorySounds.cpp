#include "presets/FactorySounds.h"

namespace rasmet
{

juce::StringArray factorySoundNames()
{
    return {};
}

} // namespace rasmet
