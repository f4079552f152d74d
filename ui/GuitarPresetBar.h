#pragma once

#include "presets/GuitarPresets.h"
#include "ui/SoundNavigator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace rasmet
{

// The header's preset bar: one box with the factory sounds and the user's presets, "Save as..."
// and a small files menu, with the sound navigator above. It keeps no preset data of its own: the
// store is polled five times a second and the preset folder is examined every 3 s.
//
// Message thread only. Every dialog is asynchronous and holds a weak reference to the bar; an
// answer that arrives after the bar is gone does nothing.
class GuitarPresetBar : public juce::Component, private juce::Timer
{
public:
    // Item ids of the box: factory sound n is n + 1; user presets count up from firstUserId.
    static constexpr int firstUserId = SoundNavigator::firstSavedId;
    static constexpr int projectPresetId = SoundNavigator::projectItemId;
    static constexpr int timerHz = 5;
    static constexpr int ticksPerFolderCheck = 15;
    static constexpr int maximumNameLength = 48;

    GuitarPresetBar(GuitarPresets& presets, std::function<void(int)> onSoundChosen);
    ~GuitarPresetBar() override;

    void saveAs();
    void filesMenu();
    void refreshList(bool force);
    void timerCallback() override;
    void choose();

    // Opens the preset folder in the system's file browser; tests replace it.
    std::function<bool(const juce::File&)> openFolder;

    juce::ComboBox& getPresetBox() noexcept { return presetBox; }
    SoundNavigator& getNavigator() noexcept { return navigator; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    juce::TextButton& getFilesButton() noexcept { return filesButton; }

private:
    int currentId(const PresetInfo& info) const;
    void rebuildBox(const PresetInfo& info, int current);
    void saveNamed(const juce::String& name, const juce::ValueTree& state);
    void save(const juce::String& name, const juce::ValueTree& state, bool overwrite);
    void askToReplace(const juce::String& name, const juce::ValueTree& state);
    void filesMenuChosen(int item, const PresetInfo& shownFor);
    void loadFromChooser();
    void showError(const juce::String& message);
    std::vector<juce::String> folderFingerprint() const;

    GuitarPresets& presets;
    std::function<void(int)> onSoundChosen;
    juce::ComboBox presetBox;
    SoundNavigator navigator{presetBox};
    juce::TextButton saveButton{"Save as..."};
    juce::TextButton filesButton{"Files..."};

    std::vector<PresetEntry> entries;
    std::map<juce::String, size_t> entryByFile; // file name -> index in entries
    std::map<juce::String, int> idByFile;
    std::vector<juce::String> fingerprint;
    juce::String lastKey;
    std::unique_ptr<juce::FileChooser> fileChooser;
    int ticks = 0;
    int nextId = firstUserId;
    bool needsRebuild = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GuitarPresetBar)
};

} // namespace rasmet
