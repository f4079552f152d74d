/*
 * Filters the navigated box's sounds by the typed words and loads the one chosen. Each edit of the
 * text runs search(), which rebuilds the results that the list paints from; arrow keys move the
 * list's selection while focus stays in the text field. Return, a click on a row and Return in the
 * list all end in choose(), which closes the window and sets the box's id. The box is held through
 * a safe pointer, so the window can outlast it.
 */
#include "ui/SoundNavigatorResults.h"

namespace rasmet
{
namespace
{
const juce::Colour hintColour{0xff9caab5};
const juce::Colour statusColour{0xffd0d5d9};
const juce::String noResults{"No matching sounds"};
const juce::String resultsHint{"   /   Enter to load     Esc to cancel"};
constexpr float cornerSize = 8.0f;
constexpr float rowCorner = 5.0f;
constexpr float selectedAlpha = 0.22f;
constexpr float itemTextHeight = 15.0f;
constexpr float kindTextHeight = 12.0f;

// What a word can match: the kind of sound and its name.
juce::String searchableText(const SoundNavigator::Item& item)
{
    // The prefix lets a query such as "user lead" find saved sounds with "lead" in their name,
    // although "user" is not part of the name itself.
    return (item.id >= SoundNavigator::firstSavedId ? "saved user " : "factory ") + item.text;
}
} // namespace

bool SoundNavigator::Results::Filter::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey)
    {
        if (onMove)
            onMove(key == juce::KeyPress::upKey ? -1 : 1);
        // The key counts as handled even without an onMove callback, so the caret does not move.
        return true;
    }
    return juce::TextEditor::keyPressed(key);
}

SoundNavigator::Results::Results(juce::ComboBox& navigated)
    : box(&navigated), background(navigated.findColour(juce::ComboBox::backgroundColourId)),
      arrow(navigated.findColour(juce::ComboBox::arrowColourId)),
      text(navigated.findColour(juce::ComboBox::textColourId))
{
    setSize(windowWidth, windowHeight);

    // The call-out box does not inherit the instrument's look: borrow the navigated box's colours.
    for (const int colourId : std::initializer_list<int>{
             juce::TextEditor::backgroundColourId, juce::TextEditor::textColourId,
             juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId,
             juce::TextEditor::highlightColourId, juce::CaretComponent::caretColourId})
        filter.setColour(colourId, navigated.findColour(colourId));
    filter.setComponentID("sound-query");
    filter.setTextToShowWhenEmpty("Find a sound, factory or saved", hintColour);
    filter.onTextChange = [this] { search(); };
    filter.onReturnKey = [this] { choose(); };
    filter.onEscapeKey = [this] { dismiss(); };
    filter.onMove = [this](int direction) { move(direction); };
    filter.setBounds(8, 8, 334, 33);
    addAndMakeVisible(filter);

    list.setRowHeight(rowHeight);
    list.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setBounds(8, 49, 334, 210);
    addAndMakeVisible(list);

    status.setColour(juce::Label::textColourId, statusColour);
    status.setBounds(9, 263, 334, 25);
    addAndMakeVisible(status);

    // The empty filter matches everything, so the window opens with the full list and the current
    // sound selected.
    search();
}

SoundNavigator::Results::~Results()
{
    // The list is a member whose model is this object, so it is detached before the object comes
    // apart.
    list.setModel(nullptr);
}

void SoundNavigator::Results::search()
{
    juce::StringArray words;
    words.addTokens(filter.getText().trim(), " \t", {});
    words.removeEmptyStrings();
    results.clear();

    int selectedRow = 0;
    if (box != nullptr)
    {
        const int selectedId = box->getSelectedId();
        for (const auto& item : itemsOf(*box))
        {
            if (item.id <= 0 || item.id == projectItemId)
                continue;
            const auto searchable = searchableText(item);
            bool matches = true;
            // Every word must occur somewhere, in any order and case. With no words the loop does
            // not run and the sound matches.
            for (const auto& word : words)
                matches = matches && searchable.containsIgnoreCase(word);
            if (!matches)
                continue;
            // The row is the sound's place among the matches, not in the box. If the current sound
            // is filtered out, row 0 stays the choice.
            if (item.id == selectedId)
                selectedRow = static_cast<int>(results.size());
            results.push_back(item);
        }
    }

    // The list must learn the new row count before a row is selected, since it checks the
    // selection against the count it knows.
    list.updateContent();
    if (!results.empty())
        list.selectRow(selectedRow);
    status.setText(results.empty() ? noResults : juce::String(static_cast<int>(results.size())) + resultsHint,
                   juce::dontSendNotification);
    // The same rows may now stand for other sounds, so they are redrawn even if count and
    // selection stay the same.
    list.repaint();
}

void SoundNavigator::Results::move(int direction)
{
    const int n = static_cast<int>(results.size());
    if (n == 0)
        return;
    const int selected = list.getSelectedRow();
    // Movement stops at the ends instead of wrapping: with 10 results, Down on row 9 stays on 9.
    // Without a selection either key takes the first row.
    list.selectRow(selected < 0 ? 0 : juce::jlimit(0, n - 1, selected + direction));
}

void SoundNavigator::Results::choose()
{
    const int row = list.getSelectedRow();
    if (box == nullptr || row < 0 || row >= static_cast<int>(results.size()))
        return;
    const int id = results[static_cast<size_t>(row)].id;
    // The results are copies, and the box's items may have changed since the last search, so the
    // id is looked up again.
    if (box->indexOfItemId(id) < 0)
        return;
    // The local copy lets the last line work without this object's members once the window has
    // been told to close.
    auto navigated = box;
    dismiss();
    navigated->setSelectedId(id, juce::sendNotificationAsync);
}

void SoundNavigator::Results::dismiss()
{
    if (auto* callOut = findParentComponentOfClass<juce::CallOutBox>())
        callOut->dismiss();
}

void SoundNavigator::Results::paint(juce::Graphics& g)
{
    g.setColour(background);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), cornerSize);
}

int SoundNavigator::Results::getNumRows()
{
    return static_cast<int>(results.size());
}

void SoundNavigator::Results::paintListBoxItem(int row, juce::Graphics& g, int rowWidth, int rowHeightNow,
                                               bool selected)
{
    // The row is checked against the current results because the list may ask for one they no
    // longer hold.
    if (row < 0 || row >= getNumRows())
        return;
    const auto& item = results[static_cast<size_t>(row)];
    if (selected)
    {
        g.setColour(arrow.withAlpha(selectedAlpha));
        g.fillRoundedRectangle(juce::Rectangle<int>(0, 1, rowWidth, rowHeightNow - 2).toFloat(), rowCorner);
    }
    g.setColour(text);
    g.setFont(juce::Font(itemTextHeight));
    // In a row 334 wide the name may run from 9 to 253 and the kind from 256 to 322, so the two do
    // not overlap.
    g.drawText(item.text, 9, 0, rowWidth - 90, rowHeightNow, juce::Justification::centredLeft, true);
    g.setColour(arrow);
    g.setFont(juce::Font(kindTextHeight));
    g.drawText(item.id >= SoundNavigator::firstSavedId ? "SAVED" : "FACTORY", rowWidth - 78, 0, 66,
               rowHeightNow, juce::Justification::centredRight, false);
}

void SoundNavigator::Results::listBoxItemClicked(int row, const juce::MouseEvent&)
{
    // The row is selected first because choose() takes its sound from the list's selection; a
    // single click is enough to load.
    list.selectRow(row);
    choose();
}

void SoundNavigator::Results::returnKeyPressed(int)
{
    choose();
}

} // namespace rasmet
