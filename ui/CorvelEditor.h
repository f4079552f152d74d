#pragma once

#include "core/EditorFacade.h"
#include "ui/InstrumentView.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace rasmet
{

class CorvelProcessor;

// The instrument's editor window: one InstrumentView laid out at the 1320 x 850 design size and
// scaled as a whole, by one transform, to whatever size the host gives the window. The view reaches
// the processor only through the editor's facade. Message thread only.
class CorvelEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int minimumWidth = 1100, minimumHeight = 708;
    static constexpr int maximumWidth = 1848, maximumHeight = 1190;
    static constexpr int tooltipDelayMs = 650;

    explicit CorvelEditor(CorvelProcessor& processor);

    void resized() override;

    InstrumentView& instrumentView() noexcept { return view; }

private:
    // Destroyed in reverse: the tooltip window goes before the view it shows tips for, the view before
    // the facade it reads.
    EditorFacade facade;
    InstrumentView view;
    juce::TooltipWindow tooltips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvelEditor)
};

} // namespace rasmet
