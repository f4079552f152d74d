#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace rasmet
{

class ChordLibrary;

// Builds the 112 host parameters in their fixed creation order. The quality choice list comes
// from the chord library so that the parameter and the database can never disagree.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout(const ChordLibrary& chords);

} // namespace rasmet
