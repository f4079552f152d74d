#pragma once

#include "engine/VoiceObservables.h"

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

    int lastChordKey() const noexcept { return chordKey.load(std::memory_order_relaxed); }
    // The pitch class of that key, -1 when none.
    int lastChordPitchClass() const noexcept
    {
        const int key = lastChordKey();
        return key >= 0 ? key % 12 : -1;
    }
};

} // namespace rasmet
