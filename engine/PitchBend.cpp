#include "engine/PitchBend.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rasmet
{
namespace
{
constexpr int wheelValues = 16384;

// A host sends a bend at every frame: a power per message would cost more than the voices.
const std::array<float, wheelValues>& ratioTable()
{
    static const auto table = []
    {
        std::array<float, wheelValues> ratios{};
        for (int v = 0; v < wheelValues; ++v)
        {
            const double semitones = (v - 8192) / 8192.0 * 2.0;
            ratios[static_cast<size_t>(v)] = static_cast<float>(std::pow(2.0, semitones / 12.0));
        }
        return ratios;
    }();
    return table;
}
} // namespace

float pitchBendRatio(int wheelValue) noexcept
{
    return ratioTable()[static_cast<size_t>(std::clamp(wheelValue, 0, wheelValues - 1))];
}

} // namespace rasmet
