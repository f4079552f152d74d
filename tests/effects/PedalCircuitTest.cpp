#include "effects/PedalCircuit.h"
#include "effects/DiodeClipper.h"
#include "effects/PedalAmpSignals.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

#include <cmath>
#include <cstring>
#include <vector>

using namespace rasmet;

namespace
{
// w + 2 R Is sinh(w / Vt) - |v|, the equation the clipper solves (2 R Is held at 1e-7 or more), in
// double precision.
double clipperResidual(double v, double r, double w)
{
    const double b = std::max(2.0 * r * 2.52e-9, 1.0e-7);
    return std::abs(w) + b * std::sinh(std::abs(w) / 0.045) - std::min(std::abs(v), 12.0);
}
} // namespace

TEST(DiodeClipper, SolvesTheDiodeEquationAcrossItsRange)
{
    struct Case
    {
        float v, r;
    };
    const Case cases[] = {{1.0e-4f, 1000.0f}, {0.01f, 10000.0f}, {0.3f, 2200.0f},   {1.0f, 51000.0f},
                          {4.2f, 2200.0f},    {12.0f, 1000.0f},  {-0.7f, 10000.0f}, {2.0f, 0.0f}};
    for (const auto& c : cases)
    {
        const float w = diodeClipper(c.v, c.r);
        SCOPED_TRACE(testing::Message() << "v " << c.v << " R " << c.r << " w " << w);
        EXPECT_NEAR(clipperResidual(c.v, c.r, w), 0.0, 1.0e-4 * std::abs(c.v) + 1.0e-7);
        EXPECT_EQ(std::signbit(w), std::signbit(c.v));
        EXPECT_LE(std::abs(w), std::abs(c.v));
    }
    // Silicon diodes: large inputs settle well under a volt and beyond 12 V nothing changes.
    EXPECT_LT(diodeClipper(12.0f, 1000.0f), 0.8f);
    EXPECT_EQ(diodeClipper(500.0f, 1000.0f), diodeClipper(12.0f, 1000.0f));
    EXPECT_EQ(diodeClipper(-3.0f, 2200.0f), -diodeClipper(3.0f, 2200.0f));
    EXPECT_EQ(diodeClipper(0.0f, 2200.0f), 0.0f);
}

// The batch solves every lane with the single solve's arithmetic, on the baseline and on wide
// vectors; a count that is no multiple of the solver's group checks the partly filled last group.
TEST(DiodeClipper, BatchSolvesGiveTheSingleSolvesBitsInBothBuilds)
{
    std::vector<float> v;
    for (float x = 1.0e-7f; x < 20.0f; x *= 1.013f)
        for (float sign : {1.0f, -1.0f})
            v.push_back(sign * x);
    v.push_back(0.0f);
    v.push_back(-0.0f);
    const int count = static_cast<int>(v.size());
    ASSERT_NE(count % 16, 0);
    for (bool wide : {true, false})
        for (float r : {0.0f, 1000.0f, 2200.0f, 10000.0f, 51000.0f, 551000.0f})
        {
            SCOPED_TRACE(testing::Message() << "wide " << wide << ", R " << r);
            std::vector<float> batch(v.size(), 9.0f);
            {
                const test::WideVectorsAllowed build(wide);
                diodeClipperBatch(v.data(), batch.data(), count, r);
            }
            for (size_t i = 0; i < v.size(); ++i)
            {
                const float single = diodeClipper(v[i], r);
                ASSERT_EQ(std::memcmp(&batch[i], &single, sizeof single), 0) << "v " << v[i];
            }
        }
}

