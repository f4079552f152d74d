#pragma once

#include <array>

namespace rasmet
{

inline constexpr std::array<const char*, 12> noteNames{"C",  "C#", "D",  "Eb", "E",  "F",
                                                       "F#", "G",  "Ab", "A",  "Bb", "B"};

// Name of a pitch class; any integer is reduced modulo 12.
inline const char* noteName(int pitchClass) noexcept
{
    return noteNames[static_cast<size_t>(((pitchClass % 12) + 12) % 12)];
}

} // namespace rasmet
