// A preset file of any bytes: reading either fails with a message or gives a named state that passes
// validation again and holds every parameter exactly once.

#include "common/ParameterIds.h"
#include "core/CorvelProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
struct PresetHarness
{
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("corvel-fuzz-presets-", "", false);
    rasmet::CorvelProcessor processor{folder};
    juce::File file = folder.getChildFile("Input.hcorvel");

    PresetHarness() { folder.createDirectory(); }
    ~PresetHarness() { folder.deleteRecursively(); }
};

PresetHarness* harness = nullptr;

void destroyHarness()
{
    delete harness;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    juce::MessageManager::getInstance();
    harness = new PresetHarness();
    std::atexit(destroyHarness);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    harness->file.replaceWithData(data, size);
    auto& presets = harness->processor.userPresets();
    juce::String name;
    juce::ValueTree state;
    const auto result = presets.readPresetFile(harness->file, name, state);
    if (result.failed())
    {
        if (result.getErrorMessage().isEmpty() || name.isNotEmpty() || state.isValid())
            std::abort();
        return 0;
    }

    if (!rasmet::GuitarPresets::isValidPresetName(name) || state.getNumChildren() < rasmet::parameterCount)
        std::abort();
    for (const auto id : rasmet::parameterIds)
        if (!state.getChildWithProperty("id", juce::String(id.data())).isValid())
            std::abort();
    // Bare documents were read leniently; the completed tree must pass the same reading again.
    auto again = state.createCopy();
    if (presets.validateState(again, true).failed())
        std::abort();
    return 0;
}
