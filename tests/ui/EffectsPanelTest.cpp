/*
 * Works the effects panel with clicks, drags, typed text and menu choices, and checks both the
 * processor's parameters and what the panel shows. A control's change goes through the facade to
 * the processor, where value() reads it back. The other way, the panel catches up with the
 * processor on its timer, which the tests fire by hand with tick(). The first fixture holds a
 * panel alone; the last two tests find it inside a whole editor.
 */
#include "ui/EffectsPanel.h"

#include "UserInput.h"
#include "ViewFixture.h"
#include "core/CorvelProcessor.h"
#include "corvel-snapshot/ViewOptions.h"
#include "support/TemporaryFolder.h"
#include "tools/support/MessagePump.h"
#include "ui/CorvelLook.h"

#include "core/EditorFacade.h"
#include <gtest/gtest.h>

namespace rasmet
{
namespace
{
juce::Point<float> centreOf(juce::Component& c)
{
    return c.getLocalBounds().getCentre().toFloat();
}

void clickOn(juce::Component& c, juce::ModifierKeys modifiers = {})
{
    test::MouseDriver(c).click(centreOf(c), modifiers);
}

// A drag from the centre by (dx, dy) pixels, in two moves.
void dragBy(juce::Component& c, float dx, float dy)
{
    const auto start = centreOf(c);
    const juce::Point<float> by{dx, dy};
    test::MouseDriver(c).stroke({start, start + by * 0.5f, start + by});
}

// The order of the members matters: the processor is given the folder, the facade the processor
// and the panel the facade, so each is built after what it uses and destroyed before it.
struct EffectsPanelFixture : ::testing::Test
{
    EffectsPanelFixture() { panel.setLookAndFeel(&look); }
    // The panel does not own the look, so it lets go of it before either is destroyed.
    ~EffectsPanelFixture() override { panel.setLookAndFeel(nullptr); }

    template <typename T>
    T& child(const juce::String& id)
    {
        // Looks among the panel's direct children only. A missing id and a child of another type
        // both end up null here, and the throw then names the id where a plain dereference would
        // crash.
        auto* c = dynamic_cast<T*>(panel.findChildWithID(id));
        if (c == nullptr)
            throw std::runtime_error(("no child " + id).toStdString());
        return *c;
    }
    juce::Slider& dial(const char* id) { return child<juce::Slider>(id); }
    juce::ComboBox& presetBox() { return child<juce::ComboBox>("fx-preset"); }
    // Goes through the tab button itself, so a section change takes the same path as a user's
    // click.
    void showTab(int section) { clickOn(child<juce::TextButton>("fx-tab-" + juce::String(section))); }
    // Called through the Timer base, where the callback is public, so a test decides when the
    // panel catches up and need not wait for the clock.
    void tick() { static_cast<juce::Timer&>(panel).timerCallback(); }
    float value(const char* id) const { return processor.getParameterValue(id); }

