// A second process for the preset store's tests: the named lock must hold across processes.
//   corvel_preset_saver hold FOLDER RELEASEFILE       takes the folder's lock, says "held", holds it
//                                                     until RELEASEFILE exists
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

// Waits until the file appears: the test says when, so that a slow machine never releases the lock
// before the test has tried it. A test that died before saying so leaves no process behind for long.
bool waitForFile(const juce::File& file)
{
    const auto giveUp = juce::Time::getMillisecondCounter() + 10u * 60u * 1000u;
    while (!file.exists())
    {
        if (juce::Time::getMillisecondCounter() > giveUp)
            return false;
        juce::Thread::sleep(1);
    }
    return true;
}

int hold(const juce::File& folder, const juce::File& releaseFile)
{
    rasmet::PresetFolderLock lock("Halvern Corvel", folder);
    if (!lock.enter())
        return 2;
    say("held");
    return waitForFile(releaseFile) ? 0 : 3;
}

int save(const juce::File& folder, const juce::File& goFile, const juce::String& prefix, int count)
{
    rasmet::CorvelProcessor processor(folder);
    auto& presets = processor.userPresets();
    const auto state = presets.currentStateForSaving();
    say("ready");
    if (!waitForFile(goFile))
        return 3;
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
        return hold(juce::File(args[1]), juce::File(args[2]));
    if (args.size() == 5 && args[0] == "save")
        return save(juce::File(args[1]), juce::File(args[2]), args[3], args[4].getIntValue());
    std::fprintf(stderr,
                 "usage: corvel_preset_saver hold FOLDER RELEASEFILE | save FOLDER GOFILE PREFIX N\n");
    return 1;
}
