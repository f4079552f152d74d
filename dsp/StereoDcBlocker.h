#pragma once

#include <array>

namespace rasmet
{

// The DC blocker y = x - x_prev + a x y_prev on two channels in place, both channels' recurrences in
// one vector where the build has SSE2: the same operations in the same order as the scalar loop, so
// the same bits. Audio thread only; never allocates.
class StereoDcBlocker
{
public:
    void setCoefficient(float a) noexcept { coefficient = a; }

    void process(float* left, float* right, int n) noexcept;

    void reset() noexcept
    {
        input.fill(0.0f);
        output.fill(0.0f);
    }

    // True when both channels' last input and output are exactly zero.
    bool isClear() const noexcept
    {
        return input == std::array<float, 2>{} && output == std::array<float, 2>{};
    }

private:
    float coefficient = 0.0f;
    std::array<float, 2> input{};
    std::array<float, 2> output{};
};

} // namespace rasmet
