#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

// "Halvern Audio/Halvern Corvel" in the user's application-data folder (roaming on Windows).
inline juce::File corvelDataFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("Halvern Audio")
        .getChildFile("Halvern Corvel");
}

} // namespace rasmet
