// The view's keys as the window delivers them, whichever control has the keyboard focus.
#include "ViewFixture.h"
#include "ui/SoundNavigatorResults.h"
#include "ui/WindowInput.h"

namespace rasmet::test
{
namespace
{
// Carries the character as well as the key code, because a text field inserts the character.
juce::KeyPress character(juce::juce_wchar c)
{
    return juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c);
}

struct InstrumentViewKeys : ViewFixture
{
    TestWindow window{*editor};

    bool press(const juce::KeyPress& key) { return editor->getPeer()->handleKeyPress(key); }

    // Reading empties the queue, so each call gives the kinds posted since the last read, in
    // order.
    std::vector<int> postedKinds()
    {
        std::vector<int> kinds;
        for (const auto& e : postedEvents())
            kinds.push_back(e.kind);
        return kinds;
    }

    // Either the results window or its query field counts as an open search.
    bool searchOpen()
    {
        return findComponent<SoundNavigator::Results>(*editor, {}) != nullptr ||
               findComponent<juce::Component>(*editor, "sound-query") != nullptr;
    }
};
} // namespace

TEST_F(InstrumentViewKeys, ShortcutsReachTheViewFromAFocusedComboOrDial)
{
    // A dial takes no focus by clicking; one that has it must not keep the view's keys either.
    auto& dial = find<juce::Slider>("strum");
    // Forced on, so that grabKeyboardFocus below can succeed for the dial.
    dial.setWantsKeyboardFocus(true);
    struct Focus
    {
        const char* id;
        int page;
    };
    for (const auto& [id, page] :
         {Focus{"root", 0}, Focus{"preset", 0}, Focus{"pedal-model", 3}, Focus{"strum", 0}})
    {
        // A component must be showing to take the focus, and "pedal-model" is on page 3.
        view().setPerformancePage(page);
        auto& target = find<juce::Component>(id);
        target.grabKeyboardFocus();
        ASSERT_TRUE(target.hasKeyboardFocus(false)) << id;
        const auto rootBefore = parameter("root");
        const auto strumBefore = parameter("strum");
        postedEvents();

        set("arp", 1.0f);
        // Up has to do three things: set the stroke to up, switch the arpeggio off and strum.
        EXPECT_TRUE(press(juce::KeyPress(juce::KeyPress::upKey))) << id;
        EXPECT_EQ(parameter("stroke"), 1.0f) << id;
        EXPECT_EQ(parameter("arp"), 0.0f) << id;
        // Space strums in the current direction. Up has just set the stroke to 1, so the expected
        // list starts with two StrumUp events, followed by Stop and FretNote.
        EXPECT_TRUE(press(juce::KeyPress(juce::KeyPress::spaceKey, {}, ' '))) << id;
        EXPECT_TRUE(press(juce::KeyPress(juce::KeyPress::escapeKey))) << id;
        EXPECT_TRUE(press(character('2'))) << id; // C major: the A string at fret 3
        EXPECT_EQ(postedKinds(), (std::vector<int>{EditorEvent::StrumUp, EditorEvent::StrumUp,
                                                   EditorEvent::Stop, EditorEvent::FretNote}))
            << id;
        EXPECT_EQ(parameter("root"), rootBefore) << id << ": Up did not step the combo";
        EXPECT_EQ(parameter("strum"), strumBefore) << id << ": Up did not turn the dial";

        EXPECT_TRUE(press(juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0))) << id;
        EXPECT_TRUE(pumpUntil([&] { return searchOpen(); })) << id << ": Ctrl+F opens the sound search";
        // The search is closed and the stroke set back to 0, so in the next pass Up must set it to
        // 1 again.
        TestWindow::closeDialogs();
        set("stroke", 0.0f);
    }
}

TEST_F(InstrumentViewKeys, AFocusedComboStillStepsWithTheKeysTheViewLeavesIt)
{
    auto& root = find<juce::ComboBox>("root");
    root.grabKeyboardFocus();
    // Down is not one of the view's shortcuts, so it gets through to the combo. The parameter is
    // awaited because the combo may report its change later.
    EXPECT_TRUE(press(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(pumpUntil([&] { return parameter("root") == 1.0f; })) << "Down steps the combo to C#";
    EXPECT_TRUE(postedEvents().empty());
}

TEST_F(InstrumentViewKeys, TheChordSearchKeepsItsKeys)
{
    auto& search = find<juce::TextEditor>("chord-search");
    search.grabKeyboardFocus();
    postedEvents();
    for (const auto& key : {character('2'), juce::KeyPress(juce::KeyPress::spaceKey, {}, ' '),
                            juce::KeyPress(juce::KeyPress::upKey)})
        press(key);
    EXPECT_TRUE(postedEvents().empty()) << "typing a chord plays nothing";
    // The first two keys typed "2" and a space; Up adds no text and, unlike in the combo test,
    // must not strum.
    EXPECT_EQ(search.getText(), "2 ");
}

} // namespace rasmet::test
