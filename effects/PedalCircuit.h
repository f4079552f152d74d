#pragma once

#include <array>
#include <cstddef>

namespace rasmet
{

// One distortion pedal circuit model (0 TS808, 1 DS-1, 2 RAT, 3 Big Muff) for a stereo pair: a chain
// of one-pole stages, gain and diode clipping stages, run at the pedal's oversampled rate.
//
// Every clipper is fed forward only (its output never reaches its own input), so a run of samples
// goes through stage by stage: the filters sample by sample, the transcendental stages as whole
// batches that the compiler vectorises. The result equals running the samples one at a time.
// The stages keep their filter states in locals over a batch: as members they could alias the
// sample rows, so each sample would store and reload them on the recurrence's critical path. Both
// channels go through each stage together, so that their recurrences overlap.
class PedalCircuit
{
public:
    static constexpr int stageCount = 7;
    static constexpr int batchSize = 64;

    // Stores the rate and model, sets the model's stage frequencies, re-applies the stored drive and
    // tone, and clears the state.
    void prepare(double tickRate, int model) noexcept;

    // Drive and tone in 0..1 (clamped). Recomputes the model's gain, resistance and, for the RAT,
    // its op-amp bandwidth and filter.
    void setDriveAndTone(float drive, float tone) noexcept;

    // count samples of both channels with the current drive and tone; output may not alias input.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                 int count) noexcept;
    void clear() noexcept;

    int model() const noexcept { return modelIndex; }

    // Stage frequencies in Hz by model; 0 marks a stage the model leaves unused.
    static const std::array<std::array<float, stageCount>, 4> stageFrequencies;

private:
    // One batch per channel, side by side, so that a clipper solves both channels in one call.
    struct Batches
    {
        std::array<float, 2 * batchSize> values;
        float* operator[](std::size_t channel) noexcept { return values.data() + channel * batchSize; }
        const float* operator[](std::size_t channel) const noexcept
        {
            return values.data() + channel * batchSize;
        }
    };

    struct Channel
    {
        std::array<float, stageCount> s{};
        float slew = 0.0f;
        float lastInput = 0.0f;
        float lastOutput = 0.0f;
    };

    // Both channels' states for a batch, in locals (see above), each stage's pair side by side.
    struct States;
    // The batch's input and output rows by channel.
    struct Rows
    {
        const float* in[2];
        float* out[2];
    };

    float smoothingFactor(double frequency) const noexcept;
    States load() const noexcept;
    void store(const States& states) noexcept;
    // A model's batch from the input rows to the output rows: model(states, in, out), with in(i) the
    // input stage's output for sample i and out(i, e) the output stage on the model's result e. The
    // input stage runs in the model's first pass and the output stage in its last, so that their
    // recurrences overlap the model's.
    template <typename Model>
    void run(const Rows& rows, Model&& model) noexcept;
    void overdrive(const Rows& rows, std::size_t n) noexcept;
    void distortion(const Rows& rows, std::size_t n) noexcept;
    void rodent(const Rows& rows, std::size_t n) noexcept;
    void fuzz(const Rows& rows, std::size_t n) noexcept;

    double fs = 192000.0;
    int modelIndex = 0;
    float drive = 0.45f;
    float tone = 0.5f;
    float gain = 1.0f;
    float resistance = 51000.0f;
    float slewLimit = 300000.0f / 192000.0f;
    float outputHighPass = 1.0f;
    std::array<float, stageCount> alpha{};
    std::array<Channel, 2> channels{};
};

} // namespace rasmet
