#include "effects/DistortionPedal.h"

namespace rasmet
{

void DistortionPedal::prepare(double, int, const PedalSettings& settings)
{
    current = settings;
}

void DistortionPedal::applySettings(const PedalSettings& settings) noexcept
{
    current = settings;
}

void DistortionPedal::reset() noexcept {}

void DistortionPedal::process(juce::AudioBuffer<float>&, int, int) noexcept {}

} // namespace rasmet
