/*
 * Tests the preset bar on a processor that keeps its presets in a temporary folder. The files in
 * that folder and the processor's current preset are the shared state; hand-made ticks bring the
 * combo box in line with both, and a pick in the box loads a preset or a factory sound. A second
 * fixture shows the bar in a window, where taps open the menu and dialogs, and messages are pumped
 * until each appears or closes. Dialogs can outlive the bar, so the last tests answer them after
 * it is destroyed.
 */
#include "ui/GuitarPresetBar.h"

#include "core/CorvelProcessor.h"
#include "support/TemporaryFolder.h"
#include "ui/WindowInput.h"

#include <gtest/gtest.h>

namespace rasmet
{
namespace
{
using namespace test;

// A processor with its own preset folder and the bar on it, as the view builds it.
struct PresetBar : ::testing::Test
{
    // Declared first and so destroyed last, after the processor that works in a folder inside it.
    // Building the processor does not create that folder, which a test below relies on.
    TemporaryFolder temp;
    juce::File folder = temp.child("Presets");
    CorvelProcessor processor{folder};
    GuitarPresets& presets = processor.userPresets();
    // Held by pointer so that a test can destroy the bar while a dialog is still open.
    std::unique_ptr<GuitarPresetBar> bar =
        std::make_unique<GuitarPresetBar>(presets, [this](int sound) { processor.applyFactorySound(sound); });
    // Refers into the bar: after bar.reset() neither this nor the helpers that use it may be
    // touched.
    juce::ComboBox& box = bar->getPresetBox();

    // The destructor body runs before the members are destroyed, so the processor can still give
    // its name.
    ~PresetBar() override { removeFolderLockFile(processor.getName(), folder); }

    // Writes through the store and not through the bar's dialog, so tests that need the new file
    // in the box follow it with refreshList(true) and a tick. ASSERT_TRUE leaves only this helper:
    // a failed save fails the test but does not stop it.
    void save(const juce::String& name)
    {
        ASSERT_TRUE(presets.savePreset(name, presets.currentStateForSaving(), false).wasOk()) << name;
    }
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            bar->timerCallback();
    }
    // Matches the whole text, so "Lead Line *" is not found as "Lead Line". Returns 0 when nothing
    // matches, the id a combo box uses for no selection.
    int idOf(const juce::String& text) const
    {
        for (const auto& item : SoundNavigator::itemsOf(box))
            if (item.text == text)
                return item.id;
        return 0;
    }
    // Reads the text from the selected item in the list. With no selection the index is -1 and the
    // text is empty.
    juce::String selectedText() const { return box.getItemText(box.indexOfItemId(box.getSelectedId())); }
    // A pick in the box, as the user makes it from its menu.
    void pick(int id) { box.setSelectedId(id, juce::sendNotificationSync); }
    // Changes one parameter along the editor's path, which marks the current preset as modified.
    void edit() { processor.setParameterFromEditor("ampGain", 27.0f); }
};

// The same bar shown in a window, for its dialogs and menus.
struct PresetBarInWindow : PresetBar
{
    // Shows the bar without owning it. Either may be destroyed first, because a JUCE component
    // detaches itself from its parent and children.
    juce::Component host;
    std::unique_ptr<TestWindow> window;

    PresetBarInWindow()
    {
        host.setSize(400, 200);
        host.addAndMakeVisible(*bar);
        window = std::make_unique<TestWindow>(host);
    }

