#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

// The named tunings: built-ins plus the user's saved ones from their file.
class TuningStore
{
public:
    explicit TuningStore(juce::File userFile);

    const juce::File& userFile() const noexcept { return file; }

private:
    juce::File file;
};

} // namespace rasmet
