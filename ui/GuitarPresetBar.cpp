/*
 * Shows the factory sounds and saved presets in one combo box and carries out choosing, saving,
 * replacing and loading against the preset store. Each timer tick asks the store for the current
 * preset, turns it into an item id and refills the box only when the list or the shown name, id or
 * edited state has changed. User actions end by calling that same tick, so the box follows the
 * store at once instead of at the next tick. refreshList supplies the entries and gives each file
 * name an id that lasts as long as the bar, which is what links a box item back to its file.
 */
#include "ui/GuitarPresetBar.h"

#include "ui/CorvelAlertWindow.h"
#include "ui/shared/SystemOpen.h"

#include <algorithm>

namespace rasmet
{
namespace
{
const juce::String boxTooltip{
    "Factory sounds and your complete guitar presets. An asterisk marks edited settings."};
const juce::String saveTooltip{"Save the complete instrument, tuning, performance settings and effects."};
const juce::String filesTooltip{"Load a preset file, update a sound or open the library."};
const juce::String folderNotOpened{"The preset folder could not be opened."};
const juce::String editedMark{" *"};

// The codes start at 1 because a popup menu reports 0 when it is dismissed without a choice; that
// 0 falls through to the default case.
enum FilesMenuItem
{
    updateCurrent = 1,
    loadFile,
    openPresetFolder,
    refreshPresetList
};
} // namespace

GuitarPresetBar::GuitarPresetBar(GuitarPresets& store, std::function<void(int)> chosen)
    : presets(store), onSoundChosen(std::move(chosen))
{
    openFolder = [](const juce::File& folder) { return halvern::openInFileBrowser(folder); };
    setComponentID("preset-bar");
    setSize(214, 98);

    navigator.setBounds(0, 0, 214, 25);
    addAndMakeVisible(navigator);

    presetBox.setComponentID("preset");
    presetBox.setTextWhenNothingSelected("Choose a sound");
    presetBox.setTooltip(boxTooltip);
    presetBox.onChange = [this] { choose(); };
    presetBox.setBounds(0, 30, 214, 32);
    addAndMakeVisible(presetBox);

    saveButton.setComponentID("save-preset");
    saveButton.setTooltip(saveTooltip);
    saveButton.onClick = [this] { saveAs(); };
    saveButton.setBounds(0, 67, 112, 25);

    filesButton.setComponentID("preset-files");
    filesButton.onClick = [this] { filesMenu(); };
    filesButton.setBounds(119, 67, 95, 25);
    for (auto* button : {&saveButton, &filesButton})
    {
        button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        addAndMakeVisible(*button);
    }

    // Forced, because the stored fingerprint is still empty and would equal that of an empty or
    // missing folder, which would skip the listing and the tooltip it sets. The direct tick then
    // fills the box before the timer starts.
    refreshList(true);
    timerCallback();
    startTimerHz(timerHz);
}

GuitarPresetBar::~GuitarPresetBar()
{
    stopTimer();
}

// Sums up the folder as "name|size|milliseconds" strings, so a file that is added, removed,
// renamed or changed in size or modification time gives a different result. A missing folder gives
// an empty list, the same as a folder without presets.
std::vector<juce::String> GuitarPresetBar::folderFingerprint() const
{
    std::vector<juce::String> files;
    if (!presets.folder().isDirectory())
        return files;
    // The iterator reports size and time from the listing itself: one look at each file.
    for (const auto& entry : juce::RangedDirectoryIterator(presets.folder(), false, "*" + presets.extension(),
                                                           juce::File::findFiles))
        files.push_back(entry.getFile().getFileName() + "|" + juce::String(entry.getFileSize()) + "|" +
                        juce::String(entry.getModificationTime().toMilliseconds()));
    // The order of a directory listing is not guaranteed; sorting keeps an unchanged folder equal
    // to its last fingerprint.
    std::sort(files.begin(), files.end());
    return files;
}

void GuitarPresetBar::refreshList(bool force)
{
    auto now = folderFingerprint();
    if (!force && now == fingerprint)
        return;
    // The fingerprint is taken before the files are listed, so a change that happens in between
    // still shows up as a difference at the next check.
    fingerprint = std::move(now);

    std::vector<PresetEntry> listed;
    const auto result = presets.listPresets(listed);
    filesButton.setTooltip(result.failed() ? result.getErrorMessage() : filesTooltip);
    // A folder that cannot be opened at all keeps the list as it was; unreadable files only drop out.
    if (result.wasOk() || !presets.folder().existsAsFile())
        entries = std::move(listed);

    // The indexes point into entries, so this map is rebuilt with it. idByFile is never cleared: a
    // file that disappears and comes back gets its old id, and each entry is sure to have one,
    // which the at() lookups rely on.
    entryByFile.clear();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto fileName = entries[i].file.getFileName();
        entryByFile[fileName] = i;
        // emplace inserts only a name not seen before, so nextId moves on for new files alone and
        // no id is used twice.
        if (idByFile.emplace(fileName, nextId).second)
            ++nextId;
    }
    // The tick compares only details of the current preset, so a changed list has to ask for the
    // rebuild itself.
    needsRebuild = true;
}

