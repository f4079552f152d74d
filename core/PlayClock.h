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
    double barStart = -1.0; // the position of the bar that holds `beat`, negative when not given
    bool looping = false;
    double loopStart = 0.0;
    double loopEnd = 0.0;
};

// Reports the music's clock into the play records: a timing record at the first block a queue is
// attached, whenever the tempo, the meter or the host's transport changes, and wherever the host's
// position stops following its own tempo (a loop that wraps, a relocation while playing). Audio
// thread only; allocation-free.
class PlayClock
{
public:
    // Positions further than this from where the tempo carried the last one are a jump.
    static constexpr double jumpQuarters = 0.01;

    void update(PlayRecordQueue* queue, std::int64_t frame, const HostClock& clock,
                double sampleRate) noexcept;

private:
    const PlayRecordQueue* attached = nullptr;
    HostClock last;
    std::int64_t lastFrame = 0;
};

} // namespace rasmet
