#pragma once

#include "notation/TabScore.h"
#include "notation/TakeRecorder.h"

namespace rasmet::notation
{

enum class TakeFormat
{
    musicXml,
    textTab,
    stringMidi
};

// A take as the score writers read it, in the score's time of `takeClockOf`: with a host playing,
// the host's bars, tempo and time signatures, a new section at each loop or jump of the host;
// without one, bars from the first note on in the tempo of the instrument and 4/4.
struct TakeMusic
{
    MusicTimeline timeline;
    PlayedTake played;
    PassGuitar guitar;
};

TakeMusic musicOfTake(const Take& take);

// The file of a take in the format; a pure function.
juce::MemoryBlock exportTake(const Take& take, TakeFormat format);

// The file name ending of a format: ".musicxml", ".txt", ".mid".
const char* takeFileSuffix(TakeFormat format);

} // namespace rasmet::notation
