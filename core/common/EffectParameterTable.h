#pragma once

#include "core/common/ParameterIds.h"

#include <array>
#include <string>

namespace rasmet
{

// One row of the studio chain's parameter table: the row index is the lane of the studio settings
// record, the group its section (0 Tone .. 6 Output).
struct EffectParameterRow
{
    int row;
    int group;
    Param param;
    const char* id;
    const char* rowName;
    float minimum;
    float maximum;
    float defaultValue;
    float skew;
    int unit;
};

inline constexpr int effectRowCount = 46;
inline constexpr int effectSectionCount = 7;

extern const std::array<EffectParameterRow, effectRowCount> effectParameterTable;

// "Tone", "Comp", "Drive", "Mod", "Delay", "Reverb", "Output".
const char* effectSectionName(int group) noexcept;

// The enable switch of each section, in section order.
inline constexpr std::array<Param, effectSectionCount> effectSwitchParams{
    Param::toneOn,  Param::compOn,   Param::driveOn,  Param::modOn,
    Param::delayOn, Param::reverbOn, Param::limiterOn};

// The Tone section's high cut: its 0..100 control spans 1200 Hz to 19200 Hz on a log scale. The
// inverse clamps the frequency into that span.
inline constexpr double toneCutoffLowestHz = 1200.0;
inline constexpr double toneCutoffHighestHz = 19200.0;
double toneCutoffHz(double control) noexcept;
double toneCutoffControl(double frequencyHz) noexcept;

// Text of a real value by unit code: the editor's effect knobs and what hosts show.
std::string effectValueText(int unit, float value);

} // namespace rasmet
