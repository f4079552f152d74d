#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>

namespace rasmet
{

// The four-times oversampler shared by every effect engine: the framework's Oversampling for two
// channels, two 2x stages of polyphase IIR half-band filters at maximum quality, integer latency.
inline constexpr int oversamplingFactor = 4;

std::unique_ptr<juce::dsp::Oversampling<float>> makeOversampler();

// Initialises for chunks of up to `largestChunk` host samples, clears the filters and returns the
// latency in whole host samples.
int prepareOversampler(juce::dsp::Oversampling<float>& oversampler, int largestChunk);

} // namespace rasmet
