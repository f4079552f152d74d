#pragma once

#include "dsp/LatencyAlignedDelay.h"

#include <algorithm>
#include <vector>

namespace rasmet
{

// The work rows of an oversampled engine that blends against its latency-aligned input: dry left,
// dry right and the wet amount of every host sample of a chunk. Sized in prepare only.
class DryWetRows
{
public:
    void prepare(int largestChunk)
    {
        rowLength = std::max(1, largestChunk);
        rows.assign(static_cast<size_t>(3 * rowLength), 0.0f);
    }

    bool empty() const noexcept { return rows.empty(); }
    void clear() noexcept { std::fill(rows.begin(), rows.end(), 0.0f); }

    float* wetAmounts() noexcept { return rows.data() + 2 * rowLength; }

    // Reads the aligned dry samples of a chunk and feeds the chunk's input into the dry path.
    void takeDry(LatencyAlignedDelay& dryPath, const float* left, const float* right, int n) noexcept
    {
        dryPath.process(0, left, rows.data(), n);
        dryPath.process(1, right, rows.data() + rowLength, n);
    }

    void copyDryTo(float* left, float* right, int n) const noexcept
    {
        std::copy_n(rows.data(), n, left);
        std::copy_n(rows.data() + rowLength, n, right);
    }

    // A bypassed engine's output: the chunk delayed through the dry path in place; the rows are not
    // touched.
    static void passDry(LatencyAlignedDelay& dryPath, float* left, float* right, int n) noexcept
    {
        dryPath.processInPlace(0, left, n);
        dryPath.processInPlace(1, right, n);
    }

    // out = a x wet + (1 - a) x dry, with the chunk's processed signal as wet.
    void blendInto(float* left, float* right, int n) const noexcept
    {
        const float* dryLeft = rows.data();
        const float* dryRight = dryLeft + rowLength;
        const float* amount = dryRight + rowLength;
        for (int i = 0; i < n; ++i)
        {
            left[i] = amount[i] * left[i] + (1.0f - amount[i]) * dryLeft[i];
            right[i] = amount[i] * right[i] + (1.0f - amount[i]) * dryRight[i];
        }
    }

private:
    std::vector<float> rows;
    int rowLength = 1;
};

} // namespace rasmet
