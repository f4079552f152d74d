#include "effects/DistortionPedal.h"
#include "effects/PedalAmpSignals.h"
#include "support/SampleHash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace rasmet;

namespace
{
constexpr double rate = 48000.0;
constexpr int renderLength = 12000;
constexpr int changeAt = 3072; // a block start at both block sizes

// Plucks every 50 ms at rising strength, decaying harmonics plus a little noise, different on each
// channel: the clippers see everything from near silence to hard drive.
juce::AudioBuffer<float> plucks()
{
    juce::AudioBuffer<float> buffer(2, renderLength);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < renderLength; ++i)
        {
            const int pluck = i / 2400;
            const double t = (i % 2400) / rate;
            const double f = 110.0 * (1 + pluck) * (ch == 0 ? 1.0 : 1.5);
            const double v =
                (0.05 + 0.15 * pluck) * std::exp(-30.0 * t) *
                (std::sin(6.283185307179586 * f * t) + 0.4 * std::sin(6.283185307179586 * 3 * f * t));
            buffer.setSample(ch, i, static_cast<float>(v) + noise(random));
        }
    return buffer;
}

std::uint64_t hashOf(const juce::AudioBuffer<float>& buffer)
{
    test::SampleHash hash;
    for (int ch = 0; ch < 2; ++ch)
        hash.add(buffer.getReadPointer(ch), static_cast<size_t>(buffer.getNumSamples()));
    return hash.value;
}

struct Scenario
{
    const char* name;
    int model;
    float drive, tone;
    int changeModelTo;          // at changeAt, with a drive and level change; -1 for none
    std::uint64_t expectedHash; // on x86-64 with glibc's libm
};

juce::AudioBuffer<float> render(const Scenario& s, int block)
{
    PedalSettings p;
    p.enabled = true;
    p.model = s.model;
    p.drive = s.drive;
    p.tone = s.tone;
    DistortionPedal pedal;
    pedal.prepare(rate, block, p);
    auto buffer = plucks();
    for (int start = 0; start < renderLength; start += block)
    {
        if (s.changeModelTo >= 0 && start == changeAt)
        {
            p.model = s.changeModelTo;
            p.drive = 100.0f - s.drive;
            p.level = 3.0f;
            pedal.applySettings(p);
        }
        pedal.process(buffer, start, std::min(block, renderLength - start));
    }
    return buffer;
}
} // namespace

// Every model's output against hashes of the output this pedal has always produced, at the
// benchmark's setting and a second one, with a crossfade and ramps, at a small and a large block,
// on wide vectors where the processor has them and on the baseline.
// CORVEL_PRINT_REFERENCE=1 prints the hashes to adopt when the sound changes on purpose.
TEST(PedalReference, RendersMatchTheReferenceBitForBit)
{
    const Scenario scenarios[] = {
        {"808 at 70/50", 0, 70.0f, 50.0f, -1, 0xf1c12e72f491e68cull},
        {"808 at 15/90", 0, 15.0f, 90.0f, -1, 0xb4f7d698540b9a36ull},
        {"DS at 70/50", 1, 70.0f, 50.0f, -1, 0xd6dbc5dd22f96cb4ull},
        {"DS at 15/90", 1, 15.0f, 90.0f, -1, 0xfa8f0339cb11ed85ull},
        {"Rodent at 70/50", 2, 70.0f, 50.0f, -1, 0xc58365ca33c8bfcbull},
        {"Rodent at 15/90", 2, 15.0f, 90.0f, -1, 0xbea1cc7ac0a1ec3dull},
        {"Pi at 70/50", 3, 70.0f, 50.0f, -1, 0xc0cb883ba90fd632ull},
        {"Pi at 15/90", 3, 15.0f, 90.0f, -1, 0xa6a27c6595208e3bull},
        {"808 fading to Pi", 0, 30.0f, 20.0f, 3, 0xd7105efb51b759bbull},
        {"Rodent fading to DS", 2, 85.0f, 60.0f, 1, 0x928ee43291f13623ull},
    };
    const bool print = std::getenv("CORVEL_PRINT_REFERENCE") != nullptr;
    for (const auto& s : scenarios)
        for (int block : {64, 512})
            for (bool wide : {true, false})
            {
                SCOPED_TRACE(testing::Message() << s.name << ", block " << block << ", wide " << wide);
                const test::WideVectorsAllowed build(wide);
                const auto out = render(s, block);
                EXPECT_GT(out.getMagnitude(0, 0, renderLength), 0.05f);
                const auto hash = hashOf(out);
                if (print)
                    std::printf("%s, block %d: 0x%016llxull\n", s.name, block,
                                static_cast<unsigned long long>(hash));
#if defined(__x86_64__) && defined(__GLIBC__)
                EXPECT_EQ(hash, s.expectedHash);
#endif
            }
}
