/*
 * Runs the pedal, amplifier and studio effects in series on one buffer, each working on what the
 * one before left there. Settings are gathered afresh from the parameters whenever they are
 * applied, so process uses those of the last prepare or applySettings call.
 */
#include "core/EffectChain.h"

namespace rasmet
{

// The sources keep pointers to the parameters' atomics, so the parameter values must outlive the
// chain.
EffectChain::EffectChain(const ParameterValues& values) : sources(EffectValueSources::from(values)) {}

int EffectChain::prepare(double sampleRate, int largestBlock, const ParameterValues& values, double tempo)
{
    pedal.prepare(sampleRate, largestBlock, gatherPedalSettings(values));
    amp.prepare(sampleRate, largestBlock, gatherAmpSettings(values));
    studio.prepare(sampleRate, largestBlock, gatherStudioSettings(sources, values, tempo));
    // The engines run in series, so their delays add up.
    return pedal.latencySamples() + amp.latencySamples() + studio.latencySamples();
}

void EffectChain::applySettings(const ParameterValues& values, double tempo) noexcept
{
    studio.applySettings(gatherStudioSettings(sources, values, tempo));
    amp.applySettings(gatherAmpSettings(values));
    pedal.applySettings(gatherPedalSettings(values));
}

void EffectChain::process(juce::AudioBuffer<float>& buffer, int start, int numSamples) noexcept
{
    pedal.process(buffer, start, numSamples);
    amp.process(buffer, start, numSamples);
    studio.process(buffer, start, numSamples);
}

void EffectChain::reset() noexcept
{
    studio.reset();
    amp.reset();
    pedal.reset();
}

} // namespace rasmet