// An empty name means a factory sound: index 2 gives id 3, and an index out of range gives 0,
// which selects nothing. A named preset gets the id of its file if that file is listed and still
// holds the same name; otherwise it is shown as the project item.
int GuitarPresetBar::currentId(const PresetInfo& info) const
{
    if (info.name.isEmpty())
        return info.soundIndex >= 0 && info.soundIndex < presets.getFactoryNames().size()
                   ? info.soundIndex + 1
                   : 0;
    // Looked up, not searched: the bar asks five times a second, whatever the folder holds.
    if (const auto found = entryByFile.find(info.fileName);
        found != entryByFile.end() && entries[found->second].name == info.name)
        return idByFile.at(info.fileName);
    return projectPresetId;
}

void GuitarPresetBar::timerCallback()
{
    // Refilling the box would pull the items from under an open popup. A bar in a hidden window
    // skips the work too, while one without a window carries on, so the constructor's call can
    // fill the box.
    if (presetBox.isPopupActive() || (getPeer() != nullptr && !isShowing()))
        return;
    // 15 ticks at 5 Hz make 3 seconds. Direct calls after user actions count as ticks as well and
    // bring the next check slightly forward.
    if (++ticks >= ticksPerFolderCheck)
    {
        ticks = 0;
        refreshList(false);
    }

    const auto info = presets.getCurrentPreset();
    const int current = currentId(info);
    // Holds what the box text depends on besides the list, for example "Warm|3*" for an edited
    // preset with id 3.
    const auto key = info.name + "|" + juce::String(current) + (info.modified ? "*" : "");
    if (needsRebuild || key != lastKey)
    {
        rebuildBox(info, current);
        lastKey = key;
        needsRebuild = false;
    }
    // Set on every completed tick: a rebuild clears the selection, and a choice that failed to
    // load must give way to the preset in use. Without notification, since onChange would run
    // choose() and load the preset again.
    presetBox.setSelectedId(current, juce::dontSendNotification);
}

// Factory sound 0 gets id 1 because a combo box reserves 0 for no selection. The edited mark goes
// to the current saved preset or to the project item.
void GuitarPresetBar::rebuildBox(const PresetInfo& info, int current)
{
    presetBox.clear(juce::dontSendNotification);
    presetBox.addSectionHeading("Factory sounds");
    const auto& factoryNames = presets.getFactoryNames();
    for (int i = 0; i < factoryNames.size(); ++i)
        presetBox.addItem(factoryNames[i], i + 1);

    const juce::String mark = info.modified ? editedMark : juce::String();
    if (!entries.empty())
    {
        presetBox.addSeparator();
        presetBox.addSectionHeading("My presets");
        for (const auto& entry : entries)
        {
            const int id = idByFile.at(entry.file.getFileName());
            presetBox.addItem(entry.name + (id == current ? mark : juce::String()), id);
        }
    }
    // Added only while it is current, so that the tick has an item to select for a preset with no
    // matching file in the list.
    if (current == projectPresetId)
        presetBox.addItem(info.name + mark + " (project)", projectPresetId);
}

