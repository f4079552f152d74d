#pragma once

#include "effects/EffectSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace rasmet
{

// The distortion pedal: four circuit models run before the amplifier.
// Audio thread only; process() works in place on channels 0 and 1.
class DistortionPedal
{
public:
    void prepare(double sampleRate, int maximumBlockSize, const PedalSettings& settings);
    void applySettings(const PedalSettings& settings) noexcept;
    void reset() noexcept;
    void process(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    int latencySamples() const noexcept { return latency; }

private:
    PedalSettings current;
    int latency = 0;
};

} // namespace rasmet
