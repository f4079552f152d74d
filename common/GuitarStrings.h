#pragma once

#include <array>

namespace rasmet
{

inline constexpr int guitarStringCount = 6;

// Open strings of standard tuning, low E (string 0) first. Recordings are mapped, chords written and
// tuning ranges centred against these.
inline constexpr std::array<int, guitarStringCount> standardOpenNotes{40, 45, 50, 55, 59, 64};

} // namespace rasmet