    // Throws when the dialog does not come, because ASSERT macros need a void function and there
    // would be no reference to return. The test framework reports the exception as a failure.
    juce::AlertWindow& dialogTitled(const juce::String& title)
    {
        pumpUntil([&] { return topAlertWindow() != nullptr && topAlertWindow()->getName() == title; });
        auto* dialog = topAlertWindow();
        if (dialog == nullptr || dialog->getName() != title)
            throw std::runtime_error(("no dialog " + title).toStdString());
        return *dialog;
    }
    // An item of the files menu, opened by a click on its button, as the screen reader sees it.
    juce::AccessibilityHandler* filesMenuItem(const juce::String& title)
    {
        tap(bar->getFilesButton());
        juce::AccessibilityHandler* found = nullptr;
        // Walks a component tree depth first through the accessibility handlers, since the menu's
        // items are known here only by their titles. Components without a handler are passed over
        // but their children are still searched.
        std::function<void(juce::Component&)> search = [&](juce::Component& c)
        {
            if (auto* handler = c.getAccessibilityHandler();
                handler != nullptr && handler->getTitle() == title)
                found = handler;
            for (auto* child : c.getChildren())
                search(*child);
        };
        // The menu opens in a desktop window of its own, some time after the tap, so all desktop
        // components are searched again until the item turns up. On a timeout the result is null
        // and the caller has to check it.
        pumpUntil(
            [&]
            {
                for (int i = 0; i < juce::Desktop::getInstance().getNumComponents() && found == nullptr; ++i)
                    search(*juce::Desktop::getInstance().getComponent(i));
                return found != nullptr;
            });
        return found;
    }
    void answer(juce::AlertWindow& dialog, const juce::String& button)
    {
        auto* target = buttonOf(dialog, button);
        ASSERT_NE(target, nullptr) << button;
        tap(*target);
        // Only the address is compared, because the dialog may be deleted once it closes; callers
        // must not use their reference after this. The extra pump lets work that follows the
        // answer run.
        pumpUntil([&] { return topAlertWindow() != &dialog; });
        pump();
    }
};

TEST_F(PresetBar, PresetCopiedIntoTheFolderIsListedWithinThreeSecondsAndIdsStayStable)
{
    save("Zeta");
    bar->refreshList(true);
    tick();
    const int zeta = idOf("Zeta");
    ASSERT_EQ(zeta, GuitarPresetBar::firstUserId);

    // A second processor writes a valid preset file elsewhere, so the copy arrives in the folder
    // without the bar's own store having saved it.
    TemporaryFolder elsewhere;
    CorvelProcessor other{elsewhere.child("Presets")};
    ASSERT_TRUE(
        other.userPresets().savePreset("Beta", other.userPresets().currentStateForSaving(), false).wasOk());
    ASSERT_TRUE(elsewhere.child("Presets")
                    .getChildFile("Beta.hcorvel")
                    .copyFileTo(folder.getChildFile("Beta.hcorvel")));
    removeFolderLockFile(other.getName(), elsewhere.child("Presets"));

    int ticks = 0;
    // One tick at a time up to 3 * timerHz, which is three seconds of the bar's timer.
    while (idOf("Beta") == 0 && ticks < 3 * GuitarPresetBar::timerHz)
    {
        tick();
        ++ticks;
    }
    EXPECT_NE(idOf("Beta"), 0) << "not listed after 3 s of ticks";
    EXPECT_EQ(idOf("Zeta"), zeta) << "an existing preset keeps its id when another one sorts before it";
    // Ids go by the order in which presets are first seen: Zeta keeps firstUserId and Beta, though
    // sorted above it, gets the next one.
    EXPECT_EQ(idOf("Beta"), zeta + 1);
}

TEST_F(PresetBar, EditedUserPresetGainsAnAsteriskAndFactorySoundsNever)
{
    save("Lead Line");
    bar->refreshList(true);
    tick();
    const int lead = idOf("Lead Line");
    pick(lead);
    EXPECT_EQ(box.getSelectedId(), lead);
    edit();
    tick();
    EXPECT_EQ(selectedText(), "Lead Line *");
    // The asterisk changes only the item's text; the id and with it the selection stay.
    EXPECT_EQ(box.getSelectedId(), lead);

    // Factory ids are the sound index plus one, so id 1 is sound 0.
    pick(1);
    EXPECT_EQ(presets.getCurrentPreset().soundIndex, 0);
    edit();
    tick();
    EXPECT_EQ(selectedText(), "Archtop Clean");
    // All items are checked, because the mark on "Lead Line" must also go once that preset is no
    // longer current.
    for (const auto& item : SoundNavigator::itemsOf(box))
        EXPECT_FALSE(item.text.endsWith("*")) << item.text;
}

TEST_F(PresetBar, CurrentPresetMissingFromTheFolderIsTheProjectItem)
{
    save("Gone");
    bar->refreshList(true);
    tick();
    ASSERT_EQ(selectedText(), "Gone");

    ASSERT_TRUE(folder.getChildFile("Gone.hcorvel").deleteFile());
    // The folder is read again only once in this many ticks, so this is enough for the bar to
    // notice the missing file.
    tick(GuitarPresetBar::ticksPerFolderCheck);
    EXPECT_EQ(box.getSelectedId(), GuitarPresetBar::projectPresetId);
    EXPECT_EQ(selectedText(), "Gone (project)");
    edit();
    tick();
    EXPECT_EQ(selectedText(), "Gone * (project)");

    pick(GuitarPresetBar::projectPresetId);
    EXPECT_EQ(presets.getCurrentPreset().name, "Gone") << "choosing the project item loads nothing";
}

TEST_F(PresetBar, FailedLoadReportsTheStoreMessageAndKeepsTheSelection)
{
    save("Fragile");
    // Makes a factory sound current, so picking "Fragile" is a real change of selection and there
    // is a sound to fall back to.
    processor.applyFactorySound(2);
    bar->refreshList(true);
    tick();
    const int fragile = idOf("Fragile");
    // The tag is never closed, so the file cannot be parsed. No tick follows, and the box still
    // offers the preset.
    folder.getChildFile("Fragile.hcorvel").replaceWithText("<HalvernCorvelStatePreset format=\"1\"");

    juce::Component host;
    host.setSize(300, 200);
    host.addAndMakeVisible(*bar);
    TestWindow window(host);
    pick(fragile);
    ASSERT_TRUE(pumpUntil([] { return topAlertWindow() != nullptr; }));
    EXPECT_EQ(topAlertWindow()->getName(), "Halvern Corvel presets");
    EXPECT_EQ(topAlertWindow()->getDescription(), "Halvern Corvel presets. Invalid preset file.");
    // Sound 2 has id 2 + 1 = 3.
    EXPECT_EQ(box.getSelectedId(), 3) << "the box shows the sound that stayed loaded";
}

TEST_F(PresetBarInWindow, SavingUnderAnExistingNameInOtherCaseAsksAndKeepsTheFileName)
{
    tap(bar->getSaveButton());
    auto& first = dialogTitled("Save Halvern Corvel preset");
    EXPECT_EQ(first.getTextEditorContents("name"), "My Corvel");
    answer(first, "Cancel");
    // A cancelled save must not even create the folder.
    EXPECT_FALSE(folder.exists());

    save("My Tone");
    bar->refreshList(true);
    tick();
    edit();
    tap(bar->getSaveButton());
    auto& naming = dialogTitled("Save Halvern Corvel preset");
    EXPECT_EQ(naming.getTextEditorContents("name"), "My Tone");
    // Spaces at the ends are dropped and case is ignored in the comparison: "  my tone " becomes
    // "my tone", which meets "My Tone.hcorvel" and brings up the question.
    naming.getTextEditor("name")->setText("  my tone ");
    answer(naming, "Save");

    auto& question = dialogTitled("Replace saved preset?");
    EXPECT_EQ(question.getDescription(), "Replace saved preset?. Replace \"my tone\" with these settings?");
    answer(question, "Replace");

    const auto files = folder.findChildFiles(juce::File::findFiles, false, "*.hcorvel");
    // On a file system that tells cases apart, a save under the typed name would leave two files.
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].getFileName(), "My Tone.hcorvel");
    const auto info = presets.getCurrentPreset();
    EXPECT_EQ(info.name, "my tone");
    EXPECT_FALSE(info.modified) << "the edit went into the file";
    EXPECT_EQ(selectedText(), "my tone");
}

