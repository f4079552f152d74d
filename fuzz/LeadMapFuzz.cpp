// Any text as the SG Lead bank's map.json, over a folder with the demo recordings: the builder
// gives nothing or a set whose every used table is filled.

#include "DemoLibrary.h"
#include "samples/LeadBank.h"
#include "samples/MapFields.h"

#include <cstdlib>

namespace
{
juce::File bank;
}

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const auto root = juce::File::createTempFile("corvel-fuzz-lead");
    rasmet::demo::DemoLibraryOptions options;
    options.root = root;
    options.models = {"sg-lead"};
    options.noteSeconds = 0.002;
    options.jobs = 1;
    if (rasmet::demo::writeDemoLibrary(options).isNotEmpty())
        std::abort();
    bank = root.getChildFile("sg-lead");
    std::atexit([] { root.deleteRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto text = juce::String::createStringFromData(data, static_cast<int>(size));
    const auto set = rasmet::buildLeadBank(bank, rasmet::parseMapText(text));
    if (set == nullptr)
        return 0;
    if (set->articulations == nullptr || set->recordingCount != 103)
        std::abort();
    for (const auto* r : set->articulations->tables[0])
        if (r == nullptr || !(r->tuningRatio > 0.9 && r->tuningRatio < 1.1))
            std::abort();
    return 0;
}
