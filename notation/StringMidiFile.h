#pragma once

#include "notation/MusicTime.h"
#include "notation/PlayedNotes.h"

namespace rasmet::notation
{

// Ticks per quarter note of the per-string MIDI file: under a millisecond at any chart tempo.
constexpr int stringMidiTicksPerQuarter = 960;

// One track of the file: a pass, named after its sound, starting `offsetSeconds` into the file.
struct StringMidiTrack
{
    juce::String name;
    double offsetSeconds = 0.0;
};

// A Standard MIDI File of what each string played, as a MIDI guitar in string-per-channel mode
// sends it: one track per pass, channel 1 = string 1 (high E) to 6 = low E, every voice one
// note-on and note-off at its time (a string kept ringing through a chord change stays one note)
// with its sounding note and a velocity from its loudness; the file's tempo map and time
// signatures in the first track. A pure function.
juce::MemoryBlock stringMidiFile(const MusicTimeline& fileTimeline, const PlayedTake& take,
                                 const std::vector<StringMidiTrack>& tracks);

} // namespace rasmet::notation
