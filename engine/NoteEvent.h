#pragma once

#include "engine/Stroke.h"

#include <cstdint>

namespace rasmet
{

// One timed note of the engine: what the performance layer queues and the voice layer starts.
struct NoteEvent
{
    std::int64_t time = 0; // engine clock, frames
    int string = -1;       // 0..5 (0 = low E), -1 while the performance layer has to choose
    int note = 0;          // MIDI note that sounds
    int key = -1;          // MIDI key that caused it, -1 for none
    int channel = 1;       // 1..16
    float velocity = 0.0f; // 0.008..1
    float brightness = 0.0f;
    bool chordNote = false;
    StrokeId stroke = 0; // the stroke that queued it, 0 for a note of its own
    StrokeDirection direction = StrokeDirection::none;
    bool muted = false; // damped by the fretting hand: a muted strum's short, dark note
};

} // namespace rasmet
