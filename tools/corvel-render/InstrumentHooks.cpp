#include "corvel-render/InstrumentHooks.h"

#include "core/CorvelProcessor.h"
#include "harmony/ChordSymbols.h"
#include "presets/FactorySounds.h"
#include "samples/SampleLibrary.h"

namespace rasmet::render
{

std::optional<ChordChoice> readChordSymbol(const CorvelProcessor& processor, const juce::String& symbol)
{
    const auto chord = parseChordSymbol(processor.chordLibrary(), symbol);
    if (!chord)
        return std::nullopt;
    return ChordChoice{chord->root, chord->quality, chord->bass};
}

juce::StringArray soundNames()
{
    return factorySoundNames();
}

juce::String applySound(CorvelProcessor&, int)
{
    return "Factory sounds are not available in this build.";
}

juce::String loadPreset(CorvelProcessor&, const juce::File&)
{
    return "Preset files are not available in this build.";
}

juce::File librarySamplesFolder(const SampleLibrary&)
{
    return {};
}

juce::String libraryStatus(const SampleLibrary& library)
{
    return library.getStatusText();
}

SlotSummary librarySlot(const SampleLibrary& library, int slot)
{
    SlotSummary summary;
    summary.loaded = library.getSampleSet(slot) != nullptr;
    return summary;
}

void waitForLibrary(SampleLibrary& library, int)
{
    for (int slot = 0; slot < SampleLibrary::slotCount; ++slot)
        library.waitForSampleSet(slot);
}

} // namespace rasmet::render
