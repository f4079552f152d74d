#pragma once

#include "dsp/SilenceCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace rasmet
{

// N delay lines of one length that are written together, stored frame by frame (the N samples of
// one write side by side), so that a write is one contiguous store. Reads interpolate exactly as
// FractionalDelayLine's do; a delay that holds still can be split into whole samples and fraction
// once and read many times. Sized outside the audio thread; everything else never allocates.
template <int N>
class InterleavedLines
{
public:
    static_assert(N > 0);
    using Frame = std::array<float, static_cast<std::size_t>(N)>;

    // A read position: the delay clamped into the line and split.
    struct Tap
    {
        int whole = 1;
        float fraction = 0.0f;
    };

    // L = 4 + floor(seconds x sampleRate); zero-filled, write position 0.
    void setMaximumDelay(double seconds, double sampleRate)
    {
        setLength(4 + static_cast<int>(std::floor(std::max(0.0, seconds * sampleRate))));
    }

    // L samples, never fewer than four; zero-filled, write position 0.
    void setLength(int samples)
    {
        length = std::max(4, samples);
        std::size_t capacity = 1;
        while (capacity < static_cast<std::size_t>(length))
            capacity <<= 1;
        store.assign(capacity * static_cast<std::size_t>(N), 0.0f);
        mask = static_cast<int>(capacity) - 1;
        writeIndex = 0;
    }

    // Frames the store holds: every write beyond that many ago is gone.
    int capacity() const noexcept { return mask + 1; }

    // For loops that read and write whole runs of frames themselves: the store, frame by frame, and
    // the frame the next write goes to (frames wrap at the capacity).
    const float* data() const noexcept { return store.data(); }
    float* data() noexcept { return store.data(); }
    int writePosition() const noexcept { return writeIndex; }

    // The delay held in [1, L - 2].
    Tap tap(float delay) const noexcept
    {
        const float d = std::clamp(delay, 1.0f, static_cast<float>(length - 2));
        const int whole = static_cast<int>(d); // d >= 1: truncation is floor
        return {whole, d - static_cast<float>(whole)};
    }

    // Line `line`'s sample written `tap` writes ago, interpolated.
    float read(int line, Tap t) const noexcept
    {
        const int older = (writeIndex - t.whole - 1) & mask;
        const float a = store[frameStart(older) + static_cast<std::size_t>(line)];
        const float b = store[frameStart((older + 1) & mask) + static_cast<std::size_t>(line)];
        return b + (a - b) * t.fraction;
    }

    // What read(line, t) will give once `ahead` more frames are written: for a block of reads made
    // before its writes, exact while t.whole >= ahead + 1.
    float readAfter(int line, Tap t, int ahead) const noexcept
    {
        const int older = (writeIndex + ahead - t.whole - 1) & mask;
        const float a = store[frameStart(older) + static_cast<std::size_t>(line)];
        const float b = store[frameStart((older + 1) & mask) + static_cast<std::size_t>(line)];
        return b + (a - b) * t.fraction;
    }

    // Line `line`'s sample written `writesAgo` writes ago (1 = the newest), uninterpolated.
    float sampleAgo(int line, int writesAgo) const noexcept
    {
        return store[frameStart((writeIndex - writesAgo) & mask) + static_cast<std::size_t>(line)];
    }

    // The frame of the next write, to be filled in place and then committed with `step`.
    float* nextFrame() noexcept { return store.data() + frameStart(writeIndex); }
    void step() noexcept { writeIndex = (writeIndex + 1) & mask; }

    // The frame `ahead` writes after the next one: a block of frames is filled in place, then
    // committed with step(frames).
    float* frameAfter(int ahead) noexcept { return store.data() + frameStart((writeIndex + ahead) & mask); }
    void step(int frames) noexcept { writeIndex = (writeIndex + frames) & mask; }

    void write(const Frame& frame) noexcept
    {
        std::copy(frame.begin(), frame.end(), nextFrame());
        step();
    }

    void clear() noexcept
    {
        std::fill(store.begin(), store.end(), 0.0f);
        writeIndex = 0;
    }

    // Moves the write position as `samples` writes of silence into cleared lines would.
    void advance(int samples) noexcept
    {
        if (samples > 0 && !store.empty())
            writeIndex = static_cast<int>((static_cast<long long>(writeIndex) + samples) & mask);
    }

    // True when every sample a read can reach (the last L writes) is exactly zero; older frames may
    // still hold samples, so clear before advancing over them.
    bool isSilent() const noexcept
    {
        const int newest = std::min(writeIndex, length);
        if (!allZero(store.data() + frameStart(writeIndex - newest), newest * N))
            return false;
        const int older = length - newest;
        return allZero(store.data() + store.size() - static_cast<std::size_t>(older * N), older * N);
    }

private:
    static std::size_t frameStart(int index) noexcept
    {
        return static_cast<std::size_t>(index) * static_cast<std::size_t>(N);
    }

    std::vector<float> store;
    int length = 0;
    int mask = 0;
    int writeIndex = 0;
};

} // namespace rasmet
