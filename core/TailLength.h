#pragma once

namespace rasmet
{

class ParameterValues;

// How long the instrument may keep sounding after its last note: the ring-out of the lowest
// tuned string plus the reverb and delay tails.
double tailLengthSeconds(const ParameterValues& values, double tempo) noexcept;

} // namespace rasmet
