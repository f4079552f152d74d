#pragma once

#include "ui/sections/PageDials.h"
#include "ui/sections/ParameterCombo.h"
#include "ui/sections/ViewSection.h"

#include <array>
#include <memory>

namespace rasmet
{

class EditorFacade;

// The performance card's "Amp" page: the amplifier type and its six dials. Message thread only.
class AmpPage : public ViewSection
{
public:
    explicit AmpPage(EditorFacade& facade);

private:
    ParameterCombo ampModel;
    PageDials dials;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AmpPage)
};

} // namespace rasmet
