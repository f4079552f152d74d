/*
 * Tests a strip of back, find and next buttons that steps through the items of a combo box and
 * searches them. The fixture puts a box and its navigator into a host component, and a test opens
 * a TestWindow on that host before it sends input, because key presses go through the host's peer.
 * Results are read from the box's selected id, from a count of its change callbacks and from the
 * search window, looked up in the component tree. Callbacks and text changes arrive through the
 * message queue, so it has to be pumped before they are checked.
 */
#include "ui/SoundNavigator.h"

#include "ui/SoundNavigatorResults.h"
#include "ui/WindowInput.h"

#include <gtest/gtest.h>

namespace rasmet
{
namespace
{
using namespace test;

// A box laid out like the preset bar's: headings, factory sounds, saved presets and a project item.
struct Navigator : ::testing::Test
{
    // The host is declared before its children and the box before the navigator built on it.
    // Destruction runs in reverse, so each goes before what it depends on.
    juce::Component host;
    juce::ComboBox box;
    SoundNavigator navigator{box};
    int changes = 0;

    Navigator()
    {
        // Headings and separators have no item id, so stepping has to pass over them. Factory
        // sounds count from 1 and saved presets from 1000.
        box.addSectionHeading("Factory sounds");
        box.addItem("Singing Lead", 1);
        box.addItem("Humbucker Lead", 2);
        box.addItem("Archtop Clean", 3);
        box.addSeparator();
        box.addSectionHeading("My presets");
        box.addItem("Lead Line", 1000);
        box.addItem("Rhythm Bed", 1001);
        box.addItem("Lead Gone (project)", SoundNavigator::projectItemId);
        box.onChange = [this] { ++changes; };

        host.setSize(400, 400);
        navigator.setBounds(0, 0, 214, 25);
        box.setBounds(0, 30, 214, 32);
        host.addAndMakeVisible(navigator);
        host.addAndMakeVisible(box);
    }

