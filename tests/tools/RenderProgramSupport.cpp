/*
 * Generates small demo sample libraries, runs the renderer as a child process and reads back the
 * WAV files it writes. A test passes one of the root folders to runRender among its arguments;
 * runRender puts the program and a controlled environment in front of them and leaves the launch
 * to runCommand. Each library lives in a static folder, so it is built on first use and stays
 * until the test program exits.
 */
#include "RenderProgramSupport.h"

#include "DemoLibrary.h"
#include "support/ChildOutput.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace rasmet::test
{

// The random UUID keeps test programs that run at the same time out of each other's folders.
ScopedFolder::ScopedFolder()
    : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getChildFile("corvel-render-test-" + juce::Uuid().toDashedString()))
{
    folder.createDirectory();
}

ScopedFolder::~ScopedFolder()
{
    folder.deleteRecursively();
}

namespace
{
// A root that failed to generate is missing, and every render from it says so.
juce::File generatedRoot(const ScopedFolder& folder, const juce::StringArray& models, double noteSeconds)
{
    demo::DemoLibraryOptions options;
    options.root = folder.folder.getChildFile("Samples");
    options.models = models;
    options.noteSeconds = noteSeconds;
    return demo::writeDemoLibrary(options).isEmpty() ? options.root : juce::File();
}
} // namespace

const juce::File& tinyCoreRoot()
{
    // The folder must be declared before the root, which is generated inside it, and must be
    // static too, or it would be deleted on return.
    static const ScopedFolder folder;
    static const juce::File root = generatedRoot(folder, {"shinyguitar", "emilyguitar"}, 0.03);
    return root;
}

const juce::File& ringingRoot()
{
    static const ScopedFolder folder;
    static const juce::File root = generatedRoot(folder, {"shinyguitar", "emilyguitar", "sg-lead"}, 1.5);
    return root;
}

ProgramRun runRender(const juce::StringArray& arguments, const juce::File& home)
{
#if JUCE_WINDOWS
    // Windows programs read no HOME: the child has the roaming folder of the test's own (temporary)
    // Wine prefix, and the test environment's empty samples variable.
    juce::ignoreUnused(home);
    juce::StringArray command{CORVEL_RENDER_EXE, "--quiet"};
#else
    // env unsets three variables and sets HOME for the child alone; the test's own environment
    // stays as it is.
    juce::StringArray command{
        "/usr/bin/env",    "-u",     "HALVERN_CORVEL_SAMPLES", "-u",
        "XDG_CONFIG_HOME", "-u",     "XDG_DATA_HOME",          "HOME=" + home.getFullPathName(),
        CORVEL_RENDER_EXE, "--quiet"};
#endif
    command.addArray(arguments);
    return runCommand(command);
}

ProgramRun runCommand(const juce::StringArray& command)
{
    const auto child = runChild(command);
    ProgramRun run;
    run.exitCode = child.exitCode;
    run.output = child.output;
    return run;
}

Wav readWav(const juce::File& file)
{
    Wav wav;
    juce::WavAudioFormat format;
    // The reader takes ownership of the released stream, and the true flag has the stream deleted
    // if no reader can be made.
    std::unique_ptr<juce::AudioFormatReader> reader(
        format.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
        return wav;
    wav.sampleRate = reader->sampleRate;
    wav.bits = reader->bitsPerSample;
    wav.floatingPoint = reader->usesFloatingPointData;
    wav.audio.setSize(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    reader->read(&wav.audio, 0, wav.audio.getNumSamples(), 0, true, true);
    return wav;
}

} // namespace rasmet::test
