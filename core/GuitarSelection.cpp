#include "core/GuitarSelection.h"

#include "core/common/ParameterValues.h"

#include <algorithm>

namespace rasmet
{

int guitarFamilyOf(const ParameterValues& values) noexcept
{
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
        index = 7;
    else if (family == tStyleFamily)
        index = 3 + values.integer(Param::tPickup) + 2 * values.integer(Param::tArticulation);
    return std::clamp(index, 0, 7);
}

} // namespace rasmet