// The id decides the action: 1 up to the number of factory sounds passes index id - 1 to the
// callback, and ids from firstUserId load the file that owns the id. An entry that is gone loads
// nothing. The closing tick puts the box back on what the store reports.
void GuitarPresetBar::choose()
{
    const int id = presetBox.getSelectedId();
    if (id >= 1 && id <= presets.getFactoryNames().size())
    {
        if (onSoundChosen)
            onSoundChosen(id - 1);
    }
    else if (id >= firstUserId)
    {
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [this, id](const PresetEntry& e)
                                        { return idByFile.at(e.file.getFileName()) == id; });
        if (entry != entries.end())
            if (const auto loaded = presets.loadPreset(entry->file); loaded.failed())
                showError(loaded.getErrorMessage());
    }
    timerCallback();
}

void GuitarPresetBar::showError(const juce::String& message)
{
    CorvelAlertWindow::showMessage(juce::MessageBoxIconType::WarningIcon,
                                   presets.getProductName() + " presets", message, this);
}

// The state is fetched before the dialog opens and handed on through the naming and replace steps,
// so save() gets the one fetched here.
void GuitarPresetBar::saveAs()
{
    const auto state = presets.currentStateForSaving();
    const auto info = presets.getCurrentPreset();
    const auto& product = presets.getProductName();
    // For an unnamed sound the suggestion uses the product name after its first space: "Corvel
    // Guitar" gives "My Guitar".
    const auto initialName =
        info.name.isNotEmpty() ? info.name : "My " + product.fromFirstOccurrenceOf(" ", false, false);

    auto* window = new CorvelAlertWindow("Save " + product + " preset",
                                         "Save the current sound, tuning and performance settings.",
                                         juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor("name", initialName, "Name");
    if (auto* field = window->getTextEditor("name"))
        field->setInputRestrictions(maximumNameLength);
    window->addButton("Save", 1, juce::KeyPress(juce::KeyPress::returnKey));
    window->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));

    const SafePointer<GuitarPresetBar> bar(this);
    const SafePointer<juce::AlertWindow> dialog(window);
    // The last argument makes the modal manager delete the window once it is dismissed, so nothing
    // here owns or deletes it.
    window->enterModalState(true,
                            juce::ModalCallbackFunction::create(
                                [bar, dialog, state](int result)
                                {
                                    if (result == 1 && bar != nullptr && dialog != nullptr)
                                        bar->saveNamed(dialog->getTextEditorContents("name").trim(), state);
                                }),
                            true);
}

// Asks first if a file of that name exists, ignoring case, so "warm" also finds "Warm". An invalid
// name skips the search and goes to save(), which shows the error the store returns.
void GuitarPresetBar::saveNamed(const juce::String& name, const juce::ValueTree& state)
{
    if (GuitarPresets::isValidPresetName(name))
    {
        const auto fileName = name + presets.extension();
        // Searches the folder itself rather than entries, so files that were not listed or were
        // added since the last check count too.
        for (const auto& file : presets.folder().findChildFiles(juce::File::findFiles, false))
            if (file.getFileName().equalsIgnoreCase(fileName))
            {
                askToReplace(name, state);
                return;
            }
    }
    save(name, state, false);
}

