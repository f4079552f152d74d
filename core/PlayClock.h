#pragma once

#include "engine/PlayRecordQueue.h"

#include <cstdint>

namespace rasmet
{

// The clock of the music as the host reports it at the start of a block.
struct HostClock
{
    bool playing = false;
    double beat = 0.0; // quarter notes from the song's start
    double tempo = 120.0;
    int meterNumerator = 4;
    int meterDenominator = 4;
};

// Reports the music's clock into the play records: a timing record at the first block a queue is
// attached, and whenever the tempo, the meter or the host's transport changes. Audio thread only;
// allocation-free.
class PlayClock
{
public:
    void update(PlayRecordQueue* queue, std::int64_t frame, const HostClock& clock) noexcept
    {
        if (queue == nullptr)
        {
            attached = nullptr;
            return;
        }
        const bool changed = queue != attached || clock.playing != last.playing ||
                             clock.tempo != last.tempo || clock.meterNumerator != last.meterNumerator ||
                             clock.meterDenominator != last.meterDenominator;
        attached = queue;
        last = clock;
        if (!changed)
            return;
        PlayRecord r;
        r.kind = PlayRecord::Kind::timing;
        r.frame = frame;
        r.hostPlaying = clock.playing;
        r.beat = clock.beat;
        r.tempo = static_cast<float>(clock.tempo);
        r.meterNumerator = static_cast<std::uint8_t>(
            clock.meterNumerator > 0 && clock.meterNumerator < 256 ? clock.meterNumerator : 4);
        r.meterDenominator = static_cast<std::uint8_t>(
            clock.meterDenominator > 0 && clock.meterDenominator < 256 ? clock.meterDenominator : 4);
        queue->push(r);
    }

private:
    const PlayRecordQueue* attached = nullptr;
    HostClock last;
};

} // namespace rasmet