    test::TemporaryFolder presets;
    CorvelProcessor processor{presets.get()};
    CorvelLook look;
    EditorFacade facade{processor};
    EffectsPanel panel{facade};
};

TEST_F(EffectsPanelFixture, DialsShowTheirRowsInUnitTexts)
{
    struct Case
    {
        const char* id;
        const char* tooltip;
        const char* text;
    };
    // One explanation shared by the dry/wet dials, which have no range or default in their
    // tooltip.
    const char* const dryWet =
        "0%: dry input. 100%: processed signal only. Intermediate values blend the two with "
        "smoothed, latency-aligned levels.";
    for (const auto& c : {
             Case{"tone", "Tone / High cut. 1.20 kHz to 19.20 kHz. Double-click restores 8.83 kHz.",
                  "8.83 kHz"},
             Case{"compAttack", "Comp / Attack. 0.1 ms to 100 ms. Double-click restores 12 ms.", "12 ms"},
             Case{"compRatio", "Comp / Ratio. 1.0:1 to 12.0:1. Double-click restores 6.0:1.", "6.0:1"},
             Case{"reverbDecay", "Reverb / Decay. 0.20 s to 12.00 s. Double-click restores 1.80 s.",
                  "1.80 s"},
             Case{"modRate", "Mod / Rate. 0.05 Hz to 8.00 Hz. Double-click restores 0.32 Hz.", "0.32 Hz"},
             Case{"fxMix", dryWet, "100 %"},
             Case{"driveMix", dryWet, "0 %"},
         })
    {
        auto& slider = dial(c.id);
        EXPECT_EQ(slider.getTooltip(), c.tooltip) << c.id;
        // Nothing has been moved yet, so this is the default, the same text that the other
        // tooltips promise for a double-click.
        EXPECT_EQ(slider.getTextFromValue(slider.getValue()), c.text) << c.id;
    }
    EXPECT_EQ(dial("fxMix").getName(), "Output FX Dry / Wet");
}

TEST_F(EffectsPanelFixture, DryWetCaptionsAreLitAndOthersInk)
{
    showTab(6);
    int lit = 0, plain = 0;
    // isVisible() is the component's own flag, so it tells the shown section's captions from the
    // hidden ones even though the panel is in no window.
    for (auto* c : panel.getChildren())
        if (auto* caption = dynamic_cast<juce::Label*>(c); caption != nullptr && caption->isVisible())
        {
            const bool dryWet = caption->getText().contains("Wet");
            EXPECT_EQ(caption->findColour(juce::Label::textColourId), dryWet ? palette::accent : palette::ink)
                << caption->getText();
            // The conditional yields the counter itself, not a copy, so the increment lands in one
            // of the two.
            ++(dryWet ? lit : plain);
        }
    // Without the counts, a panel that showed no captions at all would pass the loop unchecked.
    EXPECT_EQ(lit, 1) << "FX Dry / Wet";
    EXPECT_EQ(plain, 5);
}

TEST_F(EffectsPanelFixture, TypedTextsSetTheirValues)
{
    struct Case
    {
        int section;
        const char* id;
        const char* typed;
        float expected;
    };
    // Expected values are in the parameter's own unit. The high cut holds a position from 0 to
    // 100, not hertz: 1.2 kHz is 0, 19.2 kHz is 100, and each 25 doubles the frequency, so 4.8 kHz
    // is 50. The rows share one panel and run in order: "nothing" keeps the -3.5 typed just before
    // it.
    for (const auto& c : {
             Case{2, "driveTone", "2.5 kHz", 2500.0f},
             Case{2, "driveTone", "2.5 KHZ", 2500.0f},
             Case{2, "driveTone", "880", 880.0f},
             Case{2, "driveLevel", "-3.5 dB", -3.5f},
             Case{2, "driveLevel", "nothing", -3.5f}, // no number: the dial stays
             Case{0, "tone", "500", 0.0f},            // below the high cut's 1.2 kHz: its minimum
             Case{0, "tone", "4.8 kHz", 50.0f},
             Case{0, "tone", "40 kHz", 100.0f},
             Case{4, "delayHigh", "30 kHz", 20000.0f},
         })
    {
        showTab(c.section);
        test::typeIntoTextBox(dial(c.id), c.typed);
        EXPECT_NEAR(value(c.id), c.expected, 0.01f) << c.id << " \"" << c.typed << "\"";
    }
}

TEST_F(EffectsPanelFixture, DoubleClickAndAltClickRestoreTheDefault)
{
    showTab(1);
    auto& attack = dial("compAttack");
    dragBy(attack, 0.0f, -60.0f);
    // The default is 12 ms. Making sure that the drag really left it keeps the restore below from
    // passing on a dial that never moved.
    ASSERT_GT(value("compAttack"), 13.0f);
    test::MouseDriver(attack).doubleClick(centreOf(attack));
    EXPECT_NEAR(value("compAttack"), 12.0f, 1e-4f);

    dragBy(attack, 0.0f, 60.0f);
    ASSERT_LT(value("compAttack"), 11.0f);
    clickOn(attack, juce::ModifierKeys::altModifier);
    EXPECT_NEAR(value("compAttack"), 12.0f, 1e-4f);
}

TEST_F(EffectsPanelFixture, SectionsLayTheirDialsOutInTwoLines)
{
    struct Case
    {
        int section;
        const char* lastDial;
        juce::Rectangle<int> lastBounds;
        juce::Rectangle<int> presetBounds;
    };
    // Rectangles are x, y, width, height. The wide and the narrow dials end at the same right
    // edge: 312 + 140 and 349 + 103 are both 452.
    for (const auto& c : {
             Case{1, "compMakeup", {312, 237, 140, 80}, {16, 86, 438, 30}},
             Case{2, "driveLevel", {312, 237, 140, 80}, {16, 86, 266, 30}},
             Case{4, "delayWidth", {349, 237, 103, 80}, {16, 86, 266, 30}},
             Case{5, "reverbHigh", {349, 237, 103, 80}, {16, 86, 266, 30}},
         })
    {
        showTab(c.section);
        // The section shown is kept in the processor, not just in the panel, which lets it outlive
        // the editor.
        EXPECT_EQ(processor.fxPage(), c.section);
        EXPECT_EQ(dial(c.lastDial).getBounds(), c.lastBounds) << c.lastDial;
        EXPECT_EQ(dial(c.lastDial).getTextBoxWidth(), c.lastBounds.getWidth() - 4);
        EXPECT_EQ(presetBox().getBounds(), c.presetBounds) << c.section;
        // Goes through the dials of every section, so one left visible from the section shown
        // before fails too.
        for (const auto& row : effectParameterTable)
            EXPECT_EQ(dial(row.id).isVisible(), row.group == c.section) << row.id;
        for (int i = 0; i < effectSectionCount; ++i)
            EXPECT_EQ(child<juce::TextButton>("fx-tab-" + juce::String(i)).getToggleState(), i == c.section);
    }
    EXPECT_EQ(child<juce::Button>("fx-enabled").getButtonText(), "Enabled");
    showTab(6);
    EXPECT_EQ(child<juce::Button>("fx-enabled").getButtonText(), "Limiter");
    EXPECT_EQ(presetBox().getTextWhenNothingSelected(), "Choose Output preset");
}

TEST_F(EffectsPanelFixture, SwitchAndCharacterFollowTheSectionShown)
{
    showTab(3);
    auto& character = child<juce::ComboBox>("modType");
    EXPECT_EQ(character.getNumItems(), 3);
    // Item ids start at 1 because a ComboBox keeps 0 for "nothing selected", so id 3 is parameter
    // value 2.
    character.setSelectedId(3, juce::sendNotificationSync); // as the menu does
    EXPECT_EQ(value("modType"), 2.0f);
    // One switch serves the section on show: here it turns Mod off and leaves Tone on, and after
    // the change to section 0 the same button must write toneOn instead.
    clickOn(child<juce::Button>("fx-enabled"));
    EXPECT_EQ(value("modOn"), 0.0f);
    EXPECT_EQ(value("toneOn"), 1.0f);

    showTab(0);
    EXPECT_FALSE(character.isVisible());
    clickOn(child<juce::Button>("fx-enabled"));
    EXPECT_EQ(value("toneOn"), 0.0f);
    EXPECT_EQ(value("modOn"), 0.0f);
    EXPECT_EQ(value("modType"), 2.0f) << "dropping the Mod attachment writes nothing";
}

TEST_F(EffectsPanelFixture, DelayTimeIsOffWhileSyncedAndBackWithinOneTick)
{
    showTab(4);
    auto& sync = child<juce::ComboBox>("delaySync");
    auto& time = dial("delayTime");
    EXPECT_TRUE(time.isEnabled());

    sync.setSelectedId(3, juce::sendNotificationSync); // "1/8"
    // The dial is enabled or disabled when the panel next looks at the processor, so the tick has
    // to come before the check.
    tick();
    EXPECT_FALSE(time.isEnabled());
    dragBy(time, 0.0f, -60.0f);
    EXPECT_NEAR(value("delayTime"), 350.0f, 1e-3f) << "a disabled dial ignores the mouse";

    sync.setSelectedId(1, juce::sendNotificationSync); // "Free time"
    tick();
    EXPECT_TRUE(time.isEnabled());
}

TEST_F(EffectsPanelFixture, ADrivePresetTurnsCustomOnlyWhenADriveControlMoves)
{
    showTab(2);
    // Choosing an item writes the preset's values into the Drive parameters, as the two checks
    // below confirm.
    presetBox().setSelectedId(3, juce::sendNotificationSync); // "Blues overdrive"
    EXPECT_EQ(value("driveMix"), 70.0f);
    EXPECT_EQ(value("driveType"), 1.0f);

    // Another section's dial, and a tick, leave the Drive preset standing.
    showTab(5);
    dragBy(dial("reverbDecay"), 0.0f, -40.0f);
    tick();
    showTab(2);
    tick();
    EXPECT_EQ(presetBox().getSelectedId(), 3);
    EXPECT_EQ(presetBox().getText(), "Blues overdrive");

    // The cabinet belongs to Drive, so moving it means that the settings no longer match the
    // preset.
    dragBy(dial("cabinet"), 0.0f, -30.0f);
    tick();
    // Id 0 is no selection, and the box then shows its "nothing selected" text, which the panel
    // sets to "Custom settings".
    EXPECT_EQ(presetBox().getSelectedId(), 0);
    EXPECT_EQ(presetBox().getTextWhenNothingSelected(), "Custom settings");

    // Choosing it again re-applies it and recognises it again.
    presetBox().setSelectedId(3, juce::sendNotificationSync);
    tick();
    EXPECT_EQ(value("cabinet"), 65.0f);
    EXPECT_EQ(presetBox().getSelectedId(), 3);
}

TEST_F(EffectsPanelFixture, ReturningToASectionNeverReappliesItsPreset)
{
    showTab(2);
    presetBox().setSelectedId(2, juce::sendNotificationSync); // "Rasmet edge"
    showTab(0);
    // Written to the processor directly while Drive is hidden, so no control of the panel takes
    // part.
    processor.setParameterFromEditor("driveMix", 5.0f); // the host automates Drive meanwhile
    showTab(2);
    // The condition is never true, so this delivers messages for the full 50 ms. If reselecting
    // the preset had queued a change, it would arrive here and overwrite the 5.
    pumpMessagesUntil([] { return false; }, 50); // whatever the section change left queued
    EXPECT_EQ(value("driveMix"), 5.0f);
    tick();
    EXPECT_EQ(presetBox().getTextWhenNothingSelected(), "Custom settings");
}

TEST_F(EffectsPanelFixture, FollowsTheSectionOfARestoredState)
{
    test::TemporaryFolder otherPresets;
    // A second processor with a folder of its own supplies a state saved on section 5.
    CorvelProcessor other{otherPresets.get()};
    other.setFxPage(5);
    juce::MemoryBlock state;
    other.getStateInformation(state);

    // Restoring goes past the panel altogether, so only the next tick can bring the right section
    // up.
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    tick();
    EXPECT_EQ(panel.currentSection(), 5);
    EXPECT_TRUE(child<juce::TextButton>("fx-tab-5").getToggleState());
    EXPECT_TRUE(dial("reverbDecay").isVisible());
    EXPECT_TRUE(child<juce::ComboBox>("reverbType").isVisible());
    EXPECT_EQ(presetBox().getTextWhenNothingSelected(), "Choose Reverb preset");

    // Sections run from 0 to 6; a page beyond them shows the last one.
    processor.setFxPage(9);
    tick();
    EXPECT_EQ(panel.currentSection(), 6);
}

using EffectsCardInTheEditor = test::ViewFixture;

TEST_F(EffectsCardInTheEditor, KeepsItsSectionWhenTheEditorReopens)
{
    auto& card = find<EffectsPanel>("effects");
    EXPECT_EQ(card.getBounds(), juce::Rectangle<int>(826, 486, 470, 326));
    clickOn(find<juce::TextButton>("fx-tab-5"));
    ASSERT_EQ(processor.fxPage(), 5);

    // The old editor has to be gone before the new one is built; assigning straight away would
    // construct the second while the first still lives. From here on card refers to a destroyed
    // component, so the panel is looked up again.
    editor.reset();
    editor = std::make_unique<CorvelEditor>(processor);
    EXPECT_EQ(find<EffectsPanel>("effects").currentSection(), 5);
    EXPECT_TRUE(find<juce::Slider>("reverbDecay").isVisible());
}

TEST_F(EffectsCardInTheEditor, SnapshotsShowTheSectionAsked)
{
    const auto& options = snapshot::viewOptions();
    const auto option = std::find_if(options.begin(), options.end(),
                                     [](const auto& o) { return juce::String(o.name) == "--fx-section"; });
    // Stops the test here if the option is missing, since the lines below dereference the
    // iterator.
    ASSERT_NE(option, options.end());
    // check() only judges the text and returns a message, empty when the value is fine; apply()
    // then changes the editor.
    EXPECT_EQ(option->check("--fx-section", "7"),
              "--fx-section must be a whole number from 0 to 6, not \"7\".");
    EXPECT_EQ(option->check("--fx-section", "6"), "");
    option->apply(*editor, "3");
    EXPECT_EQ(find<EffectsPanel>("effects").currentSection(), 3);
    EXPECT_TRUE(find<juce::ComboBox>("modType").isVisible());
}

} // namespace
} // namespace rasmet
