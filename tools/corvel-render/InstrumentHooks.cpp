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

juce::String applySound(CorvelProcessor& processor, int index)
{
    processor.applyFactorySound(index);
    return {};
}

juce::String loadPreset(CorvelProcessor& processor, const juce::File& file)
{
    const auto result = processor.userPresets().loadPreset(file);
    return result.wasOk()
               ? juce::String()
               : "Cannot load the preset " + file.getFullPathName() + ": " + result.getErrorMessage();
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
