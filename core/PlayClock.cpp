/*
 * Compares the host's clock at each block with where the previous block's beat and tempo should
 * have led, and pushes a timing record only when something changed. The last clock, its frame and
 * the attached queue carry over between calls, so update has to run for each block with a rising
 * frame count.
 */
#include "core/PlayClock.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{
namespace
{
// Keeps meter values within 1..255 and turns others into 4; a plain cast would make 256 a zero and
// break the bar length's division.
std::uint8_t meterPart(int value)
{
    return static_cast<std::uint8_t>(value > 0 && value < 256 ? value : 4);
}
} // namespace

void PlayClock::update(PlayRecordQueue* queue, std::int64_t frame, const HostClock& clock,
                       double sampleRate) noexcept
{
    if (queue == nullptr)
    {
        // Forgetting the queue makes the next one count as new, even if it is the same, so it gets
        // a timing record at once.
        attached = nullptr;
        return;
    }
    std::int64_t at = frame;
    double beat = clock.beat;
    double barStart = clock.barStart;
    bool jumped = false;
    if (queue == attached && clock.playing && last.playing && sampleRate > 0.0 && last.tempo > 0.0)
    {
        // At 120 BPM and 48000 Hz this is 1/24000, so 480 frames carry the beat on by 0.02.
        const double quartersPerFrame = last.tempo / 60.0 / sampleRate;
        const double expected = last.beat + static_cast<double>(frame - lastFrame) * quartersPerFrame;
        jumped = std::abs(clock.beat - expected) > jumpQuarters;
        // A loop wraps inside the last block: the jump is where the old position met the loop's end.
        if (jumped && clock.looping && clock.loopEnd > clock.loopStart && last.beat < clock.loopEnd &&
            expected >= clock.loopEnd - jumpQuarters && clock.beat >= clock.loopStart &&
            clock.beat < clock.loopEnd)
        {
            // For a loop from 0 to 4 at that rate, a last beat of 3.99 at frame 1000 leaves 0.01
            // quarters, or 240 frames: the record is dated 1240 and starts at beat 0.
            const auto wrap = lastFrame + static_cast<std::int64_t>(
                                              std::llround((clock.loopEnd - last.beat) / quartersPerFrame));
            at = std::clamp(wrap, lastFrame, frame);
            beat = at < frame ? clock.loopStart : clock.beat;
            const double bar = meterPart(clock.meterNumerator) * 4.0 / meterPart(clock.meterDenominator);
            // The host's bar start belongs to the block's position, which may lie bars after the
            // loop start. Stepping back whole bars fixes that: in 4/4, bar start 4 and beat 3 give
            // 0. The small epsilon stops rounding from adding a bar when the distance is an exact
            // multiple.
            if (barStart > beat)
                barStart -= std::ceil((barStart - beat) / bar - 1.0e-9) * bar;
        }
    }
    const bool changed = queue != attached || jumped || clock.playing != last.playing ||
                         clock.tempo != last.tempo || clock.meterNumerator != last.meterNumerator ||
                         clock.meterDenominator != last.meterDenominator;
    // Stored before the early return, so each prediction spans one block and small deviations
    // cannot pile up into a false jump.
    attached = queue;
    last = clock;
    lastFrame = frame;
    if (!changed)
        return;
    PlayRecord r;
    r.kind = PlayRecord::Kind::timing;
    r.frame = at;
    r.hostPlaying = clock.playing;
    r.jump = jumped;
    r.beat = beat;
    r.barBeat = clock.playing ? barStart : -1.0;
    r.tempo = static_cast<float>(clock.tempo);
    r.meterNumerator = meterPart(clock.meterNumerator);
    r.meterDenominator = meterPart(clock.meterDenominator);
    queue->push(r);
}

} // namespace rasmet
