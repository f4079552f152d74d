#pragma once

#include "effects/EffectSettings.h"
#include "engine/PerformanceSettings.h"

#include <array>
#include <atomic>

namespace rasmet
{

class ParameterValues;

// Raw values of the studio chain: one per effect-table row, then the seven section switches.
struct EffectValueSources
{
    std::array<std::atomic<float>*, effectRowCount> rows{};
    std::array<std::atomic<float>*, effectSectionCount> switches{};

    static EffectValueSources from(const ParameterValues& values) noexcept;
};

// Builders of the per-block settings records. Lock-free and allocation-free: called on the audio thread.
PerformanceSettings gatherPerformanceSettings(const ParameterValues& values, bool legacyDynamics) noexcept;
PedalSettings gatherPedalSettings(const ParameterValues& values) noexcept;
AmpSettings gatherAmpSettings(const ParameterValues& values) noexcept;
StudioEffectSettings gatherStudioSettings(const EffectValueSources& sources, const ParameterValues& values,
                                          double tempo) noexcept;

} // namespace rasmet
