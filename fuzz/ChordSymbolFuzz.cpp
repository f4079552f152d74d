// Typed chord symbols: any text must either be rejected or read as a chord inside the library's ranges.

#include "harmony/ChordLibrary.h"
#include "harmony/ChordSymbols.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const rasmet::ChordLibrary chords;
    const auto text = juce::String::createStringFromData(data, static_cast<int>(size));
    if (const auto symbol = rasmet::parseChordSymbol(chords, text))
    {
        const bool inRange = symbol->root >= 0 && symbol->root < 12 && symbol->quality >= 0 &&
                             symbol->quality < chords.qualityCount() && symbol->bass >= -1 &&
                             symbol->bass < 12;
        if (!inRange)
            std::abort();
        if (rasmet::chordName(chords, symbol->root, symbol->quality).isEmpty())
            std::abort();
    }
    return 0;
}