TEST_F(PresetBarInWindow, UpdateCurrentPresetOnlyForAPresetSavedUnderItsOwnName)
{
    // Opens the menu anew on each call, so the item reflects the preset that is current at that
    // moment.
    const auto updateItem = [this] { return filesMenuItem("Update current preset"); };
    const auto canPress = [](juce::AccessibilityHandler* item)
    {
        if (item == nullptr)
            throw std::runtime_error("the files menu has no update item");
        // A disabled item is recognised by its lack of a press action.
        return item->getActions().contains(juce::AccessibilityActionType::press);
    };

    processor.applyFactorySound(4);
    tick();
    EXPECT_FALSE(canPress(updateItem())) << "factory sound";
    TestWindow::closeDialogs();

    save("Different");
    // Moving the file leaves the name "Different" inside "Other.hcorvel", so updating by name
    // would not reach the loaded file.
    ASSERT_TRUE(folder.getChildFile("Different.hcorvel").moveFileTo(folder.getChildFile("Other.hcorvel")));
    ASSERT_TRUE(presets.loadPreset(folder.getChildFile("Other.hcorvel")).wasOk());
    tick();
    EXPECT_FALSE(canPress(updateItem())) << "file name differs from the preset's name";
    TestWindow::closeDialogs();

    save("Lead Line");
    edit();
    auto* update = updateItem();
    ASSERT_TRUE(canPress(update)) << "saved under its own name";
    update->getActions().invoke(juce::AccessibilityActionType::press);
    pumpUntil([this] { return !presets.getCurrentPreset().modified; });
    EXPECT_FALSE(presets.getCurrentPreset().modified);
    EXPECT_EQ(presets.getCurrentPreset().fileName, "Lead Line.hcorvel");
}

