#pragma once

#include "corvel-render/ChartScript.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace rasmet
{
class CorvelProcessor;
class SampleLibrary;
} // namespace rasmet

namespace rasmet::render
{

// The few places where the renderer calls into the instrument's subsystems, each one call.

// A typed chord symbol, read as the chord entry field reads it.
std::optional<ChordChoice> readChordSymbol(const CorvelProcessor& processor, const juce::String& symbol);

juce::StringArray soundNames();

// Loads factory sound `index` as the preset bar does; an error text, empty on success.
juce::String applySound(CorvelProcessor& processor, int index);

// Loads a user preset file as the preset bar does; an error text, empty on success.
juce::String loadPreset(CorvelProcessor& processor, const juce::File& file);

struct SlotSummary
{
    bool loaded = false;
    int recordings = 0;
    juce::int64 bytes = 0;
};

juce::File librarySamplesFolder(const SampleLibrary& library);
bool hasCoreModels(const juce::File& root);
juce::String libraryStatus(const SampleLibrary& library);
SlotSummary librarySlot(const SampleLibrary& library, int slot);

// Whether a slot's model has its files below the root.
bool isModelInstalled(const juce::File& root, int slot);
// The model list's text for the processor's current guitar, "T-style / FlameStudios" say.
juce::String guitarModelName(const CorvelProcessor& processor);
// Whether every model installed below the library's root has its set(s) loaded.
bool everyInstalledModelLoaded(const SampleLibrary& library);

// Writes the root into samples.path as the locate dialog does; call once loading has ended. The
// library writes it only when every installed model loaded: otherwise, or when the file could not
// be written, the returned text says why (empty on success).
juce::String rememberSamplesFolder(SampleLibrary& library, const juce::File& root);

// Returns when the loader has finished with every installed model (or gave up), at most `timeoutMs` later.
void waitForLibrary(SampleLibrary& library, int timeoutMs);

} // namespace rasmet::render
