#pragma once

#include <array>

namespace rasmet
{

// Six open-string MIDI notes (string 0 = low E) and the capo fret.
struct StringTuning
{
    std::array<int, 6> open{40, 45, 50, 55, 59, 64};
    int capo = 0;

    bool operator==(const StringTuning& other) const noexcept
    {
        return open == other.open && capo == other.capo;
    }
    bool operator!=(const StringTuning& other) const noexcept { return !(*this == other); }
};

} // namespace rasmet
