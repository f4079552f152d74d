#pragma once

#include "dsp/InterleavedLines.h"
#include "dsp/RampSmoother.h"
#include "effects/EffectSettings.h"
#include "effects/StudioLanes.h"

#include <array>

namespace rasmet
{

// The Reverb section: pre-delay, two Schroeder all-passes per channel and an eight-line feedback delay
// network with damping in the loop, sized by "Size", "Decay" and the space ("Room", "Hall", "Plate").
class StudioReverb
{
public:
    static constexpr int lineCount = 8;

    void prepare(double sampleRate, int character);
    void reset() noexcept;
    // Space type, line lengths and gains from Size, Decay and the type; lengths and gains glide over 80 ms.
    void setTargets(const StudioEffectSettings& settings) noexcept;
    void snapNetwork() noexcept;
    void skip(int n) noexcept;

    void process(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& reverbOn) noexcept;

    float lineLengthTarget(int line) const noexcept
    {
        return lengths[static_cast<size_t>(line)].targetValue();
    }
    float lineGainTarget(int line) const noexcept { return gains[static_cast<size_t>(line)].targetValue(); }

    // Every filter state and line holds exact zero: silence in gives silence out, unchanged.
    bool isClear() const noexcept;

private:
    // Both channels' lines side by side: every line is written once per sample with its partner.
    using StereoLines = InterleavedLines<2>;
    using NetworkLines = InterleavedLines<lineCount>;

    StereoLines preDelay;
    std::array<StereoLines, 2> diffusers;                          // first and second all-pass stage
    std::array<std::array<StereoLines::Tap, 2>, 2> diffuserTaps{}; // by stage, then channel
    std::array<float, 2> highCut{};
    std::array<float, 2> lowCut{};
    // Per block the ramps run first, then the lines in spans whose reads reach back before their writes.
    static constexpr int blockLength = 64;
    using Samples = std::array<float, static_cast<size_t>(blockLength)>;
    struct Block
    {
        Samples mix, amount;
        std::array<bool, static_cast<size_t>(blockLength)> preDelayed;
        std::array<StereoLines::Tap, static_cast<size_t>(blockLength)> preTaps;
        std::array<std::array<NetworkLines::Tap, lineCount>, static_cast<size_t>(blockLength)> lineTaps;
        std::array<std::array<float, lineCount>, static_cast<size_t>(blockLength)> lineGains;
        std::array<int, static_cast<size_t>(blockLength)> reach; // the shortest read, in whole samples
        std::array<Samples, 2> x;                                // the diffused input to the network
        std::array<Samples, 2> out;                              // the network's two sums
    };
    // What holds still over a chunk: the lines' reads and gains, and the pre-delay.
    struct ChunkControls
    {
        bool lengthsStill = true;
        bool gainsStill = true;
        bool preDelayStill = true;
        bool preDelayed = false; // a still pre-delay of a sample or more
        StereoLines::Tap preTap{};
        std::array<NetworkLines::Tap, lineCount> taps{};
        std::array<float, lineCount> gain{};
    };
    static constexpr float diffuserGain = 0.6f;
    static constexpr float injection = 0.23f;

    // The pre-delay and the all-passes over [from, to) of the block, into `block.x`.
    void diffuse(const ChunkControls& controls, const float* left, const float* right, int from,
                 int to) noexcept;
    // The delay network over [from, to), into `block.out`.
    void runNetwork(const ChunkControls& controls, const float* dampingLane, int from, int to) noexcept;
    // Four samples at a time where everything holds still; returns the first sample left to do.
    int diffuseInFours(const ChunkControls& controls, const float* left, const float* right, int from,
                       int to) noexcept;
    int runNetworkInFours(const ChunkControls& controls, const float* dampingLane, int from, int to,
                          std::array<float, lineCount>& d) noexcept;

    NetworkLines lines;
    std::array<float, lineCount> damped{};
    std::array<RampSmoother, lineCount> lengths;
    std::array<RampSmoother, lineCount> gains;
    RampSmoother character;
    Block block{};
    double rate = 48000.0;
};

} // namespace rasmet
