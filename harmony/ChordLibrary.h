#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

// The chord qualities and their shapes, loaded from the embedded chord database.
class ChordLibrary
{
public:
    ChordLibrary();

    int qualityCount() const noexcept;
    juce::String qualityName(int quality) const;
};

} // namespace rasmet
