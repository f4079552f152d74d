#pragma once

#include <array>
#include <cstddef>

namespace rasmet
{

inline constexpr int guitarStringCount = 6;

// Open strings of standard tuning, low E (string 0) first. Recordings are mapped, chords written and
// tuning ranges centred against these.
inline constexpr std::array<int, guitarStringCount> standardOpenNotes{40, 45, 50, 55, 59, 64};

// Each string tunes up to an octave either way from its standard note: the range of its parameter.
inline constexpr int openNoteSpan = 12;

inline constexpr int lowestOpenNote(int string) noexcept
{
    return standardOpenNotes[static_cast<std::size_t>(string)] - openNoteSpan;
}
inline constexpr int highestOpenNote(int string) noexcept
{
    return standardOpenNotes[static_cast<std::size_t>(string)] + openNoteSpan;
}

} // namespace rasmet
