#pragma once

#include "ui/sections/ParameterDial.h"

#include <array>
#include <memory>

namespace rasmet
{

class EditorFacade;

// The grid of six dials on a page of the performance card: three columns, two lines, in the page's
// own pixels. Message thread only.
struct PageDial
{
    Param parameter;
    const char* caption;
};

inline constexpr int pageDialCount = 6;
using PageDials = std::array<std::unique_ptr<ParameterDial>, pageDialCount>;

// Makes the dials, in reading order on the two lines starting at the given heights, and adds them
// to the page.
PageDials addPageDials(juce::Component& page, EditorFacade& facade,
                       const std::array<PageDial, pageDialCount>& dials, const std::array<int, 2>& lines);

} // namespace rasmet
