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

// A take as the score writers read it. With a host playing when the take began, its bars follow the
// host's: the first bar is the host's bar that held the start, in its tempo and time signature, with
// later tempo and signature changes; without one, the first bar starts at the first note, in the
// tempo of the instrument and 4/4.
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
