#pragma once

#include "engine/VoiceObservables.h"
#include "harmony/ChordSymbols.h"

#include <atomic>

namespace rasmet
{

// Everything other threads may read of the guitar engine while the audio thread runs it, in one
// record of single atomic words. The audio thread writes them; the processor also clears the chord
// key from the message thread when the editor chooses a chord (the engine then drops its own copy at
// the next block).
struct EngineObservables
{
    VoiceObservables voices;
    // MIDI note of the chord key last played, -1 when none.
    std::atomic<int> chordKey{-1};
    // The chord named from the keys by chord recognition: root | (bass + 1) << 4 | quality << 9,
    // -1 when none.
    std::atomic<int> namedChord{-1};

    int lastChordKey() const noexcept { return chordKey.load(std::memory_order_relaxed); }
    // The root of the keys' chord: the named chord's, else the chord key's pitch class; -1 when none.
    int lastChordPitchClass() const noexcept
    {
        const int key = lastChordKey();
        if (ChordSymbol chord; key >= 0 && named(chord))
            return chord.root;
        return key >= 0 ? key % 12 : -1;
    }
    bool named(ChordSymbol& chord) const noexcept
    {
        const int packed = namedChord.load(std::memory_order_relaxed);
        if (packed < 0)
            return false;
        chord.root = packed & 15;
        chord.bass = ((packed >> 4) & 31) - 1;
        chord.quality = packed >> 9;
        return true;
    }
};

} // namespace rasmet
