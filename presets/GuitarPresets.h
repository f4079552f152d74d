#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace rasmet
{

// The user's preset files: listing, loading, saving and the current-preset record.
class GuitarPresets
{
public:
    GuitarPresets(juce::AudioProcessorValueTreeState& state, juce::String fileExtension,
                  juce::StringArray factorySoundNames, std::vector<int> olderSchemaParameterCounts,
                  juce::File presetFolder);

    const juce::File& folder() const noexcept { return presetFolder; }
    const juce::String& extension() const noexcept { return fileExtension; }

private:
    juce::AudioProcessorValueTreeState& parameters;
    juce::String fileExtension;
    juce::StringArray factoryNames;
    std::vector<int> schemaCounts;
    juce::File presetFolder;
};

} // namespace rasmet
