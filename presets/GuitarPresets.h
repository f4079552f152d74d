#pragma once

#include "presets/PresetStateValidator.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

namespace rasmet
{

// Which sound is current: a user preset (name and file) or a factory sound (index), and whether the
// parameters were edited since it was loaded or saved.
struct PresetInfo
{
    juce::String name;
    juce::String fileName;
    int soundIndex = -1;
    bool modified = false;
};

struct PresetEntry
{
    juce::String name;
    juce::File file;
};

// The user's preset files, one ".hcorvel" file per preset in the preset folder: listing, reading
// with full validation, loading through the processor's state restore, saving through a temporary
// file under a system-wide lock, and the current-preset record that travels in the host state.
//
// Message thread (and whatever thread the host saves or restores state on). The lock guards
// `current` and `baseline`; the live parameter values are read as atomics without it. Every
// failure returns one sentence and changes nothing: no file, parameter or record.
class GuitarPresets
{
public:
    // An empty `presetFolder` means "Halvern Audio/<product>/Presets" in the application-data folder.
    GuitarPresets(juce::AudioProcessorValueTreeState& state, juce::String fileExtension,
                  juce::StringArray factorySoundNames, std::vector<int> olderSchemaParameterCounts,
                  juce::File presetFolder);

    const juce::File& folder() const noexcept { return presetFolder; }
    const juce::String& extension() const noexcept { return fileExtension; }
    const juce::String& getProductName() const noexcept { return productName; }
    const juce::StringArray& getFactoryNames() const noexcept { return factoryNames; }

    juce::Result listPresets(std::vector<PresetEntry>& list) const;
    juce::Result readPresetFile(const juce::File& file, juce::String& name, juce::ValueTree& state) const;
    juce::Result validateState(juce::ValueTree& state, bool completeValues) const;
    juce::Result loadPreset(const juce::File& file);
    juce::ValueTree currentStateForSaving() const;
    juce::Result savePreset(const juce::String& name, const juce::ValueTree& state, bool overwrite);
    static bool isValidPresetName(const juce::String& name);

    PresetInfo getCurrentPreset() const;
    void selectFactorySound(int index);

    // Host state hooks: before the tree is serialised, and after a restore.
    void writePresetInfo(juce::ValueTree& state) const;
    void readPresetInfo(const juce::ValueTree& state);

private:
    std::vector<float> valuesOf(const juce::ValueTree& state) const;
    void notifyHost();

    juce::AudioProcessorValueTreeState& parameters;
    juce::String productName;
    juce::String fileExtension;
    juce::StringArray factoryNames;
    juce::File presetFolder;
    juce::Identifier stateType;
    juce::Array<juce::RangedAudioParameter*> rangedParameters;
    std::vector<std::atomic<float>*> liveValues;
    PresetStateValidator validator;

    juce::CriticalSection lock;
    PresetInfo current;
    std::vector<float> baseline;
};

} // namespace rasmet
