#pragma once

#include "common/GuitarStrings.h"
#include "core/EditorFacade.h"

#include <array>

namespace rasmet
{

// What the neck and the string chips show of the strings: the fret each sounds now (-1 silent) and
// which chord-string switches are on (bit s for string s). Message thread only.
struct StringsShown
{
    std::array<int, guitarStringCount> frets{-2, -2, -2, -2, -2, -2};
    int switchBits = -1; // "unknown" until the first look

    static StringsShown now(const EditorFacade& facade) noexcept
    {
        StringsShown shown;
        shown.switchBits = 0;
        for (int s = 0; s < guitarStringCount; ++s)
        {
            shown.frets[static_cast<size_t>(s)] = facade.engine().voices.fretShownOn(s);
            if (facade.stringEnabled(s))
                shown.switchBits |= 1 << s;
        }
        return shown;
    }

    bool operator==(const StringsShown& o) const noexcept
    {
        return frets == o.frets && switchBits == o.switchBits;
    }
    bool operator!=(const StringsShown& o) const noexcept { return !(*this == o); }
};

} // namespace rasmet
