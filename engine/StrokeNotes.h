#pragma once

#include "engine/EngineRandom.h"
#include "engine/NoteEvent.h"
#include "harmony/ChordShape.h"
#include "rhythm/RhythmPattern.h"

#include <array>
#include <cstdint>

namespace rasmet
{

// The notes one stroke puts on the strings, by the strum law: the engine queues them, the rhythm
// pattern's MIDI clip writes them down. Pure functions of their inputs and the random source, which
// they draw from in the order the engine always has; any thread.

struct StrokeRequest
{
    int direction = +1; // +1 down (low string first), -1 up
    bool pick = false;  // the chord picked in the pick order instead of strummed
    bool muted = false; // damped by the fretting hand
    float velocity = 0.8f;
    double human = 0.3; // 0..1
    double strumMs = 70.0;
    double sampleRate = 48000.0;
    double pickStepFrames = 24000.0; // between picked notes
    int pickPattern = 0;             // the pick order: ascending, descending, up and down, random
    int skipMask = 0;                // strings left out (they still count for the strum's spread)
    std::int64_t now = 0;
    int key = -1;
    int channel = 1;
    StrokeId stroke = 0;
};

StrokeDirection strokeDirectionOf(int direction, bool pick) noexcept;

// Up to ten notes (a picked up-and-down order) in play order; returns how many.
int strokeNotes(const ChordShape& shape, const StrokeRequest& request, EngineRandom& random,
                std::array<NoteEvent, 10>& notes) noexcept;

// One string picked alone, as the first note of a picked chord; false when the shape does not
// sound that string.
bool pluckNote(const ChordShape& shape, int string, const StrokeRequest& request, EngineRandom& random,
               NoteEvent& note) noexcept;

// What a pattern step does with the chord.
struct StepAction
{
    enum class Kind
    {
        none, // a rest, or a string the chord does not sound
        strum,
        pick,
        pluck,
        damp
    };
    Kind kind = Kind::none;
    int direction = +1;
    bool muted = false;
    int string = -1;       // for pluck
    float strength = 1.0f; // times the velocity: soft and accented steps
};

// `handDown`: the strumming hand moves down on this step's cell (a muted strum follows it).
StepAction stepAction(const PatternStep& step, bool handDown, const ChordShape& shape) noexcept;

} // namespace rasmet
