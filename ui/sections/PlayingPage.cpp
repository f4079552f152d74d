/*
 * Fills its page once, in the constructor, from the tables below: six dials, then two switches
 * under them. After that the attachments keep each control and its parameter in step, and the page
 * itself only paints its heading.
 */
#include "ui/sections/PlayingPage.h"

#include "core/EditorFacade.h"
#include "ui/sections/PageDials.h"
#include "ui/sections/SectionText.h"

namespace rasmet
{
namespace
{
// In reading order: the first three entries form the upper line, the last three the lower one.
constexpr std::array<PageDial, pageDialCount> playingDials{{{Param::velocity, "Pick strength"},
                                                            {Param::strum, "Strum time"},
                                                            {Param::human, "Humanize"},
                                                            {Param::palm, "Palm damping"},
                                                            {Param::release, "Note release"},
                                                            {Param::tempo, "Tempo"}}};
// With dials 85 px high, the upper line ends at 122 and the lower at 214, which leaves room for
// the switches at 219.
constexpr std::array<int, 2> dialLines{37, 129};
const juce::Rectangle<int> captionBox{18, 0, 343, 27};
// Ends at x = 171, 9 px short of the second switch; longer button text needs both boxes adjusted.
const juce::Rectangle<int> letRingBox{16, 219, 155, 26};
const juce::Rectangle<int> smoothChangesBox{180, 219, 190, 26};

const char* const letRingTooltip = "Let MIDI notes decay naturally after key release. Re-plucking the same "
                                   "string still damps its previous note. CC64 sustain is supported.";
const char* const smoothTooltip =
    "MIDI Chord keys: keep common notes on the same strings across different chords, damp changed frets, and "
    "keep Auto pick on its existing rhythmic grid. Repeating the same chord still rearticulates it. Short "
    "key-release gaps up to 40 ms can connect common notes. Off: retrigger every chord.";
} // namespace

PlayingPage::PlayingPage(EditorFacade& facade)
{
    dials = addPageDials(*this, facade, playingDials, dialLines);

    // Holds references to the page's members, so the loop sets up the real toggles and stores each
    // attachment in its own member although the list is constant.
    struct Switch
    {
        juce::ToggleButton& toggle;
        std::unique_ptr<juce::ButtonParameterAttachment>& attachment;
        const char* componentId;
        Param parameter;
        juce::Rectangle<int> bounds;
        const char* tooltip;
    };
    for (const auto& sw :
         {Switch{letRing, letRingAttachment, "let-ring", Param::ring, letRingBox, letRingTooltip},
          Switch{smoothChanges, smoothAttachment, "smooth-changes", Param::legato, smoothChangesBox,
                 smoothTooltip}})
    {
        sw.toggle.setComponentID(sw.componentId);
        sw.toggle.setBounds(sw.bounds);
        sw.toggle.setTooltip(sw.tooltip);
        addAndMakeVisible(sw.toggle);
        // Made last, on a toggle that is already set up; the attachment at once gives it the
        // parameter's present state.
        sw.attachment =
            std::make_unique<juce::ButtonParameterAttachment>(facade.parameter(sw.parameter), sw.toggle);
    }
}

void PlayingPage::paint(juce::Graphics& g)
{
    paintCaption(g, "PICK / STRUM / EXPRESSION", captionBox, 12.0f, true, palette::muted);
}

} // namespace rasmet
