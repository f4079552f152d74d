#pragma once

#include "engine/PlayRecordQueue.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace rasmet
{
class CorvelProcessor;
}

namespace rasmet::render
{

// What the engine plays during an offline render: attaches a record queue to the processor for its
// lifetime and moves the records out after every block, on the render thread.
class PlayLog
{
public:
    // Far more records than a block of the largest size can start and end.
    static constexpr std::size_t defaultCapacity = 16384;

    explicit PlayLog(CorvelProcessor& processor, std::size_t capacity = defaultCapacity);
    ~PlayLog();

    PlayLog(const PlayLog&) = delete;
    PlayLog& operator=(const PlayLog&) = delete;

    void drain();
    const std::vector<PlayRecord>& records() const noexcept { return collected; }
    std::uint64_t dropped() const noexcept { return queue.dropped(); }
    // Why the records cannot be used: what was dropped; empty when nothing was.
    juce::String droppedError() const;

private:
    CorvelProcessor& processor;
    PlayRecordQueue queue;
    std::vector<PlayRecord> collected;
};

// A played note: a voice from its start to its end, in seconds from the start of its pass.
struct PlayedNote
{
    double startSeconds = 0.0;
    double endSeconds = 0.0;
    int string = 0; // 0 = low E
    int fret = 0;
    int note = 0;
    float loudness = 0.0f;
    PlayArticulation articulation = PlayArticulation::sustain;
    bool chordNote = false;
    int pass = 0;
};

// Pairs starts with their ends (a resumed voice sounds on to its next end; one that never ends lasts
// until `endFrame`) and gives each note to the last pass that started at or before it.
// `passStartFrames` ascends and begins with 0. The notes come in start order.
std::vector<PlayedNote> pairPlayRecords(const std::vector<PlayRecord>& records, double sampleRate,
                                        const std::vector<std::int64_t>& passStartFrames,
                                        std::int64_t endFrame);

} // namespace rasmet::render
