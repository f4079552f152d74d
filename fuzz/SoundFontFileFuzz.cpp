// A small SoundFont with some of its bytes replaced: the structure reader refuses it with one
// message or answers every zone question within its tables. The input is a patch: four bytes of
// position, two of a length to cut the file to (0 = keep), then the bytes written at that position.

#include "soundfont/SoundFontFile.h"
#include "tests/support/TinySoundFont.h"

#include <cstdlib>

namespace
{
juce::MemoryBlock base;
}

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    rasmet::test::TinySoundFont font;
    for (int z = 0; z < 3; ++z)
        font.zones.push_back(
            {std::vector<float>(16, 0.25f * float(z)), 48 + 12 * z, 40 + 12 * z, 51 + 12 * z, 0, 127});
    font.extraPresets = 2;
    base = font.build();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto bytes = base;
    if (size >= 6)
    {
        const auto at =
            (size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24) %
            bytes.getSize();
        const auto cut = size_t(data[4]) | size_t(data[5]) << 8;
        for (size_t i = 6; i < size && at + i - 6 < bytes.getSize(); ++i)
            bytes[at + i - 6] = char(data[i]);
        if (cut > 0 && cut < bytes.getSize())
            bytes.setSize(cut);
    }
    rasmet::soundfont::SoundFontFile file;
    const auto error = file.readData(bytes, "fuzz.sf2");
    if (error.isNotEmpty())
    {
        if (!error.startsWith("fuzz.sf2: "))
            std::abort();
        return 0;
    }
    if (file.presets().empty())
        std::abort();
    for (const auto& preset : file.presets())
        for (int key = 0; key < 128; key += 7)
            for (const auto& zone : file.samplesAt(preset, key, 100))
                if (zone.sample < 0 || zone.rootKey < 0 || zone.rootKey > 127)
                    std::abort();
    return 0;
}
