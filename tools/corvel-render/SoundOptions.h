#pragma once

#include "corvel-render/ArgumentList.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace rasmet
{
class CorvelProcessor;
}

namespace rasmet::render
{

// One `--set ID=VALUE` from the command line, still as typed: the processor checks it.
struct ParameterAssignment
{
    juce::String id;
    juce::String value;
};

// How the programs that build the instrument set it up before they play or show it: the samples
// root, a factory sound or a preset file, the guitar and single parameters.
struct SoundOptions
{
    juce::StringArray sounds; // one pass of the input per sound, in order
    juce::File presetFile;
    std::vector<ParameterAssignment> assignments;
    std::optional<int> guitar;
    juce::File samplesRoot;
};

// Reads `option` and its value when it is one of --samples, --sound, --preset, --guitar or --set;
// false for any other option.
bool readSoundOption(const juce::String& option, ArgumentList& arguments, SoundOptions& options);

// An error for options that contradict each other, empty when they agree.
juce::String checkSoundOptions(const SoundOptions& options);

// The lines of a program's --help that describe these options.
juce::String soundOptionsUsage();

// Points the sample library of processors made from now on at the chosen root; an error text when
// it lacks the core models. Call before the first processor is built.
juce::String chooseSampleRoot(const SoundOptions& options);

// A model folder given in place of the root means its parent, as the locate dialog reads it.
juce::File normaliseRoot(const juce::File& folder);

// The factory sound indices of the --sound options, in order; an error text when one is unknown.
juce::String resolveSounds(const SoundOptions& options, std::vector<int>& indices);

// A sound (index, or -1 for none), then the preset, the guitar and every --set, so they hold for
// each sound. An error text, empty on success.
juce::String applySoundOptions(CorvelProcessor& processor, const SoundOptions& options, int soundIndex);

} // namespace rasmet::render
