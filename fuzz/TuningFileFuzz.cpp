// The user's tunings file: any bytes must give only entries with a name and six playable notes.

#include "harmony/TuningStore.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The same decoding the store applies to the file's bytes.
    const auto text = juce::String::createStringFromData(data, static_cast<int>(size));
    for (const auto& entry : rasmet::readUserTunings(text))
    {
        if (entry.name.isEmpty() || entry.name != entry.name.trim())
            std::abort();
        for (int s = 0; s < 6; ++s)
            if (!rasmet::isValidOpenNote(s, entry.notes[static_cast<size_t>(s)]))
                std::abort();
    }
    return 0;
}
