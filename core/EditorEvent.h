#pragma once

#include <cstdint>

namespace rasmet
{

// A play event from the editor to the audio thread: a plain record of five 32-bit fields.
struct EditorEvent
{
    enum Kind : int32_t
    {
        FretNote = 0,
        StrumDown = 1,
        StrumUp = 2,
        PickChord = 3,
        Stop = 4,
        Gesture = 5
    };

    int32_t kind = StrumDown;
    int32_t index = 0;            // string for FretNote, gesture index for Gesture
    int32_t fret = 0;             // fret for FretNote
    float velocity = 0.8f;        // 0..1
    int32_t sampleSetFilter = -1; // Gesture: the pad's sample set, or -1 for any
};

} // namespace rasmet
