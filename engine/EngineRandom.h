#pragma once

#include <cstdint>

namespace rasmet
{

// The engine's one random source (32-bit xorshift), shared by the voice and performance layers so
// that a performance replays identically from a reset.
class EngineRandom
{
public:
    static constexpr std::uint32_t initialState = 0x6C616365u;

    // A value in 0..1.
    double next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state % 65536u) / 65535.0;
    }

    std::uint32_t currentState() const noexcept { return state; }

private:
    std::uint32_t state = initialState;
};

} // namespace rasmet
