#pragma once

#include "common/ParameterIds.h"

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

// The studio chain's rows in row order, the one list that the table, the studio row indices and the
// sections' lanes come from: X(parameter, section, row name, minimum, maximum, default, skew, unit).
// clang-format off
#define CORVEL_EFFECT_ROWS(X) \
    X(tone, 0, "High cut", 0.0f, 100.0f, 72.0f, 1.0f, 6) \
    X(body, 0, "Bass", -12.0f, 12.0f, 0.0f, 1.0f, 1) \
    X(air, 0, "Air", -12.0f, 12.0f, 0.0f, 1.0f, 1) \
    X(lowCut, 0, "Low cut", 20.0f, 500.0f, 35.0f, 0.4f, 2) \
    X(bodyFreq, 0, "Bass frequency", 80.0f, 800.0f, 200.0f, 0.5f, 2) \
    X(toneMix, 0, "Dry / Wet", 0.0f, 100.0f, 100.0f, 1.0f, 0) \
    X(compress, 1, "Dry / Wet", 0.0f, 100.0f, 12.0f, 1.0f, 0) \
    X(compThreshold, 1, "Threshold", -48.0f, 0.0f, -24.0f, 1.0f, 1) \
    X(compRatio, 1, "Ratio", 1.0f, 12.0f, 6.0f, 0.6f, 5) \
    X(compAttack, 1, "Attack", 0.1f, 100.0f, 12.0f, 0.4f, 3) \
    X(compRelease, 1, "Release", 10.0f, 1000.0f, 140.0f, 0.5f, 3) \
    X(compMakeup, 1, "Makeup", 0.0f, 24.0f, 4.0f, 1.0f, 1) \
    X(driveMix, 2, "Dry / Wet", 0.0f, 100.0f, 0.0f, 1.0f, 0) \
    X(driveGain, 2, "Drive", 0.0f, 36.0f, 12.0f, 1.0f, 1) \
    X(driveTone, 2, "Tone", 300.0f, 16000.0f, 6000.0f, 0.4f, 2) \
    X(driveBias, 2, "Asymmetry", 0.0f, 100.0f, 10.0f, 1.0f, 0) \
    X(cabinet, 2, "Cabinet", 0.0f, 100.0f, 35.0f, 1.0f, 0) \
    X(driveLevel, 2, "Level", -24.0f, 6.0f, -6.0f, 1.0f, 1) \
    X(chorus, 3, "Dry / Wet", 0.0f, 100.0f, 0.0f, 1.0f, 0) \
    X(modRate, 3, "Rate", 0.05f, 8.0f, 0.32f, 0.4f, 2) \
    X(modDepth, 3, "Depth", 0.0f, 100.0f, 30.0f, 1.0f, 0) \
    X(modCentre, 3, "Centre", 0.0f, 100.0f, 40.0f, 1.0f, 0) \
    X(modFeedback, 3, "Feedback", -90.0f, 90.0f, 8.0f, 1.0f, 0) \
    X(modWidth, 3, "Stereo phase", 0.0f, 100.0f, 75.0f, 1.0f, 0) \
    X(delay, 4, "Dry / Wet", 0.0f, 100.0f, 0.0f, 1.0f, 0) \
    X(delayTime, 4, "Time", 40.0f, 1500.0f, 350.0f, 0.5f, 3) \
    X(feedback, 4, "Feedback", 0.0f, 85.0f, 28.0f, 1.0f, 0) \
    X(crossfeed, 4, "Crossfeed", 0.0f, 100.0f, 100.0f, 1.0f, 0) \
    X(delayLow, 4, "Low cut", 20.0f, 1500.0f, 80.0f, 0.4f, 2) \
    X(delayHigh, 4, "High cut", 500.0f, 20000.0f, 6500.0f, 0.4f, 2) \
    X(delayColour, 4, "Tape colour", 0.0f, 100.0f, 0.0f, 1.0f, 0) \
    X(delayWidth, 4, "Stereo width", 0.0f, 100.0f, 100.0f, 1.0f, 0) \
    X(reverb, 5, "Dry / Wet", 0.0f, 100.0f, 16.0f, 1.0f, 0) \
    X(reverbDecay, 5, "Decay", 0.2f, 12.0f, 1.8f, 0.5f, 4) \
    X(preDelay, 5, "Pre-delay", 0.0f, 250.0f, 12.0f, 0.5f, 3) \
    X(room, 5, "Size", 0.0f, 100.0f, 40.0f, 1.0f, 0) \
    X(damping, 5, "Damping", 0.0f, 100.0f, 45.0f, 1.0f, 0) \
    X(reverbWidth, 5, "Stereo width", 0.0f, 100.0f, 100.0f, 1.0f, 0) \
    X(reverbLow, 5, "Low cut", 20.0f, 1500.0f, 120.0f, 0.4f, 2) \
    X(reverbHigh, 5, "High cut", 500.0f, 20000.0f, 10000.0f, 0.4f, 2) \
    X(output, 6, "Output", -36.0f, 6.0f, 0.0f, 1.0f, 1) \
    X(pan, 6, "Balance", -100.0f, 100.0f, 0.0f, 1.0f, 0) \
    X(width, 6, "Stereo width", 0.0f, 200.0f, 100.0f, 1.0f, 0) \
    X(fxMix, 6, "FX Dry / Wet", 0.0f, 100.0f, 100.0f, 1.0f, 0) \
    X(ceiling, 6, "Limiter ceiling", -12.0f, 0.0f, -0.7f, 1.0f, 1) \
    X(limitRelease, 6, "Limiter release", 5.0f, 500.0f, 90.0f, 0.5f, 3)
// clang-format on

namespace effectRowNumber
{
// clang-format off
enum : int
{
#define CORVEL_EFFECT_ROW_NUMBER(param, ...) param,
    CORVEL_EFFECT_ROWS(CORVEL_EFFECT_ROW_NUMBER)
#undef CORVEL_EFFECT_ROW_NUMBER
    count
};
// clang-format on
} // namespace effectRowNumber

inline constexpr int effectRowCount = effectRowNumber::count;
inline constexpr int effectSectionCount = 7;

inline constexpr std::array<EffectParameterRow, effectRowCount> effectParameterTable{{
#define CORVEL_EFFECT_TABLE_ROW(param, group, rowName, minimum, maximum, defaultValue, skew, unit)           \
    {effectRowNumber::param, group, Param::param, #param, rowName, minimum, maximum,                         \
     defaultValue,           skew,  unit},
    CORVEL_EFFECT_ROWS(CORVEL_EFFECT_TABLE_ROW)
#undef CORVEL_EFFECT_TABLE_ROW
}};

static_assert(effectRowCount == 46);

// The row of a parameter, or null when it has none.
constexpr const EffectParameterRow* effectRowOf(Param p) noexcept
{
    for (const auto& row : effectParameterTable)
        if (row.param == p)
            return &row;
    return nullptr;
}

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
