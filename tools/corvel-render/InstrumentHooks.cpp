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

juce::File librarySamplesFolder(const SampleLibrary& library)
{
    return library.getSamplesFolder();
}

juce::String libraryStatus(const SampleLibrary& library)
{
    return library.getStatus();
}

bool hasCoreModels(const juce::File& root)
{
    return SampleLibrary::hasCoreModels(root);
}

SlotSummary librarySlot(const SampleLibrary& library, int slot)
{
    SlotSummary summary;
    if (const auto* set = library.getSampleSet(slot))
    {
        summary.loaded = true;
        summary.recordings = set->recordingCount;
        summary.bytes = set->totalBytes;
    }
    return summary;
}

void waitForLibrary(SampleLibrary& library, int timeoutMs)
{
    for (int slot = 0; slot < SampleLibrary::slotCount; ++slot)
        library.waitForSampleSet(slot);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (library.isLoading() && juce::Time::getMillisecondCounterHiRes() < deadline)
        juce::Thread::sleep(1);
}

void rememberSamplesFolder(SampleLibrary& library, const juce::File& root)
{
    // With every installed model loaded, locating the same root again only writes samples.path.
    library.locate(root, true);
}

} // namespace rasmet::render
