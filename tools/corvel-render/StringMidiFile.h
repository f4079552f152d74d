#pragma once

#include "corvel-render/PlayLog.h"
#include "corvel-render/RenderScript.h"

namespace rasmet::render
{

// Ticks per quarter note of the per-string MIDI file: under a millisecond at any chart tempo.
constexpr int stringMidiTicksPerQuarter = 960;

// A Standard MIDI File of what each string played, as a MIDI guitar in string-per-channel mode
// sends it: one track per pass (named after it), channel 1 = string 1 (high E) to 6 = low E, every
// voice a note-on and note-off at its time with its sounding note and a velocity from its
// loudness; the input's tempo map and time signature in the first track.
juce::MemoryBlock stringMidiFile(const RenderScript& once, const std::vector<PlayedNote>& notes,
                                 const juce::StringArray& passNames);

} // namespace rasmet::render
