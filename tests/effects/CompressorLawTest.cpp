/*
 * Checks the compressor and the limiter at two levels of strictness. Their exact form runs beside
 * the JUCE classes on the same noise and has to agree in its bits, while the fast powers are held
 * to a small error inside a StudioEffects render and then to equal bits between the baseline and
 * wide builds. The tests on audio share a seeded signal whose level alternates, so that gain both
 * falls and recovers. Compared processors get the same settings and samples in the same order,
 * since their envelopes carry state onwards.
 */
#include "effects/EnvelopeCompressor.h"
#include "effects/StudioFixture.h"
#include "effects/TwoStageLimiter.h"
#include "support/WideVectorsAllowed.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace rasmet;
using namespace rasmet::test;

namespace
{
constexpr double rate = 48000.0;

bool sameBits(float a, float b)
{
    // Compares the representation rather than the value: 0.0f and -0.0f count as different, and a
    // NaN equals a NaN of the same bits.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Loud enough that both of the limiter's stages and a heavy compressor act, with quiet stretches.
Stereo dynamicInput(size_t n)
{
    auto x = noise(n, 1.4f, 5);
    for (size_t i = 0; i < n; ++i)
    {
        // Steps of 4800 samples, 0.1 s at 48 kHz: samples 0 to 4799 are quiet, 4800 to 14399 loud,
        // 14400 to 19199 quiet again, which exercises release as well as attack.
        const float swell = (i / 4800) % 3 == 0 ? 0.05f : 1.0f;
        x.left[i] *= swell;
        x.right[i] *= swell * 0.7f;
    }
    return x;
}

struct CompressorCase
{
    float thresholdDb, ratio, attackMs, releaseMs;
};
} // namespace

// The project's compressor and limiter take the framework's coefficients and law, so with the
// library's power they give the framework's samples exactly, through settings changes mid-stream.
TEST(CompressorLaw, ExactFormMatchesTheFrameworkBitForBit)
{
    const CompressorCase cases[] = {
        {-24.0f, 6.0f, 12.0f, 140.0f}, {-48.0f, 12.0f, 0.1f, 10.0f}, {0.0f, 1.0f, 100.0f, 1000.0f},
        {-10.0f, 4.0f, 0.0f, 0.0f},    {-30.0f, 2.5f, 3.0f, 60.0f},
    };
    const auto in = dynamicInput(24000);
    for (const auto& c : cases)
    {
        juce::dsp::Compressor<float> framework;
        framework.prepare({rate, 512, 2});
        EnvelopeCompressor ours;
        ours.prepare(rate);
        framework.setThreshold(c.thresholdDb);
        framework.setRatio(c.ratio);
        framework.setAttack(c.attackMs);
        framework.setRelease(c.releaseMs);
        ours.setThreshold(c.thresholdDb);
        ours.setRatio(c.ratio);
        ours.setAttack(c.attackMs);
        ours.setRelease(c.releaseMs);
        int mismatches = 0;
        for (size_t i = 0; i < in.size(); ++i)
        {
            // Sample 12000 lies in a loud stretch, so the new threshold meets a running envelope,
            // not a quiet one.
            if (i == in.size() / 2)
            {
                framework.setThreshold(c.thresholdDb - 6.0f);
                ours.setThreshold(c.thresholdDb - 6.0f);
            }
            // One call per sample and channel on either side: the call advances that channel's
            // envelope, so an extra one would shift the rest of the comparison.
            mismatches +=
                !sameBits(framework.processSample(0, in.left[i]), ours.processSample(0, in.left[i]));
            mismatches +=
                !sameBits(framework.processSample(1, in.right[i]), ours.processSample(1, in.right[i]));
        }
        EXPECT_EQ(mismatches, 0) << "threshold " << c.thresholdDb << " ratio " << c.ratio;
    }

    for (const float ceiling : {-0.7f, -6.0f, -12.0f})
    {
        juce::dsp::Limiter<float> framework;
        framework.prepare({rate, 512, 2});
        TwoStageLimiter ours;
        ours.prepare(rate);
        framework.setThreshold(ceiling);
        framework.setRelease(90.0f);
        ours.setThreshold(ceiling);
        ours.setRelease(90.0f);
        // Comes after the settings because the framework's reset also ends the make-up glide that
        // setting the threshold began, so rendering starts at the final gain.
        framework.reset();
        ours.reset();
        auto theirs = in;
        auto mine = in;
        int mismatches = 0;
        // Blocks of 300 stay under the 512 prepared above and divide 24000 evenly; 9000 is a
        // multiple of 300, so the ceiling change below is certain to be reached.
        for (size_t start = 0; start < in.size(); start += 300)
        {
            if (start == 9000) // a new ceiling glides the make-up gain over 1 ms
            {
                framework.setThreshold(ceiling - 2.0f);
                ours.setThreshold(ceiling - 2.0f);
            }
            const int n = static_cast<int>(std::min<size_t>(300, in.size() - start));
            float* channels[2] = {theirs.left.data() + start, theirs.right.data() + start};
            juce::dsp::AudioBlock<float> block(channels, 2, static_cast<size_t>(n));
            framework.process(juce::dsp::ProcessContextReplacing<float>(block));
            ours.process(mine.left.data() + start, mine.right.data() + start, n, true);
        }
        for (size_t i = 0; i < in.size(); ++i)
            mismatches += !sameBits(theirs.left[i], mine.left[i]) + !sameBits(theirs.right[i], mine.right[i]);
        EXPECT_EQ(mismatches, 0) << "ceiling " << ceiling;
    }
}

// The powers by the fast exponential and logarithm: every sample of full renders within -100 dBFS of
// the library's power, with heavy parallel compression and the limiter pushed by a low ceiling.
TEST(CompressorLaw, FastPowersStayWithinMinus100DbOfTheLibraryPower)
{
    const auto in = dynamicInput(48000);
    for (const float ceiling : {-0.7f, -12.0f})
    {
        auto s = onlySection(StudioSection::comp);
        setSwitch(s, StudioSection::output, true);
        value(s, StudioRow::compThreshold) = -40.0f;
        value(s, StudioRow::compRatio) = 12.0f;
        value(s, StudioRow::compMakeup) = 12.0f;
        value(s, StudioRow::ceiling) = ceiling;
        Stereo outputs[2];
        // Pass 0 renders with the fast powers and pass 1 with the library's; a new chain per pass
        // keeps state from leaking over.
        for (int reference = 0; reference < 2; ++reference)
        {
            StudioEffects fx;
            fx.prepare(rate, 512, s);
            fx.setReferenceArithmetic(reference == 1);
            auto moved = s;
            value(moved, StudioRow::compThreshold) = -20.0f; // applied at once, mid-render
            outputs[reference] = run(fx, in, 512);
            // The same chain goes on without being prepared again, so the second half starts from
            // the state the first one left.
            fx.applySettings(moved);
            const auto tail = run(fx, in, 512);
            outputs[reference].left.insert(outputs[reference].left.end(), tail.left.begin(), tail.left.end());
            outputs[reference].right.insert(outputs[reference].right.end(), tail.right.begin(),
                                            tail.right.end());
        }
        EXPECT_LT(maxDifference(outputs[0].left, outputs[1].left), 1.0e-5f) << ceiling;
        EXPECT_LT(maxDifference(outputs[0].right, outputs[1].right), 1.0e-5f) << ceiling;
        EXPECT_GT(maxDifference(outputs[0].left, in.left), 0.1f) << ceiling; // compression is heard
    }
}

// The fast powers on 256-bit vectors give the baseline's bits, for envelopes below, at and above the
// threshold and for runs that end between two vectors.
TEST(CompressorLaw, WideFastPowersMatchTheBaselineBitForBit)
{
    std::vector<float> envelopes;
    for (int i = 0; i < 1999; ++i)
        envelopes.push_back(1.0e-6f * std::pow(1.01f, static_cast<float>(i))); // up to about 4
    // Zero has no finite logarithm, 1.0e-38f is subnormal, and 1.0f sits exactly on the 0 dB
    // threshold. The five extras bring the count to 2004, which is 250 vectors of eight floats and
    // four left over.
    envelopes.insert(envelopes.end(), {0.0f, 1.0f, 0.5f, 0.1f, 1.0e-38f});
    for (const float thresholdDb : {-40.0f, -6.0f, 0.0f})
        for (const float ratio : {1.5f, 4.0f, 1000.0f})
        {
            EnvelopeCompressor c;
            c.prepare(rate);
            c.setThreshold(thresholdDb);
            c.setRatio(ratio);
            std::vector<float> gains[2];
            for (int wide = 0; wide < 2; ++wide)
            {
                const test::WideVectorsAllowed build(wide == 1);
                // No gain is negative, so a lane that just one build fails to write stands out
                // against the other's result.
                gains[wide].assign(envelopes.size(), -1.0f);
                c.gainsOf(envelopes.data(), gains[wide].data(), static_cast<int>(envelopes.size()), false);
            }
            int mismatches = 0;
            for (size_t i = 0; i < envelopes.size(); ++i)
                mismatches += !sameBits(gains[0][i], gains[1][i]);
            EXPECT_EQ(mismatches, 0) << thresholdDb << " dB, ratio " << ratio;
        }
}
