#pragma once

#include "core/EditorEvent.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace rasmet::render
{

// A tempo change: from `seconds` on (at quarter-note position `ppq`) the music runs at `bpm`.
struct TempoPoint
{
    double seconds = 0.0;
    double ppq = 0.0;
    double bpm = 120.0;
};

// A MIDI message of at most three bytes at its time in seconds.
struct TimedMidi
{
    double seconds = 0.0;
    juce::MidiMessage message;
};

// What a user does in the editor at a moment: set a parameter (real units), or post a play event.
struct TimedControl
{
    enum class Kind
    {
        Parameter,
        Editor,
        Pass // the input starts again with the next sound
    };

    double seconds = 0.0;
    Kind kind = Kind::Parameter;
    juce::String parameterId;
    float value = 0.0f;
    EditorEvent event;
    int pass = 0;
};

// A chord symbol of a chart at its quarter-note position, as typed and as read.
struct ChordMark
{
    double ppq = 0.0;
    juce::String symbol;
    int root = 0;
    int quality = 0;
    int bass = -1;       // pitch class, -1 for any
    juce::String suffix; // the quality's suffix in the chord library
};

// Everything a render plays, in time order, before the tail: the plain record between the input
// readers and the render loop.
struct RenderScript
{
    std::vector<TimedMidi> midi;
    std::vector<TimedControl> controls;
    std::vector<TempoPoint> tempo{TempoPoint{}};
    int beatsPerBar = 4; // quarter notes
    int timeNumerator = 4;
    int timeDenominator = 4;
    double lengthSeconds = 0.0;
    double stepBeats = 0.0; // a chart's pattern step in quarter notes; 0 for timing of its own
    std::vector<ChordMark> chords;
};

} // namespace rasmet::render
