/*
 * Lays out a table of parameters as a three by two grid of dials, which the caller then owns.
 */
#include "ui/sections/PageDials.h"

namespace rasmet
{
namespace
{
constexpr std::array<int, 3> columns{15, 132, 249};
constexpr int dialWidth = 104;
constexpr int dialHeight = 85;
} // namespace

PageDials addPageDials(juce::Component& page, EditorFacade& facade,
                       const std::array<PageDial, pageDialCount>& dials, const std::array<int, 2>& lines)
{
    PageDials made;
    for (size_t k = 0; k < made.size(); ++k)
    {
        // The remainder picks the column and the quotient the line: k = 4 gives x = 132 on the
        // second line.
        const juce::Rectangle<int> box{columns[k % 3], lines[k / 3], dialWidth, dialHeight};
        made[k] = std::make_unique<ParameterDial>(facade, dials[k].parameter, dials[k].caption, box);
        page.addAndMakeVisible(*made[k]);
    }
    return made;
}

} // namespace rasmet
