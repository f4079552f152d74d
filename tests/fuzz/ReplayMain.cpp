// Runs a fuzz target over stored inputs without libFuzzer: every file given, or every file inside a
// folder given, once. The suite replays each target's seeds and the reproducers of its findings, so
// that what a fuzz run once found stays fixed; a crash, an abort or a hang fails the test.

#include <juce_core/juce_core.h>

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    for (int i = 1; i < argc; ++i)
    {
        const juce::File given(juce::String::fromUTF8(argv[i]));
        auto files = given.isDirectory() ? given.findChildFiles(juce::File::findFiles, false)
                                         : juce::Array<juce::File>{given};
        files.sort();
        for (const auto& file : files)
        {
            juce::MemoryBlock bytes;
            if (!file.loadFileAsData(bytes))
            {
                std::fprintf(stderr, "cannot read %s\n", file.getFullPathName().toRawUTF8());
                return 1;
            }
            std::fprintf(stderr, "%s\n", file.getFullPathName().toRawUTF8());
            LLVMFuzzerTestOneInput(static_cast<const uint8_t*>(bytes.getData()), bytes.getSize());
            ++replayed;
        }
    }
    std::fprintf(stderr, "%d inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
