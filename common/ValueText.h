#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace rasmet
{

// How a parameter's real value reads as text for hosts. The first seven are the effect table's
// unit codes, in their order; the instrument's own parameters add tempo and bare numbers.
enum class ValueUnit : int
{
    percent = 0,
    decibels = 1,
    frequency = 2,
    milliseconds = 3,
    seconds = 4,
    ratio = 5,
    cutOff = 6, // the Tone high cut's 0..100 control, read as its frequency
    beatsPerMinute = 7,
    plain = 8,
};

inline constexpr int effectUnitCodeCount = 7;

inline ValueUnit unitOfEffectCode(int code)
{
    return code >= 0 && code < effectUnitCodeCount ? static_cast<ValueUnit>(code) : ValueUnit::plain;
}

// "70 %", "12.0 dB", "1.20 kHz", "180 ms", "1.80 s", "6.0:1" (the effect knobs' texts), "100 bpm", "42".
juce::String valueText(ValueUnit unit, float value);

// The real value a typed text means for a row of the given effect unit code: its leading decimal
// number, times 1000 when it names kHz; a frequency typed into the Tone high cut becomes its 0..100
// control. Nothing when the text starts with no number.
std::optional<double> effectValueFromText(int unit, const juce::String& text);

// Typed text back to a value of any unit, with or without the unit.
std::optional<double> valueFromText(ValueUnit unit, const juce::String& text);

} // namespace rasmet
