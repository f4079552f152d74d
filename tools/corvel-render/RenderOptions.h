#pragma once

#include "common/ParameterChoices.h"
#include "corvel-render/SoundOptions.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace rasmet::render
{

// Everything the command line asked for, syntactically checked but not yet matched against the
// instrument (sound names, parameter IDs and chords need a processor to be checked).
struct RenderOptions : SoundOptions
{
    juce::File midiFile;
    juce::String chart;
    juce::String pattern;              // steps or a factory pattern's name; empty: D.DU.UDU on charts
    std::optional<RhythmGrid> grid;    // --grid (or --step); else the pattern's own, or 1/8 for steps
    std::optional<float> swingPercent; // else the pattern's own, or 0 for steps
    double tempo = 100.0;
    int barsPerChord = 1;
    int beatsPerBar = 4;

    juce::File outFile;
    std::vector<juce::File> tabFiles;        // .musicxml or .txt, by the extension
    std::vector<juce::File> stringMidiFiles; // one channel per string
    int bits = 24;
    double sampleRate = 48000.0;
    int blockSize = 512;
    std::optional<double> tailSeconds;

    bool rememberSamples = false;

    bool info = false;
    bool listSounds = false;
    bool listPatterns = false;
    bool help = false;
    bool quiet = false;

    bool hasMidi() const { return midiFile != juce::File(); }
    bool hasChart() const { return chart.isNotEmpty(); }
    // A MIDI file plays through the rhythm player when a pattern option was given.
    bool wantsPattern() const { return hasChart() || pattern.isNotEmpty() || grid || swingPercent; }
    bool wantsPlayedNotes() const { return !tabFiles.empty() || !stringMidiFiles.empty(); }
};

struct ParsedOptions
{
    RenderOptions options;
    juce::String error; // empty when the command line was accepted
};

// Reads the arguments after the program name. Relative paths resolve against `workingFolder`.
ParsedOptions parseRenderOptions(const juce::StringArray& arguments, const juce::File& workingFolder);

juce::String usageText();

// An error text when an output is an input file, or two outputs are one file (through links or
// other spellings too); empty when every output is a file of its own.
juce::String checkOutputFiles(const std::vector<juce::File>& outputs, const std::vector<juce::File>& inputs);

// True for a tab file name that asks for MusicXML rather than plain text.
bool isMusicXmlTab(const juce::File& file);

} // namespace rasmet::render
