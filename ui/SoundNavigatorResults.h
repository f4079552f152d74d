#pragma once

#include "ui/SoundNavigator.h"

#include <functional>

namespace rasmet
{

// The search window's content: a filter field, the matching sounds and a status line. Choosing a
// row closes the window and selects the sound in the navigated box, which loads it.
class SoundNavigator::Results : public juce::Component, private juce::ListBoxModel
{
public:
    static constexpr int windowWidth = 350;
    static constexpr int windowHeight = 294;
    static constexpr int rowHeight = 30;

    explicit Results(juce::ComboBox& box);
    ~Results() override;

    void search();
    void choose();
    void dismiss();

    juce::TextEditor& getFilter() noexcept { return filter; }
    juce::ListBox& getList() noexcept { return list; }
    juce::Label& getStatus() noexcept { return status; }
    const std::vector<Item>& getResults() const noexcept { return results; }

    void paint(juce::Graphics& g) override;

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;
    void returnKeyPressed(int lastRowSelected) override;

    // The text field; Up and Down move through the results instead of the text.
    class Filter : public juce::TextEditor
    {
    public:
        std::function<void(int)> onMove;
        bool keyPressed(const juce::KeyPress& key) override;
    };

private:
    void move(int direction);

    juce::Component::SafePointer<juce::ComboBox> box;
    std::vector<Item> results;
    juce::ListBox list{"Preset results", this};
    Filter filter;
    juce::Label status;
    juce::Colour background, arrow, text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Results)
};

} // namespace rasmet
