#pragma once

#include "SfzParser.h"

#include <map>
#include <vector>

namespace rasmet::sfz
{

// One playable region of an SFZ instrument, with its header scopes (global, master, group) merged
// in and every value the importer reads checked.
struct Region
{
    enum class Loop
    {
        unset, // as the sample file says
        none,
        oneShot,
        continuous,
        sustain
    };

    SourceRange where;       // the <region> header
    SourceRange sampleWhere; // the sample= opcode
    juce::String sampleName; // default_path + sample, as written
    juce::File sample;       // resolved inside the instrument's folder

    int loKey = 0, hiKey = 127;
    int keyCenter = 60;
    bool keyCenterFromSample = false; // pitch_keycenter=sample
    double keyTrack = 100.0;          // cents per key
    int loVel = 1, hiVel = 127;
    double tune = 0.0; // cents
    int transpose = 0;
    double volume = 0.0;        // dB
    double ampVeltrack = 100.0; // percent
    juce::int64 offset = 0;
    juce::int64 end = -1; // last frame played, -1 = the whole sample
    Loop loop = Loop::unset;
    juce::int64 loopStart = -1, loopEnd = -1;
    int seqLength = 1, seqPosition = 1;
    bool release = false; // trigger=release or release_key

    // The gain of the region at a velocity (volume and amp_veltrack).
    double gainAt(int velocity) const;
};

struct Instrument
{
    std::vector<Region> regions;
    std::map<juce::String, int> ignoredOpcodes; // name -> times written
    std::map<juce::String, int> ignoredHeaders;
    int regionsWithoutSample = 0;
    int skippedRegions = 0; // legato-only triggers, built-in generators, regions no key plays
    juce::String error;     // empty on success
};

struct InstrumentLimits
{
    ParserLimits parser;
    int maxRegions = 65536;
    int maxHeaders = 262144;
};

// Reads an .sfz file: its text, its includes and defines, its regions, and that each region's
// sample exists inside the instrument's folder (the samples themselves are read later).
Instrument readInstrument(const juce::File& sfzFile, const InstrumentLimits& limits = {});
// The same for text already in memory, as if it were the file `name` in `folder`.
Instrument readInstrumentText(const std::string& text, const juce::File& folder, const juce::String& name,
                              const InstrumentLimits& limits = {});

// A key as SFZ writes it: a MIDI number or a note name ("c4" = 60, "f#2", "eb-1"); false if neither.
bool parseKey(const std::string& text, int& key);

} // namespace rasmet::sfz
