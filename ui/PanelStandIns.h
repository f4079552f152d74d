#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Empty places for the view's panels that are still being built: each keeps the component ID and
// the bounds of the panel it stands for, so that the view's layout, focus order and snapshots are
// those of the finished editor. Each one is replaced by its real component in one member of the view.
namespace rasmet::standin
{

class Panel : public juce::Component
{
public:
    explicit Panel(const juce::String& componentId) { setComponentID(componentId); }
};

class GuitarPresetBar : public Panel
{
public:
    GuitarPresetBar() : Panel("preset-bar") {}
    void openSearch() {}
};

// The overlay covers the whole view while open; its open button lives in the view's header.
class InstrumentAbout : public Panel
{
public:
    InstrumentAbout() : Panel("instrument-about")
    {
        openButton.setComponentID("open-about");
        openButton.onClick = [this] { open(); };
    }
    void open() { setVisible(true); }
    void close() { setVisible(false); }

    juce::TextButton openButton{"ABOUT"};
};

} // namespace rasmet::standin
