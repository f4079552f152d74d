/*
 * Moves a combo box through its sounds and opens a search window over the same box. Both paths
 * read the items afresh through itemsOf() and end by setting the box's selected id, so the box
 * stays the one holder of the current sound. The box is held by reference and must outlive this
 * component.
 */
#include "ui/SoundNavigator.h"

#include "ui/SoundNavigatorResults.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace rasmet
{
namespace
{
constexpr int arrowWidth = 32;
constexpr int findInset = 5;
} // namespace

SoundNavigator::SoundNavigator(juce::ComboBox& navigated) : box(navigated)
{
    back.setComponentID("sound-back");
    back.setTooltip("Previous sound");
    back.onClick = [this] { step(-1); };
    next.setComponentID("sound-next");
    next.setTooltip("Next sound");
    next.onClick = [this] { step(1); };
    find.setComponentID("sound-find");
    find.setTooltip("Search factory sounds and saved presets (Ctrl+F)");
    find.onClick = [this] { openSearch(); };
    for (auto* button : {&back, &find, &next})
    {
        button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        addAndMakeVisible(*button);
    }
}

SoundNavigator::~SoundNavigator() = default;

std::vector<SoundNavigator::Item> SoundNavigator::itemsOf(const juce::ComboBox& navigated)
{
    std::vector<Item> items;
    // The second argument makes the iterator enter submenus, so nested sounds are listed too, in
    // menu order.
    for (juce::PopupMenu::MenuItemIterator it(*navigated.getRootMenu(), true); it.next();)
        if (const auto& item = it.getItem(); item.itemID != 0)
            items.push_back({item.itemID, item.text});
    return items;
}

void SoundNavigator::resized()
{
    auto area = getLocalBounds();
    // The arrows take their width first. At a width of 50, back gets 32, next gets the remaining
    // 18 and find gets nothing.
    back.setBounds(area.removeFromLeft(juce::jmin(arrowWidth, area.getWidth())));
    next.setBounds(area.removeFromRight(juce::jmin(arrowWidth, area.getWidth())));
    find.setBounds(area.getWidth() > 2 * findInset ? area.reduced(findInset, 0) : area.withWidth(0));
}

void SoundNavigator::step(int direction)
{
    const auto items = itemsOf(box);
    const int n = static_cast<int>(items.size());
    if (n == 0 || direction == 0)
        return;
    const int selectedId = box.getSelectedId();
    int c = -1;
    for (int i = 0; i < n; ++i)
        if (selectedId != 0 && items[static_cast<size_t>(i)].id == selectedId)
            c = i;
    // With no selection, c = -1 already makes a forward step land on row 0. A backward step starts
    // from 0 instead, so that it wraps to the last row.
    if (c == -1 && direction < 0)
        c = 0;
    // Adding n before the second modulo keeps the row positive: from row 0 of 5, a step of -1
    // gives 4. At most n tries are made, so a list without a sound to step to ends with the
    // selection unchanged.
    for (int tries = 0; tries < n; ++tries)
    {
        c = ((c + direction) % n + n) % n;
        const int id = items[static_cast<size_t>(c)].id;
        if (id > 0 && id != projectItemId)
        {
            box.setSelectedId(id, juce::sendNotificationAsync);
            return;
        }
    }
}

// The window belongs to what fills the editor (the scaled view) rather than to the editor, so that
// it scales with the editor's window as the view does.
juce::Component* SoundNavigator::searchParent()
{
    auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>();
    if (editor == nullptr)
        return getTopLevelComponent() == this ? nullptr : getTopLevelComponent();
    juce::Component* content = this;
    // Climbs to the editor's direct child that contains this component.
    while (content->getParentComponent() != editor)
        content = content->getParentComponent();
    return content == this ? editor : content;
}

SoundNavigator::Results* SoundNavigator::openSearch()
{
    auto* parent = searchParent();

    auto results = std::make_unique<Results>(box);
    auto* content = results.get();
    // Without a parent the window opens on the desktop, so its target area must be in screen
    // coordinates.
    const auto area = parent != nullptr ? parent->getLocalArea(this, getLocalBounds()) : getScreenBounds();
    auto& callOut = juce::CallOutBox::launchAsynchronously(std::move(results), area, parent);
    callOut.setDismissalMouseClicksAreAlwaysConsumed(true);
    if (content->isShowing())
        content->getFilter().grabKeyboardFocus();
    return content;
}

} // namespace rasmet
