#pragma once

#include "common/EffectParameterTable.h"

#include <cstddef>

namespace rasmet
{

// Row indices of the studio settings record, in the order of the effect parameter table.
// clang-format off
enum class StudioRow : int
{
#define CORVEL_STUDIO_ROW(param, ...) param,
    CORVEL_EFFECT_ROWS(CORVEL_STUDIO_ROW)
#undef CORVEL_STUDIO_ROW
    count
};
// clang-format on
static_assert(static_cast<int>(StudioRow::count) == effectRowCount);

// The seven sections, in chain order; also the order of the section switches.
enum class StudioSection : int
{
    tone,
    comp,
    drive,
    mod,
    delay,
    reverb,
    output,
    count
};

constexpr size_t rowIndex(StudioRow row) noexcept
{
    return static_cast<size_t>(row);
}

constexpr size_t sectionIndex(StudioSection section) noexcept
{
    return static_cast<size_t>(section);
}

} // namespace rasmet
