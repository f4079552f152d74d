#pragma once

#include "corvel-render/RenderScript.h"

namespace rasmet::render
{

// The script played `passes` times in a row, each pass starting one bar (at the opening tempo)
// after the previous one ends, with a Pass control at the start of every pass after the first.
RenderScript chainPasses(const RenderScript& once, int passes);

// Seconds from the start of one pass to the start of the next.
double passPeriodSeconds(const RenderScript& once);

} // namespace rasmet::render