    // Searches the host's tree depth first and returns null while the search is closed, so the
    // tests use it both to reach the window and to see that it has gone.
    SoundNavigator::Results* results()
    {
        // A std::function, because a lambda held in an auto variable cannot call itself by name.
        std::function<SoundNavigator::Results*(juce::Component&)> find = [&](juce::Component& c)
        {
            if (auto* r = dynamic_cast<SoundNavigator::Results*>(&c))
                return r;
            for (auto* child : c.getChildren())
                if (auto* r = find(*child))
                    return r;
            return static_cast<SoundNavigator::Results*>(nullptr);
        };
        return find(host);
    }
    // Sends one key press per character. Needs an open TestWindow, as the host has no peer without
    // one.
    void type(const juce::String& text)
    {
        for (auto character : text)
            host.getPeer()->handleKeyPress(juce::KeyPress(static_cast<int>(character), {}, character));
        pump(); // the field reports its changes asynchronously
    }
    void key(int code, juce::ModifierKeys modifiers = {})
    {
        // A text character of 0 makes this a bare key, not something to type.
        host.getPeer()->handleKeyPress(juce::KeyPress(code, modifiers, 0));
        pump();
    }
    // The ids in the order of the rows. Call it only while the search is open, since results() is
    // dereferenced.
    std::vector<int> resultIds()
    {
        std::vector<int> ids;
        for (const auto& item : results()->getResults())
            ids.push_back(item.id);
        return ids;
    }
};

TEST_F(Navigator, ButtonsShareTheWidthWithFindInTheMiddle)
{
    // Of the 214 pixels each side button takes 32, with a gap of 5 next to the middle one: find
    // starts at 37 and is 214 - 2 * 37 = 140 wide.
    EXPECT_EQ(navigator.getBackButton().getBounds(), juce::Rectangle<int>(0, 0, 32, 25));
    EXPECT_EQ(navigator.getNextButton().getBounds(), juce::Rectangle<int>(182, 0, 32, 25));
    EXPECT_EQ(navigator.getFindButton().getBounds(), juce::Rectangle<int>(37, 0, 140, 25));
    // Too narrow for everything: back keeps its 32 pixels, next gets the 8 that remain, and find
    // shrinks to 0 and not below.
    navigator.setSize(40, 25);
    EXPECT_EQ(navigator.getNextButton().getBounds(), juce::Rectangle<int>(32, 0, 8, 25));
    EXPECT_EQ(navigator.getFindButton().getWidth(), 0);
}

TEST_F(Navigator, StepsWrapAroundAndSkipTheProjectItem)
{
    struct Case
    {
        int selected, direction, expected;
    };
    const Case cases[] = {
        {0, 1, 1},                                 // nothing selected: ">" takes the first sound
        {0, -1, 1001},                             // and "<" the last one that is not the project item
        {1001, 1, 1},                              // past the project item to the start
        {1, -1, 1001},                             // backwards from the start, over the project item
        {SoundNavigator::projectItemId, 1, 1},     //
        {SoundNavigator::projectItemId, -1, 1001}, //
        {3, 1, 1000},                              // across the headings
    };
    TestWindow window(host);
    for (const auto& c : cases)
    {
        // Set silently, so that preparing a case does not count as a change.
        box.setSelectedId(c.selected, juce::dontSendNotification);
        changes = 0;
        tap(c.direction > 0 ? navigator.getNextButton() : navigator.getBackButton());
        // The selection changes at once, while the callback comes later through the message queue
        // and is waited for below.
        EXPECT_EQ(box.getSelectedId(), c.expected) << c.selected << " by " << c.direction;
        EXPECT_TRUE(pumpUntil([this] { return changes == 1; })) << "the box is told, and loads the sound";
    }
}

TEST_F(Navigator, SearchFiltersByEveryWordAndLoadsTheChosenRow)
{
    box.setSelectedId(3, juce::dontSendNotification);
    TestWindow window(host);
    tap(navigator.getFindButton());
    ASSERT_NE(results(), nullptr);
    EXPECT_TRUE(results()->getFilter().hasKeyboardFocus(false));
    EXPECT_EQ(results()->getFilter().getComponentID(), "sound-query");
    EXPECT_EQ(resultIds(), (std::vector<int>{1, 2, 3, 1000, 1001})) << "an empty filter lists every sound";
    EXPECT_EQ(results()->getList().getSelectedRow(), 2) << "the box's current sound";

    // No item's text contains "saved", so the word has to match something other than the name. The
    // double space must not count as a word of its own.
    type("saved  lead");
    EXPECT_EQ(resultIds(), std::vector<int>{1000});
    EXPECT_EQ(results()->getStatus().getText(), "1   /   Enter to load     Esc to cancel");

    // Selects the whole filter text, so the next typing replaces it.
    key('a', juce::ModifierKeys::commandModifier);
    type("xyz");
    EXPECT_TRUE(resultIds().empty());
    EXPECT_EQ(results()->getStatus().getText(), "No matching sounds");
    key(juce::KeyPress::downKey);
    key(juce::KeyPress::returnKey);
    EXPECT_NE(results(), nullptr) << "nothing to choose keeps the window open";

    key('a', juce::ModifierKeys::commandModifier);
    type("LEAD");
    EXPECT_EQ(resultIds(), (std::vector<int>{1, 2, 1000}));
    key(juce::KeyPress::upKey);
    EXPECT_EQ(results()->getList().getSelectedRow(), 0) << "clamped at the top";
    // Three presses from row 0 in a list of three rows would reach row 3; the selection has to
    // stop at 2.
    key(juce::KeyPress::downKey);
    key(juce::KeyPress::downKey);
    key(juce::KeyPress::downKey);
    EXPECT_EQ(results()->getList().getSelectedRow(), 2) << "clamped at the bottom";
    EXPECT_EQ(results()->getFilter().getText(), "LEAD") << "arrows move the rows, not the text";
    // Up from row 2 to row 1, which holds id 2 in the filtered list 1, 2, 1000.
    key(juce::KeyPress::upKey);
    key(juce::KeyPress::returnKey);
    EXPECT_TRUE(pumpUntil([this] { return results() == nullptr && changes == 1; }));
    EXPECT_EQ(box.getSelectedId(), 2);
}

TEST_F(Navigator, EscapeClosesTheSearchWithoutChoosing)
{
    box.setSelectedId(3, juce::dontSendNotification);
    TestWindow window(host);
    tap(navigator.getFindButton());
    ASSERT_NE(results(), nullptr);
    // The filter now matches another sound than the selected one, so a choice made on closing
    // would show.
    type("rhythm");
    key(juce::KeyPress::escapeKey);
    EXPECT_TRUE(pumpUntil([this] { return results() == nullptr; }));
    // One more round of messages after the window has gone, so that a late change would be counted
    // before the checks.
    pump();
    EXPECT_EQ(box.getSelectedId(), 3);
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace rasmet
