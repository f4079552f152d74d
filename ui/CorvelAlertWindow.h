#pragma once

#include "ui/CorvelLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace rasmet
{

// An alert window in the instrument's look that owns that look, so it may outlive the editor that
// opened it. Shown with enterModalState(..., deleteWhenDismissed = true); it deletes itself.
class CorvelAlertWindow : public juce::AlertWindow
{
public:
    CorvelAlertWindow(const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon,
                      juce::Component* owner);
    ~CorvelAlertWindow() override;

    // An asynchronous box with one default button that only informs.
    static void showMessage(juce::MessageBoxIconType icon, const juce::String& title,
                            const juce::String& message, juce::Component* owner);

private:
    CorvelLook look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvelAlertWindow)
};

} // namespace rasmet
