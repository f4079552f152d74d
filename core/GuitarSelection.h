#pragma once

#include "common/ParameterChoices.h"

namespace rasmet
{

class ParameterValues;

enum GuitarFamily : int
{
    archtopFamily = 0,
    humbuckerFamily = 1,
    sStyleFamily = 2,
    tStyleFamily = 3,
    sgLeadFamily = 4
};

static_assert(sgLeadFamily + 1 == guitarFamilyCount, "guitarFamilyNames lists every family");

// The family chosen by the guitar switches, by priority: SG Lead, T-style, S-style, then the model choice.
int guitarFamilyOf(const ParameterValues& values) noexcept;

// The sample library slot (0..7) that plays the current family, pickup and articulation.
int sampleSetIndexOf(const ParameterValues& values) noexcept;

} // namespace rasmet
