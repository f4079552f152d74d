#pragma once

#include "SampleDecoding.h"

namespace rasmet::import
{

// The compressed formats' decoders behind `decodeSampleData`: each fills `out` with the frames it
// is asked for and the stream's rate, channels and length, or returns why it cannot.
juce::String decodeFlacData(const juce::MemoryBlock& bytes, const FramesWanted& wanted, DecodedSample& out,
                            const SampleLimits& limits);
juce::String decodeVorbisData(const juce::MemoryBlock& bytes, const FramesWanted& wanted, DecodedSample& out,
                              const SampleLimits& limits);

} // namespace rasmet::import