TEST_F(PresetBarInWindow, OpenPresetsFolderCreatesTheFolderOrSaysItCannot)
{
    std::vector<juce::File> opened;
    // Records the folder in place of opening it on the desktop, and returns true to report
    // success.
    bar->openFolder = [&opened](const juce::File& f)
    {
        opened.push_back(f);
        return true;
    };
    auto* open = filesMenuItem("Open presets folder");
    ASSERT_NE(open, nullptr);
    open->getActions().invoke(juce::AccessibilityActionType::press);
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_EQ(opened.front(), folder);
    TestWindow::closeDialogs();

    ASSERT_TRUE(folder.deleteRecursively());
    // A plain file at the path keeps the directory from being created.
    ASSERT_TRUE(folder.replaceWithText("a file where the folder should be"));
    open = filesMenuItem("Open presets folder");
    ASSERT_NE(open, nullptr);
    open->getActions().invoke(juce::AccessibilityActionType::press);
    auto& error = dialogTitled("Halvern Corvel presets");
    EXPECT_EQ(error.getDescription(), "Halvern Corvel presets. The preset folder could not be opened.");
    // Still one entry: after the failure the opener was not called again.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PresetBarInWindow, DialogsAnsweredAfterTheBarIsGoneDoNothing)
{
    tap(bar->getSaveButton());
    auto& naming = dialogTitled("Save Halvern Corvel preset");
    naming.getTextEditor("name")->setText("Orphan");
    // The dialog stays open without the bar; from here only the folder is examined.
    bar.reset();
    answer(naming, "Save");
    EXPECT_FALSE(folder.getChildFile("Orphan.hcorvel").exists());
    EXPECT_EQ(topAlertWindow(), nullptr);
}

TEST_F(PresetBarInWindow, ReplaceQuestionAnsweredAfterTheBarIsGoneDoesNothing)
{
    save("Keep");
    const auto before = folder.getChildFile("Keep.hcorvel").loadFileAsString();
    // Makes the settings differ from the saved file, so an unwanted overwrite would show in the
    // comparison at the end.
    edit();
    tap(bar->getSaveButton());
    auto& naming = dialogTitled("Save Halvern Corvel preset");
    // The dialog proposes the current name, "Keep", so saving at once leads to the replace
    // question.
    answer(naming, "Save");
    auto& question = dialogTitled("Replace saved preset?");
    bar.reset();
    answer(question, "Replace");
    EXPECT_EQ(folder.getChildFile("Keep.hcorvel").loadFileAsString(), before);
    EXPECT_EQ(topAlertWindow(), nullptr);
}

} // namespace
} // namespace rasmet
