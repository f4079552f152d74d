/*
 * Holds the table of options that change what the editor shows, each with its help text, a check
 * for the typed value and an action on the open editor. The parser runs the check while reading
 * the command line; the action runs later, once the editor exists. The actions find their target
 * inside the instrument view and do nothing when the lookup gives null.
 */
#include "corvel-snapshot/ViewOptions.h"

#include "corvel-render/NumberText.h"
#include "ui/CorvelEditor.h"
#include "ui/EffectsPanel.h"
#include "ui/FindComponent.h"
#include "ui/GuitarPresetBar.h"
#include "ui/SoundNavigatorResults.h"
#include "ui/shared/InstrumentAbout.h"

namespace rasmet::snapshot
{

std::function<juce::String(const juce::String&, const juce::String&)> wholeNumber(int low, int high)
{
    // The bounds are captured by value because the checker outlives this call. With 0 and 5, "5"
    // gives an empty text, while "6" and text that is not a number give the error.
    return [low, high](const juce::String& option, const juce::String& value) -> juce::String
    {
        const auto number = render::parseInteger(value);
        if (number && *number >= low && *number <= high)
            return {};
        return option + " must be a whole number from " + juce::String(low) + " to " + juce::String(high) +
               ", not " + value.quoted() + ".";
    };
}

namespace
{
constexpr int searchTextLimit = 200;
} // namespace

const std::vector<ViewOption>& viewOptions()
{
    // Built once on first use; view requests point at its entries, so it must not change
    // afterwards. The ranges shown to the user are plain text, while the checks use the view's own
    // counts, so both need attention when a page or section is added.
    static const std::vector<ViewOption> options{
        {"--page", "0..5", "performance page: playing, tuning, amp, distortion, noises, rhythm",
         wholeNumber(0, InstrumentView::pageCount - 1),
         [](CorvelEditor& editor, const juce::String& value)
         { editor.instrumentView().setPerformancePage(value.getIntValue()); }},
        {"--fx-section", "0..6", "effects card section: tone, comp, drive, mod, delay, reverb, output",
         wholeNumber(0, effectSectionCount - 1),
         [](CorvelEditor& editor, const juce::String& value)
         {
             if (auto* effects = findComponent<EffectsPanel>(editor.instrumentView(), "effects"))
                 effects->selectSection(value.getIntValue());
         }},
        {"--about",
         nullptr,
         "the about card, open over the view",
         {},
         [](CorvelEditor& editor, const juce::String&)
         {
             if (auto* about =
                     findComponent<halvern::InstrumentAbout>(editor.instrumentView(), "instrument-about"))
                 about->open();
         }},
        {"--search", "TEXT", "the sound search window with TEXT typed into its field",
         [](const juce::String& option, const juce::String& value) -> juce::String
         {
             // The limit counts characters, not UTF-8 bytes, and exactly 200 is accepted.
             if (value.length() <= searchTextLimit)
                 return {};
             return option + " takes at most " + juce::String(searchTextLimit) + " characters.";
         },
         [](CorvelEditor& editor, const juce::String& value)
         {
             // The results window exists for the typed text only after openSearch has returned it,
             // so the search is opened before the filter is set.
             if (auto* bar = findComponent<GuitarPresetBar>(editor.instrumentView(), "preset-bar"))
                 if (auto* results = bar->getNavigator().openSearch())
                     results->getFilter().setText(value);
         }},
    };
    return options;
}

} // namespace rasmet::snapshot
