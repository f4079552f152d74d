#pragma once

#include "harmony/ChordShape.h"

#include <array>

namespace rasmet
{

// Six open-string MIDI notes (string 0 = low E) and the capo fret (0 = none).
struct StringTuning
{
    std::array<int, guitarStringCount> openNotes = standardOpenNotes;
    int capo = 0;

    bool operator==(const StringTuning& other) const noexcept
    {
        return openNotes == other.openNotes && capo == other.capo;
    }
    bool operator!=(const StringTuning& other) const noexcept { return !(*this == other); }
};

} // namespace rasmet
