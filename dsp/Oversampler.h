#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>
#include <vector>

namespace rasmet
{

// The four-times oversampler shared by every effect engine: the framework's Oversampling for two
// channels, two 2x stages of polyphase IIR half-band filters at maximum quality, integer latency.
inline constexpr int oversamplingFactor = 4;

std::unique_ptr<juce::dsp::Oversampling<float>> makeOversampler();

// Initialises for chunks of up to `largestChunk` host samples, clears the filters and returns the
// latency in whole host samples.
int prepareOversampler(juce::dsp::Oversampling<float>& oversampler, int largestChunk);

// The same oversampler with the same filters and the same samples out, its two channels and its
// two all-pass paths filtered side by side (four lanes of one SSE2 register where there is SSE2).
// Sized in prepare; process and reset never allocate.
class StereoOversampler
{
public:
    StereoOversampler();

    // Returns the latency in whole host samples, as prepareOversampler does.
    int prepare(int largestChunk);
    void reset() noexcept;

    // Upsamples n host samples; the 4n samples per channel are at oversampled(0) and oversampled(1).
    void processUp(const float* left, const float* right, int n) noexcept;
    float* oversampled(int channel) noexcept { return stages[1].buffer[static_cast<size_t>(channel)].data(); }
    // Downsamples the 4n oversampled samples into left and right.
    void processDown(float* left, float* right, int n) noexcept;

private:
    struct Path
    {
        std::vector<float> coefficients; // the direct path's, then the delayed path's
        int direct = 0;
        std::array<std::vector<float>, 2> state; // per channel, one per coefficient
    };

    struct Stage
    {
        Path up;
        Path down;
        std::array<float, 2> downDelay{};
        std::array<std::vector<float>, 2> buffer; // this stage's output going up
    };

    static void upStage(Path& path, const float* inLeft, const float* inRight, float* outLeft,
                        float* outRight, size_t n) noexcept;
    static void downStage(Path& path, std::array<float, 2>& delay, const float* inLeft, const float* inRight,
                          float* outLeft, float* outRight, size_t n) noexcept;

    // The framework's Thiran all-pass delay that makes the latency whole: y = x[n - whole - 1]
    // + alpha (x[n - whole] - y[n - 1]), over a short history instead of a ring with modulo steps.
    static constexpr int maximumWholeDelay = 8;
    void delayFraction(float* left, float* right, size_t n) noexcept;

    std::array<Stage, 2> stages;
    float fractionalDelay = 0.0f;
    int thiranWhole = 0;
    float thiranFraction = 0.0f;
    float thiranAlpha = 0.0f;
    std::array<std::array<float, maximumWholeDelay + 1>, 2> thiranHistory{}; // x[n - 1], x[n - 2], ...
    std::array<float, 2> thiranOutput{};
    int latency = 0;
};

} // namespace rasmet
