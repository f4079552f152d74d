/*
 * Turns studio parameter values into display text and converts the high cut's knob position to
 * hertz and back. Unit code 6 goes through toneCutoffHz before formatting, so the text shows the
 * frequency behind the knob, not its position.
 */
#include "common/EffectParameterTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rasmet
{

const char* effectSectionName(int group) noexcept
{
    static constexpr const char* names[effectSectionCount] = {"Tone",  "Comp",   "Drive", "Mod",
                                                              "Delay", "Reverb", "Output"};
    return group >= 0 && group < effectSectionCount ? names[group] : "";
}

double toneCutoffHz(double control) noexcept
{
    // The span is a ratio of 16, so each 25 steps double the frequency: 50 gives 1200 * 4 = 4800
    // Hz.
    return toneCutoffLowestHz * std::pow(toneCutoffHighestHz / toneCutoffLowestHz, control / 100.0);
}

double toneCutoffControl(double frequencyHz) noexcept
{
    // Clamping first keeps zero and negative frequencies out of the logarithm.
    const auto f = std::clamp(frequencyHz, toneCutoffLowestHz, toneCutoffHighestHz);
    return 100.0 * std::log(f / toneCutoffLowestHz) / std::log(toneCutoffHighestHz / toneCutoffLowestHz);
}

namespace
{
std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::string frequencyText(float x)
{
    // Chosen before rounding, so 999.7 reads "1000 Hz", not "1.00 kHz".
    if (x >= 1000.0f)
        return formatted("%.2f kHz", static_cast<double>(x) / 1000.0);
    return formatted(x < 10.0f ? "%.2f Hz" : "%.0f Hz", static_cast<double>(x));
}
} // namespace

std::string effectValueText(int unit, float x)
{
    const auto v = static_cast<double>(x);
    switch (unit)
    {
    case 0:
        return formatted("%.0f %%", std::round(v));
    case 1:
        return formatted("%.1f dB", v);
    case 2:
        return frequencyText(x);
    case 3:
        return formatted(x < 10.0f ? "%.1f ms" : "%.0f ms", v);
    case 4:
        return formatted("%.2f s", v);
    case 5:
        return formatted("%.1f:1", v);
    case 6:
        // The default position 72 reads "8.83 kHz".
        return frequencyText(static_cast<float>(toneCutoffHz(v)));
    default:
        return formatted("%.2f", v);
    }
}

} // namespace rasmet
