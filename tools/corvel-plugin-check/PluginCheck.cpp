// Loads an installed VST3 bundle the way a DAW does and reports what the host sees.
#include "tools/support/MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
using rasmet::pumpMessagesUntil;

// Every parameter as a host lists it: its name and its text at the default value.
void listParameters(juce::AudioPluginInstance& plugin)
{
    // The VST3 wrapper adds one parameter per MIDI controller and channel; those are not listed.
    juce::Array<juce::AudioProcessorParameter*> listed;
    for (auto* parameter : plugin.getParameters())
        if (!parameter->getName(64).startsWith("MIDI CC "))
            listed.add(parameter);
    std::cout << "  parameters: " << listed.size() << " (and "
              << plugin.getParameters().size() - listed.size()
              << " MIDI controller parameters of the wrapper)\n";
    for (auto* parameter : listed)
        std::cout << "    " << parameter->getName(64) << ": "
                  << parameter->getText(parameter->getDefaultValue(), 64) << "\n";
}

// What the framework's VST3 host opens for a bundle: the folder itself, except on Windows, where it
// takes the module file inside (Contents/x86_64-win/NAME.vst3). A module file given is kept.
juce::String moduleToOpen(const juce::String& bundlePath)
{
#if JUCE_WINDOWS
    const juce::File bundle(bundlePath);
    if (bundle.isDirectory())
        return bundle.getChildFile("Contents/x86_64-win")
            .getChildFile(bundle.getFileName())
            .getFullPathName();
#endif
    return bundlePath;
}

int check(const juce::String& bundlePath, bool withParameters)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, moduleToOpen(bundlePath));
    if (types.isEmpty())
    {
        std::cerr << "No VST3 plug-in found in " << bundlePath << "\n";
        return 1;
    }

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    juce::String error;
    auto plugin = format.createInstanceFromDescription(*types[0], sampleRate, blockSize, error);
    if (plugin == nullptr)
    {
        std::cerr << "The host could not open " << bundlePath << ": " << error << "\n";
        return 1;
    }

    plugin->setPlayConfigDetails(0, 2, sampleRate, blockSize);
    plugin->prepareToPlay(sampleRate, blockSize);
    // The plug-in announces its latency after activation, through the message loop.
    pumpMessagesUntil([&] { return plugin->getLatencySamples() > 0; }, 1000);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 52, 0.8f), 0);
    plugin->processBlock(buffer, midi);
    plugin->releaseResources();

    std::cout << "Loaded \"" << types[0]->name << "\" " << types[0]->version << " by "
              << types[0]->manufacturerName << " (" << types[0]->category << ")\n"
              << "  bundle:     " << bundlePath << "\n"
              << "  outputs:    " << plugin->getTotalNumOutputChannels() << " channels, inputs "
              << plugin->getTotalNumInputChannels() << "\n"
              << "  MIDI in:    " << (plugin->acceptsMidi() ? "yes" : "no") << "\n"
              << "  latency:    " << plugin->getLatencySamples() << " samples\n"
              << "  tail:       " << plugin->getTailLengthSeconds() << " s\n"
              << "  one block of " << blockSize << " samples processed at " << sampleRate << " Hz\n";
    if (withParameters)
        listParameters(*plugin);
    return 0;
}

const char* const usage = R"(Loads a VST3 bundle as a host does and reports what the host sees: name, version,
vendor, category, channels, MIDI input, latency and tail, after one processed block.

usage: corvel-plugin-check [--parameters] BUNDLE.vst3

  --parameters   also list every parameter with its text at the default value
  --help         this text
)";
} // namespace

int main(int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));
    if (arguments.contains("--help") || arguments.contains("-h"))
    {
        std::cout << usage;
        return 0;
    }
    const bool withParameters = arguments.size() == 2 && arguments[0] == "--parameters";
    if ((arguments.size() != 1 && !withParameters) || arguments[arguments.size() - 1].startsWith("-"))
    {
        std::cerr << "corvel-plugin-check: give one VST3 bundle, with --parameters before it to list the "
                     "parameters.\n\n"
                  << usage;
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI framework;
    return check(juce::File::getCurrentWorkingDirectory().getChildFile(argv[argc - 1]).getFullPathName(),
                 withParameters);
}
