// A preset file of any bytes: reading either fails with a message or gives a named state that passes
// validation again and holds every parameter exactly once.

#include "common/ParameterIds.h"
#include "core/CorvelProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
struct Store
{
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("corvel-fuzz-presets-", "", false);
    rasmet::CorvelProcessor processor{folder};
    juce::File file = folder.getChildFile("Input.hcorvel");

    Store() { folder.createDirectory(); }
    ~Store() { folder.deleteRecursively(); }
};

Store* store = nullptr;

void destroyStore()
{
    delete store;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    juce::MessageManager::getInstance();
    store = new Store();
    std::atexit(destroyStore);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    store->file.replaceWithData(data, size);
    auto& presets = store->processor.userPresets();
    juce::String name;
    juce::ValueTree state;
    const auto result = presets.readPresetFile(store->file, name, state);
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
