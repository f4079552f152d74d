/*
 * Derives the guitar family from the switches and the model choice, then the sample slot from the
 * family. Nothing is cached: both are worked out from the current values at each call.
 */
#include "core/GuitarSelection.h"

#include "common/ParameterValues.h"
#include "samples/SampleSlots.h"

#include <algorithm>

namespace rasmet
{

// The first three families play the slot of the same number.
static_assert(int{archtopFamily} == int{archtopSlot} && int{humbuckerFamily} == int{humbuckerSlot} &&
              int{sStyleFamily} == int{sStyleSlot});

int guitarFamilyOf(const ParameterValues& values) noexcept
{
    // Several switches may be on at once, and the first match wins: SG Lead and S-style together
    // give 4. The model choice counts only when all three are off.
    if (values.on(Param::sgLead))
        return sgLeadFamily;
    if (values.on(Param::tStyle))
        return tStyleFamily;
    if (values.on(Param::sStyle))
        return sStyleFamily;
    return values.integer(Param::guitarModel);
}

int sampleSetIndexOf(const ParameterValues& values) noexcept
{
    const int family = guitarFamilyOf(values);
    int index = family;
    if (family == sgLeadFamily)
        index = sgLeadSlot;
    else if (family == tStyleFamily)
        index = tStyleSlot(values.integer(Param::tPickup), values.integer(Param::tArticulation));
    // The model choice arrives unchecked, so the clamp keeps the result usable as a slot index.
    return std::clamp(index, 0, sampleSlotCount - 1);
}

} // namespace rasmet
