#pragma once

#include "core/SettingsGathering.h"
#include "effects/DistortionPedal.h"
#include "effects/GuitarAmp.h"
#include "effects/StudioEffects.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace rasmet
{

// The three effect engines after the voices, in chain order (pedal, amplifier, studio effects),
// with the parameter sources they read. Audio thread only, apart from construction.
class EffectChain
{
public:
    // May allocate: the engines build their filters here.
    explicit EffectChain(const ParameterValues& values);

    // Prepares every engine from the current parameters; returns their summed latency.
    int prepare(double sampleRate, int largestBlock, const ParameterValues& values, double tempo);
    void applySettings(const ParameterValues& values, double tempo) noexcept;
    void process(juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept;
    // Cuts every tail and delay line.
    void reset() noexcept;

private:
    EffectValueSources sources;
    StudioEffects studio;
    GuitarAmp amp;
    DistortionPedal pedal;
};

} // namespace rasmet
