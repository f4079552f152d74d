#include "presets/GuitarPresets.h"

namespace rasmet
{

GuitarPresets::GuitarPresets(juce::AudioProcessorValueTreeState& state, juce::String ext,
                             juce::StringArray factorySoundNames, std::vector<int> olderSchemaParameterCounts,
                             juce::File folder)
    : parameters(state), fileExtension(std::move(ext)), factoryNames(std::move(factorySoundNames)),
      schemaCounts(std::move(olderSchemaParameterCounts)), presetFolder(std::move(folder))
{
    juce::ignoreUnused(parameters);
}

} // namespace rasmet