// Only the Replace answer saves, with overwriting allowed. Cancel drops the save without going
// back to the name dialog.
void GuitarPresetBar::askToReplace(const juce::String& name, const juce::ValueTree& state)
{
    auto* question =
        new CorvelAlertWindow("Replace saved preset?", "Replace \"" + name + "\" with these settings?",
                              juce::MessageBoxIconType::InfoIcon, this);
    question->addButton("Replace", 1, juce::KeyPress(juce::KeyPress::returnKey));
    question->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));

    const SafePointer<GuitarPresetBar> bar(this);
    question->enterModalState(true,
                              juce::ModalCallbackFunction::create(
                                  [bar, name, state](int result)
                                  {
                                      if (result == 1 && bar != nullptr)
                                          bar->save(name, state, true);
                                  }),
                              true);
}

void GuitarPresetBar::save(const juce::String& name, const juce::ValueTree& state, bool overwrite)
{
    if (const auto saved = presets.savePreset(name, state, overwrite); saved.failed())
    {
        showError(saved.getErrorMessage());
        return;
    }
    // Forced, so the new file appears now and not at the next folder check; the tick then refills
    // the box and selects the current preset.
    refreshList(true);
    timerCallback();
}

void GuitarPresetBar::filesMenu()
{
    const auto info = presets.getCurrentPreset();
    // Updating saves under the preset's name, so it is offered only if the file name is that name
    // plus the extension. A file renamed by hand, holding "B" but called "A", leaves the item
    // disabled.
    const bool canUpdate = info.fileName.isNotEmpty() &&
                           info.fileName.equalsIgnoreCase(info.name + presets.extension()) &&
                           presets.folder().getChildFile(info.fileName).existsAsFile();

    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());
    menu.addItem(updateCurrent, "Update current preset", canUpdate);
    menu.addSeparator();
    menu.addItem(loadFile, "Load preset file...");
    menu.addItem(openPresetFolder, "Open presets folder");
    menu.addItem(refreshPresetList, "Refresh preset list");

    const SafePointer<GuitarPresetBar> bar(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&filesButton),
                       [bar, info](int item)
                       {
                           if (bar != nullptr)
                               bar->filesMenuChosen(item, info);
                       });
}

void GuitarPresetBar::filesMenuChosen(int item, const PresetInfo& shownFor)
{
    switch (item)
    {
    case updateCurrent:
        // The preset can change while the menu is open; the update goes ahead only if the current
        // file is still the one the menu was opened for.
        if (presets.getCurrentPreset().fileName == shownFor.fileName)
            save(shownFor.name, presets.currentStateForSaving(), true);
        break;
    case loadFile:
        loadFromChooser();
        break;
    case openPresetFolder:
    {
        const auto& folder = presets.folder();
        // Creates the folder if it is missing, then opens it. A failure at either step, or an
        // empty openFolder, ends in the same message.
        if (!(folder.isDirectory() || folder.createDirectory().wasOk()) || !openFolder || !openFolder(folder))
            showError(folderNotOpened);
        break;
    }
    case refreshPresetList:
        refreshList(true);
        timerCallback();
        break;
    default:
        break;
    }
}

void GuitarPresetBar::loadFromChooser()
{
    // Kept in a member because the dialog runs on after this function returns and needs its
    // chooser alive.
    fileChooser = std::make_unique<juce::FileChooser>("Load " + presets.getProductName() + " preset",
                                                      presets.folder(), "*", true);
    const SafePointer<GuitarPresetBar> bar(this);
    fileChooser->launchAsync(juce::FileBrowserComponent::openMode |
                                 juce::FileBrowserComponent::canSelectFiles,
                             [bar](const juce::FileChooser& chooser)
                             {
                                 if (bar == nullptr)
                                     return;
                                 // A cancelled dialog returns an empty File, which skips the load.
                                 if (const auto file = chooser.getResult(); file != juce::File())
                                     if (const auto loaded = bar->presets.loadPreset(file); loaded.failed())
                                         bar->showError(loaded.getErrorMessage());
                                 bar->timerCallback();
                             });
}

} // namespace rasmet
