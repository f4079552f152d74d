#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace rasmet
{

// A ring buffer read with linear interpolation. Sized outside the audio thread; read, write, clear
// and advance never allocate. Within a sample period every read comes before that period's write.
class FractionalDelayLine
{
public:
    static constexpr int minimumLength = 4;

    // L = 4 + floor(seconds x sampleRate).
    void setMaximumDelay(double seconds, double sampleRate)
    {
        setLength(minimumLength + static_cast<int>(std::floor(std::max(0.0, seconds * sampleRate))));
    }

    // Zero-filled, write index 0; never shorter than four samples.
    void setLength(int samples)
    {
        buffer.assign(static_cast<size_t>(std::max(minimumLength, samples)), 0.0f);
        writeIndex = 0;
    }

    int length() const noexcept { return static_cast<int>(buffer.size()); }
    int writePosition() const noexcept { return writeIndex; }

    // The sample written `delay` writes ago, interpolated; the delay is held in [1, L - 2].
    float read(float delay) const noexcept
    {
        const int size = length();
        if (size == 0)
            return 0.0f;
        const float d = std::clamp(delay, 1.0f, static_cast<float>(size - 2));
        // Split the delay rather than subtracting it from the index, so long lines keep their fraction.
        const float whole = std::floor(d);
        const float fraction = d - whole;
        int index = writeIndex - static_cast<int>(whole);
        float frac = 0.0f;
        if (fraction > 0.0f)
        {
            index -= 1;
            frac = 1.0f - fraction;
        }
        if (index < 0)
            index += size;
        const int next = index + 1 == size ? 0 : index + 1;
        const float a = buffer[static_cast<size_t>(index)];
        return a + (buffer[static_cast<size_t>(next)] - a) * frac;
    }

    void write(float sample) noexcept
    {
        if (buffer.empty())
            return;
        buffer[static_cast<size_t>(writeIndex)] = sample;
        if (++writeIndex == length())
            writeIndex = 0;
    }

    void clear() noexcept
    {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        writeIndex = 0;
    }

    // Moves the write index as `samples` writes of silence into a cleared line would.
    void advance(int samples) noexcept
    {
        if (buffer.empty() || samples <= 0)
            return;
        writeIndex = static_cast<int>((static_cast<long long>(writeIndex) + samples) % length());
    }

private:
    std::vector<float> buffer;
    int writeIndex = 0;
};

} // namespace rasmet
