#pragma once

#include "effects/EffectSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace rasmet
{

// The amplifier (Direct / DI, Clean, Crunch, Lead) with its tone stack and speaker cabinet.
// Audio thread only; process() works in place on channels 0 and 1.
class GuitarAmp
{
public:
    void prepare(double sampleRate, int maximumBlockSize, const AmpSettings& settings);
    void applySettings(const AmpSettings& settings) noexcept;
    void reset() noexcept;
    void process(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    int latencySamples() const noexcept { return latency; }

private:
    AmpSettings current;
    int latency = 0;
};

} // namespace rasmet
