#pragma once

#include <algorithm>
#include <cmath>

namespace rasmet
{

// How loud a note plays at a velocity (0..1) before its recording's own level: the engine's one
// velocity law. The importer divides it out of recordings whose source already carries its
// dynamics, so that they are not applied twice. Any thread.
inline float velocityCurve(float velocity) noexcept
{
    return std::pow(std::clamp(velocity, 0.008f, 1.0f), 0.9f);
}

} // namespace rasmet
