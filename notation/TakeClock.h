#pragma once

#include "notation/MusicTime.h"
#include "notation/PlayedNotes.h"
#include "notation/TakeRecorder.h"

#include <optional>
#include <vector>

namespace rasmet::notation
{

// A stretch of a take that keeps one relation to the score's time: from `fromSeconds` of the take
// (counted from its origin) on, the score is `shiftSeconds` later.
struct TakeSection
{
    double fromSeconds = 0.0;
    double shiftSeconds = 0.0;
};

// How a take becomes the score's time. With a host playing, bar 1 is the host's bar that holds the
// first note, in its tempo and time signature, and the bars follow the host's; every loop or
// relocation of the host starts a new section on the next bar line, with the position the host
// jumped to at its place in that bar, so that each note keeps its place in the host's bar (a jump
// with no note before the next one only moves that section). Without a host the first bar starts
// at the first note, in the instrument's tempo and 4/4.
struct TakeClock
{
    MusicTimeline timeline;  // tempo, meters, section starts and length in the score's time
    std::int64_t origin = 0; // the take's frame at the score's time 0
    std::vector<TakeSection> sections{TakeSection{-1.0e300, 0.0}}; // ascending, never empty

    // The section that holds a time of the take, counted from its origin.
    std::size_t sectionAt(double seconds) const;
};

// A pure function of the take's records; nothing without a timing record.
std::optional<TakeClock> takeClockOf(const Take& take);

// A take's notes and strokes in the score's time: each moves with its section (a strum with the
// section it began in), a note that sounds past its section's end is cut there, and a note is no
// longer the continuation of one in another section.
void placeInScoreTime(const TakeClock& clock, PlayedTake& played);

} // namespace rasmet::notation
