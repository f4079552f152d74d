#pragma once

#include "engine/Stroke.h"

#include <cstdint>

namespace rasmet
{

// What a string voice was played with: the recording family the engine chose for it.
enum class PlayArticulation : std::uint8_t
{
    sustain,
    mute, // a recorded mute, or strong palm damping
    slide,
    legato,
    harmonic
};

// Why a string voice stopped sounding as a played note.
enum class VoiceEndCause : std::uint8_t
{
    choke,   // a new note on the same string
    release, // a key, pedal or settings release
    stop,    // all notes off, a guitar change
    steal,   // the pool was full
    faded    // its recording ran out or it decayed to silence on its own
};

// One fixed-size record of what the engine played: a string voice starting, ending, or sounding on
// after an end (a chord change that keeps a ringing string); a stroke beginning; a ringing voice
// joining a new stroke. `voice` pairs starts with their ends; `stroke` groups the voices of one
// strum, picked chord or pattern step, which may start far apart or close to the next stroke.
struct PlayRecord
{
    enum class Kind : std::uint8_t
    {
        start,
        end,
        resume,
        stroke, // a stroke begins at `frame` (before any of its voices): `stroke`, `direction`
        join,   // a sounding voice becomes one of the strings of `stroke` (a smooth chord change)
        timing  // the clock of the music from `frame` on: `tempo`, the meter, the host's `beat`
    };

    std::int64_t frame = 0; // engine clock
    std::int64_t voice = 0; // the voice's start serial, unique per engine; 0 for a stroke
    float loudness = 0.0f;  // the note's velocity, 0..1
    StrokeId stroke = 0;    // the stroke that started or took over the voice, 0 for a note of its own
    Kind kind = Kind::start;
    std::int8_t string = 0; // 0 = low E
    std::int8_t fret = 0;   // counted from the nut
    std::int8_t note = 0;   // sounding MIDI note
    PlayArticulation articulation = PlayArticulation::sustain;
    bool chordNote = false; // one string of a strummed, picked or arpeggiated chord
    VoiceEndCause cause = VoiceEndCause::release;
    StrokeDirection direction = StrokeDirection::none;
    std::uint8_t meterNumerator = 4; // timing
    std::uint8_t meterDenominator = 4;
    bool hostPlaying = false; // timing: `beat` is the host's quarter-note position at `frame`
    bool jump = false;        // timing: the host's position jumped there (a loop, a relocation)
    float tempo = 0.0f;       // timing: quarter notes per minute
    double beat = 0.0;
    double barBeat = -1.0; // timing: the host's position of the bar that holds `beat`, negative if unknown
};

} // namespace rasmet
