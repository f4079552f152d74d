#pragma once

#include "harmony/ChordSymbols.h"

#include <array>
#include <cstdint>

namespace rasmet
{

class ChordLibrary;

// Names the keys a musician holds as a chord of the library's qualities. The rule, fixed so that a
// set is always named the same way:
//  1. the held pitch classes must be exactly those of a root and quality; only when no quality fits
//     and at least three pitch classes are held, a chord whose perfect fifth is left out also fits;
//  2. of the chords that fit, one whose root is the lowest held note wins (C E G A is C6, not
//     Am7/C; A C E G is Am7);
//  3. then the quality that comes first in the library (triads, sevenths, sixths and added tones,
//     extensions, altered chords);
//  4. then the root the fewest semitones above the lowest note.
// An inversion is a slash chord (E G C is C/E). One note, two notes other than a fifth (or fourth),
// and sets no quality fits are not named: the caller keeps its last chord.
//
// Built on the message thread from the library; `name` allocates nothing and takes no lock, so the
// audio thread may call it.
class ChordRecognizer
{
public:
    explicit ChordRecognizer(const ChordLibrary& library);

    // `pitchClasses`: bit p set for pitch class p (0 = C); `lowest`: the pitch class of the lowest key.
    bool name(int pitchClasses, int lowest, ChordSymbol& chord) const noexcept;

private:
    static constexpr int maxQualities = 64;
    std::array<std::uint16_t, maxQualities> masks{}; // pitch classes of each quality on C
    int count = 0;
};

// The text the editor shows for a named chord: root, suffix and "/bass" for an inversion.
juce::String recognisedChordName(const ChordLibrary& library, const ChordSymbol& chord);

} // namespace rasmet
