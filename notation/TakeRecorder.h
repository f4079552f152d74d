#pragma once

#include "engine/PlayRecordQueue.h"
#include "harmony/StringTuning.h"

#include <vector>

namespace rasmet::notation
{

// What the plug-in recorded while its record switch was on: the engine's play records from the
// first timing record of the take on, and how many notes the full queue lost.
struct Take
{
    std::vector<PlayRecord> records;
    double sampleRate = 48000.0;
    StringTuning tuning;
    int midiProgram = 28;
    std::uint64_t lostNotes = 0;
    bool reachedLimit = false; // recording stopped at its one-hour limit
};

// Collects a take from the play-record queue it owns. The audio thread pushes (through the
// processor, which attaches the queue while a take runs); everything here runs on the message
// thread. The queue lives as long as the recorder, so a push that races a detach stays safe.
class TakeRecorder
{
public:
    static constexpr double longestSeconds = 3600.0;
    static constexpr std::size_t queueCapacity = 65536;

    TakeRecorder() : records(queueCapacity) {}

    PlayRecordQueue& queue() noexcept { return records; }

    // Forgets the previous take; records count from the next timing record the processor pushes.
    void begin(double sampleRate, const StringTuning& tuning, int midiProgram);
    // Moves what the queue holds into the take. False once the take reached its limit (the caller
    // then detaches the queue).
    bool drain();

    const Take& take() const noexcept { return current; }
    bool hasNotes() const noexcept;
    // Notes the full queue dropped since `begin`.
    std::uint64_t lostNotes() const noexcept { return records.droppedStarts() - startDropsAtBegin; }
    double seconds() const noexcept;

private:
    PlayRecordQueue records;
    Take current;
    std::uint64_t startDropsAtBegin = 0;
    bool started = false;
    std::int64_t firstFrame = 0;
    std::int64_t lastFrame = 0;
};

} // namespace rasmet::notation
