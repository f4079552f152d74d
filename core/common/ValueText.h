#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

// How a parameter's real value reads as text, for hosts and the editor's dials. The first seven
// are the effect table's unit codes, in their order.
enum class ValueUnit : int
{
    percent = 0,
    decibels = 1,
    frequency = 2,
    milliseconds = 3,
    seconds = 4,
    ratio = 5,
    cutOff = 6, // 0..100 mapped onto 1.2 to 19.2 kHz
    beatsPerMinute = 7,
    plain = 8,
};

inline constexpr int effectUnitCodeCount = 7;

inline ValueUnit unitOfEffectCode(int code)
{
    return code >= 0 && code < effectUnitCodeCount ? static_cast<ValueUnit>(code) : ValueUnit::plain;
}

// The text of value v: "70 %", "12.0 dB", "1.20 kHz", "180 ms", "1.80 s", "6.0:1", "100 bpm".
juce::String valueText(ValueUnit unit, float v);

// Reads typed text back, with or without its unit: the leading decimal number, times 1000 when the
// text says kHz in any case; a cut-off typed as a frequency is mapped back onto 0..100.
float valueFromText(ValueUnit unit, const juce::String& text);

// The cut-off frequency in Hz that a 0..100 tone setting stands for, and back.
double cutOffFrequency(double setting);
double cutOffSetting(double frequency);

} // namespace rasmet
