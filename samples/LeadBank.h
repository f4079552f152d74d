#pragma once

#include "samples/SetBuild.h"

namespace rasmet
{

// The SG Lead bank ("sg-lead/map.json" in format "sg-lead-1"): picked notes in the sustain
// table and one note table per articulation. Null on any failure. Runs on the loader thread.
std::unique_ptr<SampleSet> buildLeadBank(const juce::File& bankFolder, const StopCheck& shouldStop = {});

// The same with the map already parsed (a void var for a missing or unreadable map).
std::unique_ptr<SampleSet> buildLeadBank(const juce::File& bankFolder, const juce::var& map,
                                         const StopCheck& shouldStop = {});

// Fills every note from the nearest note that held a recording before the call, at most
// maxDistance semitones away, the lower of two equally near ones; true when the table held any.
bool fillNearest(NoteTable& table, int maxDistance);

// MIDI note of a fractional pitch, halves to the even neighbour.
int roundedPitch(double pitch);

// "file" names of the bank: lower-case letters, digits, '-', '+' and '.', ending ".wav", no "..".
bool isLeadFileName(const juce::String& name);

} // namespace rasmet
