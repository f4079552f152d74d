/*
 * Forwards the renderer's requests to the processor, its user presets and the sample library, and
 * hands back plain values: texts, files, numbers and small structs. Functions that return an error
 * text use the empty string for success. The library functions follow an order: waitForLibrary
 * lets loading end, everyInstalledModelLoaded then compares what is on disk with what is in
 * memory, and rememberSamplesFolder relies on that comparison before it has the path written.
 */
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
    // The lookup can return null; the choice still carries root, quality and bass then, with an
    // empty suffix.
    const auto* quality = processor.chordLibrary().quality(chord->quality);
    return ChordChoice{chord->root, chord->quality, chord->bass,
                       quality != nullptr ? quality->suffix : juce::String()};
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
    // A slot without a set in memory keeps the defaults: not loaded, 0 recordings, 0 bytes.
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
    // Polling ends when loading does or when the deadline passes, so a return does not prove that
    // the sets loaded.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (library.isLoading() && juce::Time::getMillisecondCounterHiRes() < deadline)
        juce::Thread::sleep(1);
}

bool isModelInstalled(const juce::File& root, int slot)
{
    return SampleLibrary::isInstalled(root, slot);
}

juce::String guitarModelName(const CorvelProcessor& processor)
{
    const auto names = CorvelProcessor::guitarModelNames();
    // The family number is the index into the names, so both must keep the same order.
    return names[processor.guitarFamily()];
}

bool everyInstalledModelLoaded(const SampleLibrary& library)
{
    const auto root = library.getSamplesFolder();
    // Only an installed model without a set gives false; with nothing installed the answer is
    // true.
    for (int slot = 0; slot < SampleLibrary::slotCount; ++slot)
        if (SampleLibrary::isInstalled(root, slot) && library.getSampleSet(slot) == nullptr)
            return false;
    return true;
}

juce::String rememberSamplesFolder(SampleLibrary& library, const juce::File& root)
{
    const auto notWritten = "samples.path was not written";
    // This check comes first: during loading an installed slot can still be null, and the next
    // check would report it as a guitar that failed to load.
    if (library.isLoading())
        return juce::String(notWritten) + ": the samples were still loading.";
    if (!everyInstalledModelLoaded(library))
        return juce::String(notWritten) +
               ", because not every installed guitar loaded: " + library.getStatus();
    // With every installed model loaded, locating the same root again only writes samples.path.
    library.locate(root, true);
    if (const auto problem = library.getPathFileProblem(); problem.isNotEmpty())
        return juce::String(notWritten) + ": " + problem;
    // The file is read back, so success means that the root is really in it. Trimming lets a
    // trailing line break pass, while the path itself must match exactly.
    const auto pathFile = SampleLibrary::Environment::fromSystem().pathFile;
    if (pathFile.loadFileAsString().trim() != root.getFullPathName())
        return juce::String(notWritten) + ": cannot write " + pathFile.getFullPathName() + ".";
    return {};
}

} // namespace rasmet::render
