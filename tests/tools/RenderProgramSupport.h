#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace rasmet::test
{

// A fresh folder in the temporary directory, removed with everything in it.
struct ScopedFolder
{
    ScopedFolder();
    ~ScopedFolder();
    juce::File folder;
};

struct ProgramRun
{
    int exitCode = -1;
    juce::String output; // standard output and error together
};

// The two core guitars with notes of 30 ms (so strums leave silence between their strings),
// generated once per test binary.
const juce::File& tinyCoreRoot();

// The two core guitars and the SG Lead with its articulations, notes ringing 1.5 s, generated once
// per test binary.
const juce::File& ringingRoot();

// Runs corvel-render with a private home folder, so no samples.path, tunings or samples variable of
// the machine's user take part.
ProgramRun runRender(const juce::StringArray& arguments, const juce::File& home);

// Any program, its output and exit code once it ends (at most two minutes).
ProgramRun runCommand(const juce::StringArray& command);

// A rendered WAV file as read back; no audio and a rate of 0 when it cannot be read.
struct Wav
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    unsigned int bits = 0;
    bool floatingPoint = false;
};

Wav readWav(const juce::File& file);

} // namespace rasmet::test
