#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace rasmet
{

// Steps through the sounds of a combo box with "<" and ">" and opens a search window that filters
// them by words. Headings, separators and the project item (id 999) are never stepped to or found.
class SoundNavigator : public juce::Component
{
public:
    class Results;

    // Item ids the navigated box uses: saved presets from firstSavedId, factory sounds below the
    // project item, which stands for a current preset outside the list.
    static constexpr int projectItemId = 999;
    static constexpr int firstSavedId = 1000;

    explicit SoundNavigator(juce::ComboBox& box);
    ~SoundNavigator() override;

    void resized() override;
    void step(int direction);
    // The search window's content, alive until the window is dismissed.
    Results* openSearch();

    struct Item
    {
        int id;
        juce::String text;
    };
    // The box's items in order; headings and separators are not items.
    static std::vector<Item> itemsOf(const juce::ComboBox& box);

    juce::TextButton& getBackButton() noexcept { return back; }
    juce::TextButton& getNextButton() noexcept { return next; }
    juce::TextButton& getFindButton() noexcept { return find; }

private:
    juce::Component* searchParent();

    juce::ComboBox& box;
    juce::TextButton back{"<"};
    juce::TextButton find{"Find sound"};
    juce::TextButton next{">"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SoundNavigator)
};

} // namespace rasmet
