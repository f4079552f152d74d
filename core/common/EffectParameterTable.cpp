/*
 * Describes the studio chain's knobs in one constant table and turns their values into text. The
 * rows stand in order from 0 to 45, so a row's position equals its own first number, and they run
 * section by section. The last column is a unit code, on which effectValueText switches to pick a
 * format. Code 6, used by the tone row alone, marks a 0 to 100 position that toneCutoffHz turns
 * into hertz before printing; toneCutoffControl goes the other way.
 */
#include "core/common/EffectParameterTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rasmet
{

// clang-format off
const std::array<EffectParameterRow, effectRowCount> effectParameterTable{{
    {0, 0, Param::tone, "tone", "High cut", 0.0f, 100.0f, 72.0f, 1.0f, 6},
    {1, 0, Param::body, "body", "Bass", -12.0f, 12.0f, 0.0f, 1.0f, 1},
    {2, 0, Param::air, "air", "Air", -12.0f, 12.0f, 0.0f, 1.0f, 1},
    {3, 0, Param::lowCut, "lowCut", "Low cut", 20.0f, 500.0f, 35.0f, 0.4f, 2},
    {4, 0, Param::bodyFreq, "bodyFreq", "Bass frequency", 80.0f, 800.0f, 200.0f, 0.5f, 2},
    {5, 0, Param::toneMix, "toneMix", "Dry / Wet", 0.0f, 100.0f, 100.0f, 1.0f, 0},
    {6, 1, Param::compress, "compress", "Dry / Wet", 0.0f, 100.0f, 12.0f, 1.0f, 0},
    {7, 1, Param::compThreshold, "compThreshold", "Threshold", -48.0f, 0.0f, -24.0f, 1.0f, 1},
    {8, 1, Param::compRatio, "compRatio", "Ratio", 1.0f, 12.0f, 6.0f, 0.6f, 5},
    {9, 1, Param::compAttack, "compAttack", "Attack", 0.1f, 100.0f, 12.0f, 0.4f, 3},
    {10, 1, Param::compRelease, "compRelease", "Release", 10.0f, 1000.0f, 140.0f, 0.5f, 3},
    {11, 1, Param::compMakeup, "compMakeup", "Makeup", 0.0f, 24.0f, 4.0f, 1.0f, 1},
    {12, 2, Param::driveMix, "driveMix", "Dry / Wet", 0.0f, 100.0f, 0.0f, 1.0f, 0},
    {13, 2, Param::driveGain, "driveGain", "Drive", 0.0f, 36.0f, 12.0f, 1.0f, 1},
    {14, 2, Param::driveTone, "driveTone", "Tone", 300.0f, 16000.0f, 6000.0f, 0.4f, 2},
    {15, 2, Param::driveBias, "driveBias", "Asymmetry", 0.0f, 100.0f, 10.0f, 1.0f, 0},
    {16, 2, Param::cabinet, "cabinet", "Cabinet", 0.0f, 100.0f, 35.0f, 1.0f, 0},
    {17, 2, Param::driveLevel, "driveLevel", "Level", -24.0f, 6.0f, -6.0f, 1.0f, 1},
    {18, 3, Param::chorus, "chorus", "Dry / Wet", 0.0f, 100.0f, 0.0f, 1.0f, 0},
    {19, 3, Param::modRate, "modRate", "Rate", 0.05f, 8.0f, 0.32f, 0.4f, 2},
    {20, 3, Param::modDepth, "modDepth", "Depth", 0.0f, 100.0f, 30.0f, 1.0f, 0},
    {21, 3, Param::modCentre, "modCentre", "Centre", 0.0f, 100.0f, 40.0f, 1.0f, 0},
    {22, 3, Param::modFeedback, "modFeedback", "Feedback", -90.0f, 90.0f, 8.0f, 1.0f, 0},
    {23, 3, Param::modWidth, "modWidth", "Stereo phase", 0.0f, 100.0f, 75.0f, 1.0f, 0},
    {24, 4, Param::delay, "delay", "Dry / Wet", 0.0f, 100.0f, 0.0f, 1.0f, 0},
    {25, 4, Param::delayTime, "delayTime", "Time", 40.0f, 1500.0f, 350.0f, 0.5f, 3},
    {26, 4, Param::feedback, "feedback", "Feedback", 0.0f, 85.0f, 28.0f, 1.0f, 0},
    {27, 4, Param::crossfeed, "crossfeed", "Crossfeed", 0.0f, 100.0f, 100.0f, 1.0f, 0},
    {28, 4, Param::delayLow, "delayLow", "Low cut", 20.0f, 1500.0f, 80.0f, 0.4f, 2},
    {29, 4, Param::delayHigh, "delayHigh", "High cut", 500.0f, 20000.0f, 6500.0f, 0.4f, 2},
    {30, 4, Param::delayColour, "delayColour", "Tape colour", 0.0f, 100.0f, 0.0f, 1.0f, 0},
    {31, 4, Param::delayWidth, "delayWidth", "Stereo width", 0.0f, 100.0f, 100.0f, 1.0f, 0},
    {32, 5, Param::reverb, "reverb", "Dry / Wet", 0.0f, 100.0f, 16.0f, 1.0f, 0},
    {33, 5, Param::reverbDecay, "reverbDecay", "Decay", 0.2f, 12.0f, 1.8f, 0.5f, 4},
    {34, 5, Param::preDelay, "preDelay", "Pre-delay", 0.0f, 250.0f, 12.0f, 0.5f, 3},
    {35, 5, Param::room, "room", "Size", 0.0f, 100.0f, 40.0f, 1.0f, 0},
    {36, 5, Param::damping, "damping", "Damping", 0.0f, 100.0f, 45.0f, 1.0f, 0},
    {37, 5, Param::reverbWidth, "reverbWidth", "Stereo width", 0.0f, 100.0f, 100.0f, 1.0f, 0},
    {38, 5, Param::reverbLow, "reverbLow", "Low cut", 20.0f, 1500.0f, 120.0f, 0.4f, 2},
    {39, 5, Param::reverbHigh, "reverbHigh", "High cut", 500.0f, 20000.0f, 10000.0f, 0.4f, 2},
    {40, 6, Param::output, "output", "Output", -36.0f, 6.0f, 0.0f, 1.0f, 1},
    {41, 6, Param::pan, "pan", "Balance", -100.0f, 100.0f, 0.0f, 1.0f, 0},
    {42, 6, Param::width, "width", "Stereo width", 0.0f, 200.0f, 100.0f, 1.0f, 0},
    {43, 6, Param::fxMix, "fxMix", "FX Dry / Wet", 0.0f, 100.0f, 100.0f, 1.0f, 0},
    {44, 6, Param::ceiling, "ceiling", "Limiter ceiling", -12.0f, 0.0f, -0.7f, 1.0f, 1},
    {45, 6, Param::limitRelease, "limitRelease", "Limiter release", 5.0f, 500.0f, 90.0f, 0.5f, 3},
}};
// clang-format on

const char* effectSectionName(int group) noexcept
{
    // Indexed by the group column, so the order must follow the section numbers. An extra name
    // would not compile, but a missing one would leave a null pointer at the end.
    static constexpr const char* names[effectSectionCount] = {"Tone",  "Comp",   "Drive", "Mod",
                                                              "Delay", "Reverb", "Output"};
    return group >= 0 && group < effectSectionCount ? names[group] : "";
}

// Equal control steps multiply the frequency equally: the span is a factor of 16, so 25 steps make
// an octave and 50 gives 1200 x 4 = 4800 Hz. The control is not clamped here.
double toneCutoffHz(double control) noexcept
{
    return toneCutoffLowestHz * std::pow(toneCutoffHighestHz / toneCutoffLowestHz, control / 100.0);
}

double toneCutoffControl(double frequencyHz) noexcept
{
    // The clamp keeps the quotient at 1 or more, so zero or negative input gives control 0 instead
    // of an invalid logarithm. 2400 Hz gives 100 x log 2 / log 16 = 25.
    const auto f = std::clamp(frequencyHz, toneCutoffLowestHz, toneCutoffHighestHz);
    return 100.0 * std::log(f / toneCutoffLowestHz) / std::log(toneCutoffHighestHz / toneCutoffLowestHz);
}

namespace
{
// The format must consume exactly one double, since the compiler cannot check a format passed in
// as a variable. Text longer than 63 characters would be cut off, still terminated.
std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::string frequencyText(float x)
{
    if (x >= 1000.0f)
        return formatted("%.2f kHz", static_cast<double>(x) / 1000.0);
    // Slow modulation rates need the decimals: 0.32 keeps both as "0.32 Hz", while 35 reads "35
    // Hz".
    return formatted(x < 10.0f ? "%.2f Hz" : "%.0f Hz", static_cast<double>(x));
}
} // namespace

std::string effectValueText(int unit, float x)
{
    const auto v = static_cast<double>(x);
    switch (unit)
    {
    case 0:
        // Rounded first because printf usually takes exact halves to the even neighbour: 12.5
        // becomes 13 here, not 12.
        return formatted("%.0f %%", std::round(v));
    case 1:
        return formatted("%.1f dB", v);
    case 2:
        return frequencyText(x);
    case 3:
        // One decimal below 10 ms keeps the shortest attack, 0.1 ms, from reading as zero.
        return formatted(x < 10.0f ? "%.1f ms" : "%.0f ms", v);
    case 4:
        return formatted("%.2f s", v);
    case 5:
        return formatted("%.1f:1", v);
    case 6:
        // The knob's position is shown as the frequency it stands for: the default 72 gives about
        // 8834 Hz and reads "8.83 kHz".
        return frequencyText(static_cast<float>(toneCutoffHz(v)));
    default:
        // An unknown code still yields a bare number with two decimals.
        return formatted("%.2f", v);
    }
}

} // namespace rasmet
