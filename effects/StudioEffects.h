#pragma once

#include "effects/EffectSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace rasmet
{

// The studio chain: tone, compressor, drive, modulation, delay, reverb and output with limiter.
// Audio thread only; process() works in place on channels 0 and 1.
class StudioEffects
{
public:
    void prepare(double sampleRate, int maximumBlockSize, const StudioEffectSettings& settings);
    void applySettings(const StudioEffectSettings& settings) noexcept;
    void reset() noexcept;
    void process(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    int latencySamples() const noexcept { return latency; }

private:
    StudioEffectSettings current;
    int latency = 0;
};

} // namespace rasmet
