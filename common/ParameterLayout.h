#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace rasmet
{

// The choice lists that belong to the chord database: its qualities, and the twelve note names of
// the root and bass choices. The caller takes them from the chord library so that the parameters
// and the database can never disagree.
struct HarmonyChoiceNames
{
    juce::StringArray qualities;
    juce::StringArray notes;
};

// Builds the 112 host parameters in their fixed creation order.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout(const HarmonyChoiceNames& names);

} // namespace rasmet
