#pragma once

#include "dsp/SilenceCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rasmet
{

// A ring buffer of L samples read with linear interpolation. Sized outside the audio thread; read,
// write, clear and advance never allocate. Within a sample period every read comes before that
// period's write. The store is rounded up to a power of two so that indices wrap with a mask; reads
// are relative to the write position, so they see exactly what a store of L samples would hold.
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
        logicalLength = std::max(minimumLength, samples);
        size_t capacity = 1;
        while (capacity < static_cast<size_t>(logicalLength))
            capacity <<= 1;
        buffer.assign(capacity, 0.0f);
        mask = static_cast<int>(capacity) - 1;
        writeIndex = 0;
    }

    int length() const noexcept { return logicalLength; }
    // Where the next write goes in the store.
    int writePosition() const noexcept { return writeIndex; }

    // The sample written `delay` writes ago, interpolated; the delay is held in [1, L - 2].
    float read(float delay) const noexcept { return readAfter(0, delay); }

    // What read(delay) will give once `ahead` more samples are written, for a block of reads made
    // before its writes: exact when the delay reaches back before all of those writes (delay >= ahead + 1).
    float readAfter(int ahead, float delay) const noexcept
    {
        if (logicalLength == 0)
            return 0.0f;
        const float d = std::clamp(delay, 1.0f, static_cast<float>(logicalLength - 2));
        // Split the delay rather than subtracting it from the index, so long lines keep their fraction.
        const int whole = static_cast<int>(d); // d >= 1: truncation is floor
        const float fraction = d - static_cast<float>(whole);
        // p = writeIndex - d lies between the samples at (writeIndex - whole - 1) and (writeIndex - whole).
        const int older = (writeIndex + ahead - whole - 1) & mask;
        const float a = buffer[static_cast<size_t>(older)];
        const float b = buffer[static_cast<size_t>((older + 1) & mask)];
        return b + (a - b) * fraction;
    }

    // out[s] = readAfter(s, delay) for s in [0, n): one delay for a run of reads, so the whole and the
    // fraction are found once and the taps are neighbours in the store but where the ring wraps.
    void readRunAfter(float delay, float* out, int n) const noexcept
    {
        if (logicalLength == 0)
        {
            std::fill(out, out + std::max(0, n), 0.0f);
            return;
        }
        const float d = std::clamp(delay, 1.0f, static_cast<float>(logicalLength - 2));
        const int whole = static_cast<int>(d);
        const float fraction = d - static_cast<float>(whole);
        const int last = mask; // the store's last index: a pair starting there wraps
        const float* store = buffer.data();
        int s = 0;
        while (s < n)
        {
            const int older = (writeIndex + s - whole - 1) & mask;
            if (older == last)
            {
                const float a = store[last];
                const float b = store[0];
                out[s++] = b + (a - b) * fraction;
                continue;
            }
            const int run = std::min(n - s, last - older);
            const float* tap = store + older;
            float* o = out + s;
            for (int i = 0; i < run; ++i)
                o[i] = tap[i + 1] + (tap[i] - tap[i + 1]) * fraction;
            s += run;
        }
    }

    // out[s] = readAfter(s, delays[s]) for s in [0, n). The positions and fractions, then the taps, then
    // the interpolation, each as one pass: only the taps are loaded one by one.
    void readEachAfter(const float* delays, float* out, int n) const noexcept
    {
        if (logicalLength == 0)
        {
            std::fill(out, out + std::max(0, n), 0.0f);
            return;
        }
        const float longest = static_cast<float>(logicalLength - 2);
        const float* store = buffer.data();
        for (int start = 0; start < n; start += passLength)
        {
            const int count = std::min(passLength, n - start);
            int older[passLength];
            float fraction[passLength], a[passLength], b[passLength];
            for (int i = 0; i < count; ++i)
            {
                // min(max()) is the clamp of readAfter, NaN included, in a form that vectorises.
                const float d = std::min(std::max(delays[start + i], 1.0f), longest);
                const int whole = static_cast<int>(d);
                fraction[i] = d - static_cast<float>(whole);
                older[i] = (writeIndex + start + i - whole - 1) & mask;
            }
            for (int i = 0; i < count; ++i)
            {
                a[i] = store[older[i]];
                b[i] = store[(older[i] + 1) & mask];
            }
            float* o = out + start;
            for (int i = 0; i < count; ++i)
                o[i] = b[i] + (a[i] - b[i]) * fraction[i];
        }
    }

    void write(float sample) noexcept
    {
        if (logicalLength == 0)
            return;
        buffer[static_cast<size_t>(writeIndex)] = sample;
        writeIndex = (writeIndex + 1) & mask;
    }

    // The sample written `writesAgo` writes ago (1 = the newest), uninterpolated; writesAgo in [1, L].
    float sampleAgo(int writesAgo) const noexcept
    {
        return buffer[static_cast<size_t>((writeIndex - writesAgo) & mask)];
    }

    // The last `count` writes, oldest first, into out; count in [0, L].
    void copyNewest(int count, float* out) const noexcept
    {
        const int first = writeIndex - count;
        for (int k = 0; k < count; ++k)
            out[k] = buffer[static_cast<size_t>((first + k) & mask)];
    }

    // The same store and write position as writing the n samples one by one.
    void writeBlock(const float* samples, int n) noexcept
    {
        if (logicalLength == 0 || n <= 0)
            return;
        const int capacity = mask + 1;
        const int kept = std::min(n, capacity);
        const int first = static_cast<int>((static_cast<long long>(writeIndex) + n - kept) & mask);
        const float* source = samples + (n - kept);
        const int untilEnd = std::min(kept, capacity - first);
        std::copy_n(source, untilEnd, buffer.data() + first);
        std::copy_n(source + untilEnd, kept - untilEnd, buffer.data());
        advance(n);
    }

    // writeBlock of the samples sampleAt(0) .. sampleAt(n - 1), worked out straight into the store:
    // only the ones it keeps, each once.
    template <class SampleAt>
    void writeEach(int n, SampleAt&& sampleAt) noexcept
    {
        if (logicalLength == 0 || n <= 0)
            return;
        const int capacity = mask + 1;
        const int kept = std::min(n, capacity);
        const int first = static_cast<int>((static_cast<long long>(writeIndex) + n - kept) & mask);
        const int skipped = n - kept;
        const int untilEnd = std::min(kept, capacity - first);
        float* store = buffer.data();
        for (int i = 0; i < untilEnd; ++i)
            store[first + i] = sampleAt(skipped + i);
        for (int i = untilEnd; i < kept; ++i)
            store[i - untilEnd] = sampleAt(skipped + i);
        advance(n);
    }

    void clear() noexcept
    {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        writeIndex = 0;
    }

    // True when every sample a read can reach (the last L writes) is exactly zero. The rest of the
    // store may still hold older samples: clear the line before advancing it over them.
    bool isSilent() const noexcept
    {
        if (logicalLength == 0)
            return true;
        // The newest writes first: a decaying line fails there soonest.
        const int newest = std::min(writeIndex, logicalLength);
        if (!allZero(buffer.data() + writeIndex - newest, newest))
            return false;
        const int older = logicalLength - newest;
        return allZero(buffer.data() + buffer.size() - static_cast<size_t>(older), older);
    }

    // Moves the write position as `samples` writes of silence into a cleared line would.
    void advance(int samples) noexcept
    {
        if (logicalLength == 0 || samples <= 0)
            return;
        writeIndex = static_cast<int>((static_cast<long long>(writeIndex) + samples) & mask);
    }

private:
    // readEachAfter's passes keep their positions, fractions and taps on the stack.
    static constexpr int passLength = 64;

    std::vector<float> buffer;
    int logicalLength = 0;
    int mask = 0;
    int writeIndex = 0;
};

} // namespace rasmet
