// Any text as an SFZ instrument, in a folder that holds one sample and a file that includes the
// instrument again: the reader gives one message or regions whose samples are inside the folder.

#include "sfz/SfzInstrument.h"
#include "tools/support/WavWriter.h"

#include <cstdlib>
#include <string>

namespace
{
juce::File folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const auto made = juce::File::createTempFile("corvel-fuzz-sfz");
    folder = made;
    folder.getChildFile("sub").createDirectory();
    const float samples[8] = {0.0f, 0.5f, -0.5f, 0.25f, 0.0f, 0.1f, 0.0f, 0.0f};
    const auto wav = rasmet::encodeWav(samples, 8, 1, 44100, 16);
    folder.getChildFile("s.wav").replaceWithData(wav.getData(), wav.getSize());
    folder.getChildFile("sub/t.wav").replaceWithData(wav.getData(), wav.getSize());
    folder.getChildFile("inc.sfz").replaceWithText("<group> lokey=40\n#include \"inc.sfz\"\n");
    folder.getChildFile("ok.sfz").replaceWithText("<region> sample=s.wav\n");
    std::atexit([] { folder.deleteRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto instrument = rasmet::sfz::readInstrumentText(text, folder, "fuzz.sfz");
    if (instrument.error.isEmpty() == instrument.regions.empty() || instrument.error.containsChar('\n'))
        std::abort();
    for (const auto& region : instrument.regions)
        if (!region.sample.isAChildOf(folder) || !region.sample.existsAsFile() ||
            region.loKey > region.hiKey || region.loVel > region.hiVel)
            std::abort();
    return 0;
}
