#include "effects/GuitarAmp.h"

namespace rasmet
{

void GuitarAmp::prepare(double, int, const AmpSettings& settings)
{
    current = settings;
}

void GuitarAmp::applySettings(const AmpSettings& settings) noexcept
{
    current = settings;
}

void GuitarAmp::reset() noexcept {}

void GuitarAmp::process(juce::AudioBuffer<float>&, int, int) noexcept {}

} // namespace rasmet
