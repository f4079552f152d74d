// A second process for the preset store's tests: the named lock must hold across processes.
//   corvel_preset_saver hold FOLDER MILLISECONDS      takes the folder's lock, says "held", waits
//   corvel_preset_saver save FOLDER GOFILE PREFIX N   says "ready", waits for GOFILE, then saves
//                                                     PREFIX0 .. PREFIX(N-1) without overwriting
// and prints one line per save: the index, then "ok" or the message.
#include "core/CorvelProcessor.h"
#include "presets/PresetFolderLock.h"

#include <juce_events/juce_events.h>

#include <cstdio>

namespace
{
void say(const juce::String& line)
{
    std::printf("%s\n", line.toRawUTF8());
    std::fflush(stdout);
}

int hold(const juce::File& folder, int milliseconds)
{
    rasmet::PresetFolderLock lock("Halvern Corvel", folder);
    if (!lock.enter())
        return 2;
    say("held");
    juce::Thread::sleep(milliseconds);
    return 0;
}

int save(const juce::File& folder, const juce::File& goFile, const juce::String& prefix, int count)
{
    rasmet::CorvelProcessor processor(folder);
    auto& presets = processor.userPresets();
    const auto state = presets.currentStateForSaving();
    say("ready");
    while (!goFile.exists())
        juce::Thread::sleep(1);
    for (int i = 0; i < count; ++i)
    {
        const auto result = presets.savePreset(prefix + juce::String(i), state, false);
        say(juce::String(i) + " " + (result.wasOk() ? juce::String("ok") : result.getErrorMessage()));
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::StringArray args(argv + 1, argc - 1);
    if (args.size() == 3 && args[0] == "hold")
        return hold(juce::File(args[1]), args[2].getIntValue());
    if (args.size() == 5 && args[0] == "save")
        return save(juce::File(args[1]), juce::File(args[2]), args[3], args[4].getIntValue());
    std::fprintf(stderr, "usage: corvel_preset_saver hold FOLDER MS | save FOLDER GOFILE PREFIX N\n");
    return 1;
}
