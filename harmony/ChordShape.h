#pragma once

#include "common/GuitarStrings.h"

#include <array>
#include <cstddef>

namespace rasmet
{

// One six-string fingering: a fret per string (-1 not played, 0 open, string 0 = low E) together with
// the open notes those frets refer to. Plain value record, cheap to copy on the audio thread.
struct ChordShape
{
    std::array<int, guitarStringCount> frets{-1, -1, -1, -1, -1, -1};
    std::array<int, guitarStringCount> openNotes = standardOpenNotes;
    int baseFret = 0;       // lowest fret above 0 among the played strings (frets of 30 or more ignored)
    int bassPitchClass = 0; // pitch class of the lowest sounding note

    // A shape with baseFret and bassPitchClass derived from the frets.
    static ChordShape
    fromFrets(const std::array<int, guitarStringCount>& frets,
              const std::array<int, guitarStringCount>& openNotes = standardOpenNotes) noexcept
    {
        ChordShape shape;
        shape.frets = frets;
        shape.openNotes = openNotes;
        int lowest = 1 << 20;
        for (std::size_t s = 0; s < guitarStringCount; ++s)
        {
            const int f = frets[s];
            if (f < 0)
                continue;
            if (f > 0 && f < 30 && (shape.baseFret == 0 || f < shape.baseFret))
                shape.baseFret = f;
            if (f + openNotes[s] < lowest)
                lowest = f + openNotes[s];
        }
        shape.bassPitchClass = lowest == (1 << 20) ? 0 : ((lowest % 12) + 12) % 12;
        return shape;
    }

    // All strings silent, for the given open notes.
    static ChordShape empty(const std::array<int, guitarStringCount>& openNotes = standardOpenNotes) noexcept
    {
        ChordShape shape;
        shape.openNotes = openNotes;
        return shape;
    }

    bool operator==(const ChordShape& other) const noexcept
    {
        return frets == other.frets && openNotes == other.openNotes && baseFret == other.baseFret &&
               bassPitchClass == other.bassPitchClass;
    }
    bool operator!=(const ChordShape& other) const noexcept { return !(*this == other); }
};

} // namespace rasmet
