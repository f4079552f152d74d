#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace rasmet
{

inline constexpr std::array<const char*, 12> noteNames{"C",  "C#", "D",  "Eb", "E",  "F",
                                                       "F#", "G",  "Ab", "A",  "Bb", "B"};

// Name of a pitch class; any integer is reduced modulo 12, negative ones included.
inline const char* noteName(int pitchClass) noexcept
{
    return noteNames[static_cast<size_t>(((pitchClass % 12) + 12) % 12)];
}

// "C4" for 60, "E2" for 40: the note name and the octave with middle C in octave 4.
juce::String noteNameWithOctave(int midiNote);

// Pitch class of a typed note name ("C", "c#", "Bb"), or -1 when it is not one.
int parseNoteName(const juce::String& text) noexcept;

} // namespace rasmet
