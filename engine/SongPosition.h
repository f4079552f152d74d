#pragma once

#include <cstdint>

namespace rasmet
{

// Where the host's song stands at the start of a block, as its play head reports it: the plain
// record the processor hands the engine once per block. Fields a host leaves out stay unknown.
struct SongPosition
{
    bool known = false; // the play head gave a position
    bool playing = false;
    double ppq = 0.0; // quarter notes from the song's start
    bool hasBarStart = false;
    double barStartPpq = 0.0;
    bool hasBarCount = false;
    std::int64_t barCount = 0;
    bool hasTimeSignature = false;
    int numerator = 4;
    int denominator = 4;
    bool looping = false; // the host plays a loop between the two positions
    double loopStartPpq = 0.0;
    double loopEndPpq = 0.0;
};

} // namespace rasmet
