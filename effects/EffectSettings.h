#pragma once

#include "common/EffectParameterTable.h"

#include <array>

namespace rasmet
{

// Per-block settings records of the three effect engines, built by the processor from the parameters.

struct PedalSettings
{
    bool enabled = false;
    int model = 0;
    float drive = 45.0f;
    float tone = 50.0f;
    float level = -6.0f;
    float mix = 100.0f;
};

struct AmpSettings
{
    int type = 1;
    float gain = 12.0f;
    float bass = 0.0f;
    float mid = 0.0f;
    float treble = 0.0f;
    float cabinet = 75.0f;
    float level = -6.0f;
};

// Field by field with float ==: an engine handed a record equal to its last one has nothing to do.
inline bool operator==(const PedalSettings& a, const PedalSettings& b) noexcept
{
    return a.enabled == b.enabled && a.model == b.model && a.drive == b.drive && a.tone == b.tone &&
           a.level == b.level && a.mix == b.mix;
}

inline bool operator==(const AmpSettings& a, const AmpSettings& b) noexcept
{
    return a.type == b.type && a.gain == b.gain && a.bass == b.bass && a.mid == b.mid &&
           a.treble == b.treble && a.cabinet == b.cabinet && a.level == b.level;
}

struct StudioEffectSettings
{
    StudioEffectSettings() noexcept
    {
        for (const auto& row : effectParameterTable)
            values[static_cast<size_t>(row.row)] = row.defaultValue;
        switches.fill(true);
    }

    std::array<float, effectRowCount> values{};
    std::array<bool, effectSectionCount> switches{};
    int driveType = 0;
    int modType = 0;
    int reverbType = 0;
    int delaySync = 0;
    double tempo = 100.0;
};

} // namespace rasmet