// A pedal's batches of up to 256 lanes leave the lanes held at 12 V out of all groups but one where
// that saves a group: mostly held, partly held and none, and inputs at, beyond and far beyond the
// limit (infinite and NaN included), each lane against its single solve.
TEST(DiodeClipper, BatchesWithHeldLanesGiveTheSingleSolvesBits)
{
    const float loud[] = {12.0f,
                          -12.0f,
                          12.000001f,
                          40.0f,
                          -500.0f,
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
    for (const int count : {128, 100, 256, 64, 3})
        for (const int heldPercent : {100, 95, 70, 40, 0})
            for (bool wide : {true, false})
            {
                SCOPED_TRACE(testing::Message()
                             << count << " lanes, " << heldPercent << " % held, wide " << wide);
                std::vector<float> v(static_cast<size_t>(count));
                for (int i = 0; i < count; ++i)
                    v[static_cast<size_t>(i)] = (i * 37) % 100 < heldPercent
                                                    ? loud[static_cast<size_t>(i) % std::size(loud)]
                                                    : 0.01f * static_cast<float>(i % 97) - 0.4f;
                for (const float r : {1000.0f, 10000.0f, 296000.0f})
                {
                    std::vector<float> batch(v.size(), 9.0f);
                    {
                        const test::WideVectorsAllowed build(wide);
                        diodeClipperBatch(v.data(), batch.data(), count, r);
                    }
                    for (size_t i = 0; i < v.size(); ++i)
                    {
                        const float single = diodeClipper(v[i], r);
                        ASSERT_EQ(std::memcmp(&batch[i], &single, sizeof single), 0)
                            << "v " << v[i] << ", R " << r;
                    }
                }
            }
}

// Small signals keep the RAT linear, so the ratio of two tone settings isolates its filter stage.
TEST(PedalCircuit, RatFilterDarkensTowardsAbout475HzAtFullFilter)
{
    constexpr double fs = 192000.0;
    const auto gainAt = [&](float tone, double frequency)
    {
        PedalCircuit rat;
        rat.prepare(fs, 2);
        rat.setDriveAndTone(0.0f, tone);
        const int settle = static_cast<int>(0.3 * fs);
        const int length = static_cast<int>(0.2 * fs);
        std::vector<float> in(static_cast<size_t>(settle + length)), left(in.size()), right(in.size());
        for (size_t i = 0; i < in.size(); ++i)
            in[i] =
                static_cast<float>(1.0e-4 * std::sin(test::twoPi * frequency * static_cast<double>(i) / fs));
        rat.process(in.data(), in.data(), left.data(), right.data(), static_cast<int>(in.size()));
        std::complex<double> sum;
        for (int i = settle; i < settle + length; ++i)
            sum += static_cast<double>(left[static_cast<size_t>(i)]) *
                   std::polar(1.0, -test::twoPi * frequency * i / fs);
        return std::abs(sum);
    };

    struct Case
    {
        float tone;
        double frequency;
        double expectedDb; // relative to the filter at 0
    };
    // The filter's cutoff is 1 / (2 pi (1500 + 100000 t^2) 3.3 nF): 475 Hz at t = 1, 1820 Hz at t = 0.5.
    const Case cases[] = {
        {1.0f, 475.0, -3.0}, {0.5f, 1820.0, -3.0}, {1.0f, 100.0, -0.2}, {1.0f, 4750.0, -20.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tone " << c.tone << " at " << c.frequency << " Hz");
        const double relative = test::decibels(gainAt(c.tone, c.frequency) / gainAt(0.0f, c.frequency));
        EXPECT_NEAR(relative, c.expectedDb, 0.35);
    }
}

// The circuits run stage by stage over a batch; that must equal running the samples one at a time.
TEST(PedalCircuit, BatchesEqualSampleBySampleInEveryModel)
{
    constexpr int length = 700;
    std::vector<float> left(length), right(length);
    for (int i = 0; i < length; ++i)
    {
        left[static_cast<size_t>(i)] = 0.8f * std::sin(0.013f * static_cast<float>(i));
        right[static_cast<size_t>(i)] = 0.3f * std::sin(0.051f * static_cast<float>(i));
    }
    for (int model = 0; model < 4; ++model)
    {
        PedalCircuit batched, single;
        for (auto* circuit : {&batched, &single})
        {
            circuit->prepare(192000.0, model);
            circuit->setDriveAndTone(0.8f, 0.3f);
        }
        std::vector<float> batchedLeft(length), batchedRight(length), singleLeft(length), singleRight(length);
        batched.process(left.data(), right.data(), batchedLeft.data(), batchedRight.data(), length);
        for (int i = 0; i < length; ++i)
            single.process(&left[static_cast<size_t>(i)], &right[static_cast<size_t>(i)],
                           &singleLeft[static_cast<size_t>(i)], &singleRight[static_cast<size_t>(i)], 1);
        EXPECT_EQ(batchedLeft, singleLeft) << "model " << model;
        EXPECT_EQ(batchedRight, singleRight) << "model " << model;
    }
}
