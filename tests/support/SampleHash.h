#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace rasmet::test
{

// FNV-1a over the bit patterns of float samples, in the order they are added: the reference-hash
// tests pin rendered audio with it, so that any change of a single bit shows.
class SampleHash
{
public:
    SampleHash& add(const float* samples, size_t count) noexcept
    {
        for (size_t i = 0; i < count; ++i)
        {
            std::uint32_t bits;
            std::memcpy(&bits, samples + i, sizeof bits);
            for (int b = 0; b < 4; ++b)
            {
                value ^= (bits >> (8 * b)) & 0xffu;
                value *= 1099511628211ull;
            }
        }
        return *this;
    }

    SampleHash& add(const std::vector<float>& samples) noexcept
    {
        return add(samples.data(), samples.size());
    }

    std::uint64_t value = 1469598103934665603ull;
};

// The hash of two channels, left then right.
inline std::uint64_t stereoHash(const std::vector<float>& left, const std::vector<float>& right) noexcept
{
    return SampleHash().add(left).add(right).value;
}

} // namespace rasmet::test
