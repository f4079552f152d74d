#pragma once

#include "harmony/ChordShape.h"
#include "harmony/ChordSymbols.h"

#include <cstdint>

namespace rasmet
{

// What the chord keys and the arpeggiator remember between frames.
struct ChordKeyState
{
    ChordShape lastShape;
    int lastKey = -1;
    int lastKeyChannel = 1;
    float lastKeyVelocity = 0.0f; // raw key velocity 0..1
    bool active = false;          // a chord key was played since the last reset
    bool fromKey = false;         // the sounding chord was chosen by a key, not by the parameters
    bool keysReleased = false;    // the last chord key was let go: the arpeggiator stops
    std::int64_t releaseTime = -1;
    bool recognised = false; // the chord was named from the keys of the chord zone
    ChordSymbol named;       // that chord; the keys' chord then follows it, not the parameters
};

struct ArpeggiatorState
{
    bool running = false;
    int stepIndex = 0;
    double nextStepTime = 0.0;
};

} // namespace rasmet
