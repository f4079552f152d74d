#pragma once

#include "effects/EffectSettings.h"

namespace rasmet
{

// How long the studio chain keeps sounding after its input stops: the reverb's pre-delay and one and a
// half decays, plus the echoes until they fall by 80 dB.
double studioTailSeconds(const StudioEffectSettings& settings) noexcept;

} // namespace rasmet
