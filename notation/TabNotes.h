#pragma once

#include "notation/TabScore.h"

#include <array>

namespace rasmet::notation
{

// A played note as a tab writes it on a guitar with `tuning`: string numbered from the high E, fret
// counted from the capo, and a harmonic at a node that sounds its pitch (another string when the
// played one has none, avoiding `busyStrings`, bit s for string s from the low E), or as an
// artificial harmonic when no node gives it.
TabNote tabNoteFor(const PlayedNote& played, const StringTuning& tuning, int busyStrings);

// The sounding interval over the open string of a natural harmonic touched at `fret` (from the capo),
// 0 for a fret that is no node a tab writes.
int naturalHarmonicInterval(int fret);

} // namespace rasmet::notation
