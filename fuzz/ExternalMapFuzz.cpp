// Any text as a T-style bank's map.json, over a bank folder that holds the 180 recordings: the
// builder gives either one message or two complete sets.

#include "DemoLibrary.h"
#include "samples/ExternalBank.h"
#include "samples/MapFields.h"

#include <cstdlib>

namespace
{
// Writes one small bank to a temporary folder at start-up, then builds from it again for each
// input, so only the map text changes between runs. The initializer must run first, since it sets
// this folder.
juce::File bank;
}

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const auto root = juce::File::createTempFile("corvel-fuzz-bank");
    rasmet::demo::DemoLibraryOptions options;
    options.root = root;
    options.models = {"tstyle-gpl"};
    options.noteSeconds = 0.002;
    options.jobs = 1;
    if (rasmet::demo::writeDemoLibrary(options).isNotEmpty())
        std::abort();
    bank = root.getChildFile("tstyle-gpl/bridge");
    // The lambda captures nothing and can name root only because root is static; registered after
    // root is constructed, it runs before root is destroyed.
    std::atexit([] { root.deleteRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto text = juce::String::createStringFromData(data, static_cast<int>(size));
    const auto result = rasmet::buildExternalBank(bank, rasmet::parseMapText(text));
    if (result.message.isEmpty() != (result.sustain != nullptr) ||
        (result.sustain == nullptr) != (result.mute == nullptr))
        std::abort();
    // Notes 40 to 84 are 45 notes, times 4 layers gives 180 slots checked in each set.
    if (result.sustain != nullptr)
        for (int note = 40; note <= 84; ++note)
            for (int layer = 0; layer < 4; ++layer)
                if (result.sustain->sustain[size_t(layer)][0][size_t(note)].pickup == nullptr ||
                    result.mute->sustain[size_t(layer)][0][size_t(note)].pickup == nullptr)
                    std::abort();
    return 0;
}
