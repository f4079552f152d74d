/*
 * Converts parameter values to display text and typed text back to values, with the unit choosing
 * the format. Only the cut-off changes scale on the way: valueText maps its setting to hertz
 * before printing, and valueFromText maps hertz back to a setting.
 */
#include "core/common/ValueText.h"

#include <cmath>

namespace rasmet
{
namespace
{
constexpr double lowestCutOff = 1200.0;
constexpr double highestCutOff = 19200.0;
// Must change along with the two limits, or setting 100 would no longer land on highestCutOff.
constexpr double cutOffSpan = 16.0; // highest / lowest

juce::String frequencyText(double f)
{
    if (f >= 1000.0)
        return juce::String(f / 1000.0, 2) + " kHz";
    return juce::String(f, f < 10.0 ? 2 : 0) + " Hz";
}
} // namespace

double cutOffFrequency(double setting)
{
    return lowestCutOff * std::pow(cutOffSpan, setting / 100.0);
}

double cutOffSetting(double frequency)
{
    // Limiting first keeps zero or negative frequencies out of the logarithm; they give setting 0.
    return 100.0 * std::log(juce::jlimit(lowestCutOff, highestCutOff, frequency) / lowestCutOff) /
           std::log(cutOffSpan);
}

juce::String valueText(ValueUnit unit, float value)
{
    const auto v = static_cast<double>(value);
    switch (unit)
    {
    case ValueUnit::percent:
        return juce::String(juce::roundToInt(v)) + " %";
    case ValueUnit::decibels:
        return juce::String(v, 1) + " dB";
    case ValueUnit::frequency:
        return frequencyText(v);
    case ValueUnit::milliseconds:
        return juce::String(v, v < 10.0 ? 1 : 0) + " ms";
    case ValueUnit::seconds:
        return juce::String(v, 2) + " s";
    case ValueUnit::ratio:
        return juce::String(v, 1) + ":1";
    case ValueUnit::cutOff:
        return frequencyText(cutOffFrequency(v));
    case ValueUnit::beatsPerMinute:
        return juce::String(juce::roundToInt(v)) + " bpm";
    case ValueUnit::plain:
        break;
    }
    return juce::String(juce::roundToInt(v));
}

float valueFromText(ValueUnit unit, const juce::String& text)
{
    const auto trimmed = text.trim();
    // Stops at the first other character, so "1.20 kHz" yields 1.2 and text without a leading
    // number yields 0.
    auto number = trimmed.initialSectionContainingOnly("+-0123456789.").getDoubleValue();
    if (trimmed.containsIgnoreCase("khz"))
        number *= 1000.0;
    // Comes after the kHz scaling because the mapping expects hertz: "4.8 kHz" becomes 4800, then
    // setting 50.
    if (unit == ValueUnit::cutOff)
        number = cutOffSetting(number);
    return static_cast<float>(number);
}

} // namespace rasmet
