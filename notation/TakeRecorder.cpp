/*
 * Builds a take by polling: begin resets the state, repeated drain calls move queued records into
 * the take, and the first timing record opens it and sets the frame from which its length is
 * measured.
 */
#include "notation/TakeRecorder.h"

#include <algorithm>

namespace rasmet::notation
{

void TakeRecorder::begin(double sampleRate, const StringTuning& tuning, int midiProgram)
{
    PlayRecord stale;
    while (records.pop(stale))
    {
    }
    current = {};
    // A rate of zero or less is replaced, since seconds() divides by it.
    current.sampleRate = sampleRate > 0.0 ? sampleRate : 48000.0;
    current.tuning = tuning;
    current.midiProgram = midiProgram;
    // The queue's drop count runs on across takes, so lostNotes() subtracts this snapshot.
    startDropsAtBegin = records.droppedStarts();
    started = false;
    firstFrame = lastFrame = 0;
}

bool TakeRecorder::drain()
{
    PlayRecord record;
    const auto limit = static_cast<std::int64_t>(longestSeconds * current.sampleRate);
    while (records.pop(record))
    {
        // Keeps popping after the limit, so the queue is emptied though nothing more is stored.
        if (current.reachedLimit)
            continue;
        // What an earlier take left in flight is not this one's.
        if (!started)
        {
            if (record.kind != PlayRecord::Kind::timing)
                continue;
            started = true;
            firstFrame = record.frame;
        }
        // At 48 kHz the limit is 172,800,000 frames; a record exactly on it is still kept.
        if (record.frame - firstFrame > limit)
        {
            current.reachedLimit = true;
            continue;
        }
        lastFrame = std::max(lastFrame, record.frame);
        current.records.push_back(record);
    }
    current.lostNotes = lostNotes();
    return !current.reachedLimit;
}

bool TakeRecorder::hasNotes() const noexcept
{
    // Strokes alone don't count as notes.
    return std::any_of(current.records.begin(), current.records.end(),
                       [](const PlayRecord& r) { return r.kind == PlayRecord::Kind::start; });
}

double TakeRecorder::seconds() const noexcept
{
    return started ? static_cast<double>(lastFrame - firstFrame) / current.sampleRate : 0.0;
}

} // namespace rasmet::notation
