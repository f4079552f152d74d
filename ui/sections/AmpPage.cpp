/*
 * Builds a page with one amplifier combo above six dials and ties each of them to a parameter
 * through the facade. The combo gets its choices before it is bound, and the dials are created
 * from a table and kept by the page.
 */
#include "ui/sections/AmpPage.h"

#include "core/EditorFacade.h"
#include "ui/sections/PageDials.h"

namespace rasmet
{
namespace
{
constexpr std::array<PageDial, pageDialCount> ampDials{{{Param::ampGain, "Gain"},
                                                        {Param::ampBass, "Bass"},
                                                        {Param::ampMid, "Middle"},
                                                        {Param::ampTreble, "Treble"},
                                                        {Param::ampCabinet, "Cabinet"},
                                                        {Param::ampLevel, "Amp level"}}};
constexpr std::array<int, 2> dialLines{48, 142};
const juce::Rectangle<int> ampModelBox{19, 5, 340, 32};
} // namespace

AmpPage::AmpPage(EditorFacade& facade)
{
    ampModel.setComponentID("amp-model");
    // IDs start at 1 because a ComboBox reserves 0 for "no selection".
    ampModel.addItemList(ParameterCombo::choicesOf(facade.parameter(Param::ampType)), 1);
    ampModel.setBounds(ampModelBox);
    addAndMakeVisible(ampModel);
    ampModel.bind(facade, Param::ampType);

    dials = addPageDials(*this, facade, ampDials, dialLines);
}

} // namespace rasmet
