#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

// Encodes interleaved float frames as a plain PCM WAV file image (16 or 24 bits, mono or stereo),
// dithered by nothing and clipped at full scale. Used by the demo library generator and tests.
juce::MemoryBlock encodeWav(const float* interleaved, int frameCount, int channelCount, int sampleRate,
                            int bitsPerSample);

} // namespace rasmet
