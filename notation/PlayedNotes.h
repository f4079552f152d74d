#pragma once

#include "engine/PlayRecord.h"

#include <cstdint>
#include <vector>

namespace rasmet::notation
{

// A played note: a voice from its start (or from the stroke it joined) to its end, in seconds from
// the start of its pass.
struct PlayedNote
{
    double startSeconds = 0.0;
    double endSeconds = 0.0;
    int string = 0; // 0 = low E
    int fret = 0;   // counted from the nut
    int note = 0;
    float loudness = 0.0f;
    PlayArticulation articulation = PlayArticulation::sustain;
    bool chordNote = false;
    StrokeId stroke = 0; // 0 for a note of its own
    StrokeDirection direction = StrokeDirection::none;
    bool joinsPrevious = false; // sounds on from the note before it on its string, not struck again
    int pass = 0;
};

// A strum, picked chord or pattern step as it began.
struct PlayedStroke
{
    double seconds = 0.0;
    StrokeId stroke = 0;
    StrokeDirection direction = StrokeDirection::none;
    int pass = 0;
};

struct PlayedTake
{
    std::vector<PlayedNote> notes; // in start order
    std::vector<PlayedStroke> strokes;
};

// Pairs starts with their ends (a resumed voice sounds on to its next end; one that never ends lasts
// until `endFrame`), cuts a voice where it joins a new stroke into a note that ends there and one
// that `joinsPrevious`, and gives every note and stroke to the last pass that started at or before
// it. `passStartFrames` ascends and begins with 0.
PlayedTake pairPlayRecords(const std::vector<PlayRecord>& records, double sampleRate,
                           const std::vector<std::int64_t>& passStartFrames, std::int64_t endFrame);

} // namespace rasmet::notation
