/*
 * Turns the command-line options that shape the instrument's sound into a SoundOptions record and
 * later applies that record to a processor. readSoundOption fills the record one option at a time
 * and leaves bad values as a failure in the ArgumentList, while the later steps return an error
 * text that is empty on success. The sample root travels through an environment variable, so
 * chooseSampleRoot comes before the first processor; applySoundOptions then works on a built
 * processor with one sound index at a time, such as those from resolveSounds.
 */
#include "corvel-render/SoundOptions.h"

#include "core/CorvelProcessor.h"
#include "corvel-render/ConsolePlatform.h"
#include "corvel-render/InstrumentHooks.h"
#include "corvel-render/ParameterAssignments.h"

namespace rasmet::render
{
namespace
{
const char* const sampleEnvironmentVariable = "HALVERN_CORVEL_SAMPLES";
constexpr int highestGuitar = 4;

void readAssignment(const juce::String& option, ArgumentList& arguments, SoundOptions& options)
{
    juce::String text;
    if (!arguments.value(option, text))
        return;
    const int equals = text.indexOfChar('=');
    // The first '=' splits the text, so a value may itself contain one. An index of -1 means no
    // '=' at all, 0 means no ID before it, and an '=' in last place means no value after it.
    if (equals <= 0 || equals == text.length() - 1)
        arguments.fail(option + " takes ID=VALUE, not " + text.quoted() + ".");
    else
        options.assignments.push_back({text.substring(0, equals).trim(), text.substring(equals + 1).trim()});
}
} // namespace

// True means the option was recognised, even when its value was refused, so a caller must still
// ask the ArgumentList whether it failed.
bool readSoundOption(const juce::String& option, ArgumentList& arguments, SoundOptions& options)
{
    if (option == "--sound")
    {
        juce::String name;
        arguments.readText(option, name);
        if (!arguments.failed())
            options.sounds.add(name);
    }
    else if (option == "--preset")
        arguments.readFile(option, options.presetFile);
    else if (option == "--set")
        readAssignment(option, arguments, options);
    else if (option == "--guitar")
    {
        int family = 0;
        arguments.readWhole(option, family, 0, highestGuitar);
        if (!arguments.failed())
            options.guitar = family;
    }
    else if (option == "--samples")
        arguments.readFile(option, options.samplesRoot);
    else
        return false;
    return true;
}

juce::String checkSoundOptions(const SoundOptions& options)
{
    if (!options.sounds.isEmpty() && options.presetFile != juce::File())
        return "Use either --sound or --preset, not both.";
    return {};
}

juce::String soundOptionsUsage()
{
    return R"(sound
  --sound NAME|INDEX     a factory sound by name or index (corvel-render --list-sounds)
  --preset FILE          a user preset file (.hcorvel)
  --guitar 0..4          archtop, humbucker, S-style, T-style, SG Lead
  --set ID=VALUE         any parameter by its ID in its own units, or a choice by its text;
                         repeatable, applied last

samples
  --samples ROOT         the samples root; default: the one the instrument finds itself
                         (HALVERN_CORVEL_SAMPLES, then samples.path)
)";
}

juce::File normaliseRoot(const juce::File& folder)
{
    static const juce::StringArray modelFolders{"shinyguitar", "emilyguitar", "nyanshell-strat", "tstyle-gpl",
                                                "sg-lead"};
    // Goes by the folder's name alone and does not look at the disk: a path ending in "sg-lead"
    // gives its parent, any other name comes back as it is.
    return modelFolders.contains(folder.getFileName()) ? folder.getParentDirectory() : folder;
}

juce::String chooseSampleRoot(const SoundOptions& options)
{
    if (options.samplesRoot == juce::File())
        return {};
    const auto root = normaliseRoot(options.samplesRoot);
    // A file is tested first because isDirectory() is false for a file and for a missing path
    // alike, and the two need different messages.
    if (root.existsAsFile())
        return "The sample root " + root.getFullPathName() +
               " is a file; give the folder that holds the guitars.";
    if (!root.isDirectory())
        return "The sample root " + root.getFullPathName() + " does not exist.";
    if (!hasCoreModels(root))
        return "The sample root " + root.getFullPathName() +
               " lacks the core models (shinyguitar/Samples/corvel and emilyguitar/notes).";
    // The library looks here first, before samples.path; setting it keeps that file untouched.
    setEnvironmentVariable(sampleEnvironmentVariable, root.getFullPathName().toRawUTF8());
    return {};
}

juce::String resolveSounds(const SoundOptions& options, std::vector<int>& indices)
{
    const auto names = soundNames();
    for (const auto& sound : options.sounds)
    {
        juce::String error;
        // Indices are appended, and before the error is looked at, so the vector is meant for use
        // only when the returned text is empty.
        indices.push_back(resolveSoundIndex(sound, names, error));
        if (error.isNotEmpty())
            return error;
    }
    return {};
}

juce::String applySoundOptions(CorvelProcessor& processor, const SoundOptions& options, int soundIndex)
{
    // The first error ends the sequence; steps that already ran are not undone here.
    if (soundIndex >= 0)
        if (auto error = applySound(processor, soundIndex); error.isNotEmpty())
            return error;
    if (options.presetFile != juce::File())
        if (auto error = loadPreset(processor, options.presetFile); error.isNotEmpty())
            return error;
    // Tests whether a guitar was chosen, not its number, so family 0 is applied too.
    if (options.guitar)
        processor.selectGuitarFamily(*options.guitar);
    return applyAssignments(processor, options.assignments);
}

} // namespace rasmet::render
