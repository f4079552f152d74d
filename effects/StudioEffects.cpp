#include "effects/StudioEffects.h"

namespace rasmet
{

void StudioEffects::prepare(double, int, const StudioEffectSettings& settings)
{
    current = settings;
}

void StudioEffects::applySettings(const StudioEffectSettings& settings) noexcept
{
    current = settings;
}

void StudioEffects::reset() noexcept {}

void StudioEffects::process(juce::AudioBuffer<float>&, int, int) noexcept {}

} // namespace rasmet
