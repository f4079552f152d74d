#include "effects/DistortionPedal.h"
#include "effects/GuitarAmp.h"
#include "effects/StudioEffects.h"
#include "effects/StudioFixture.h"
#include "support/SampleHash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace rasmet;
using test::value;

namespace
{
constexpr double rate = 48000.0;
constexpr size_t renderLength = 36000; // sound until 0.4 s, then silence
constexpr size_t soundLength = 19200;
constexpr size_t changeAt = 9600; // settings change mid-sound, so that ramps take part

std::uint64_t hashOf(const test::Stereo& x)
{
    return test::stereoHash(x.left, x.right);
}

// Two partials, a pluck-like decay and a little noise, different on each side, then silence.
test::Stereo referenceInput()
{
    auto x = test::noise(renderLength, 0.02f, 11);
    for (size_t i = 0; i < renderLength; ++i)
    {
        if (i >= soundLength)
        {
            x.left[i] = x.right[i] = 0.0f;
            continue;
        }
        const double t = static_cast<double>(i) / rate;
        const double envelope = std::exp(-3.0 * std::fmod(t, 0.2));
        x.left[i] += static_cast<float>(envelope * (0.4 * std::sin(6.283185307179586 * 196.0 * t) +
                                                    0.15 * std::sin(6.283185307179586 * 1234.0 * t)));
        x.right[i] += static_cast<float>(envelope * (0.35 * std::sin(6.283185307179586 * 247.0 * t + 0.3) +
                                                     0.1 * std::sin(6.283185307179586 * 2980.0 * t)));
    }
    return x;
}

// Runs blocks of `block` samples; before the block that holds `changeAt`, `change` runs.
test::Stereo render(int block, const std::function<void(juce::AudioBuffer<float>&, int, int)>& process,
                    const std::function<void()>& change)
{
    const auto in = referenceInput();
    test::Stereo out = in;
    juce::AudioBuffer<float> buffer(2, block);
    juce::ScopedNoDenormals noDenormals;
    for (size_t start = 0; start < renderLength; start += static_cast<size_t>(block))
    {
        if (start <= changeAt && changeAt < start + static_cast<size_t>(block))
            change();
        const int n = static_cast<int>(std::min(renderLength - start, static_cast<size_t>(block)));
        for (int i = 0; i < n; ++i)
        {
            buffer.setSample(0, i, in.left[start + static_cast<size_t>(i)]);
            buffer.setSample(1, i, in.right[start + static_cast<size_t>(i)]);
        }
        process(buffer, 0, n);
        for (int i = 0; i < n; ++i)
        {
            out.left[start + static_cast<size_t>(i)] = buffer.getSample(0, i);
            out.right[start + static_cast<size_t>(i)] = buffer.getSample(1, i);
        }
    }
    return out;
}

AmpSettings ampAt(int type, float gain, float cabinet)
{
    AmpSettings s;
    s.type = type;
    s.gain = gain;
    s.cabinet = cabinet;
    return s;
}

// `bypass` false: "Direct / DI" runs the amplifier under a blend of 0, as it always did, instead of
// skipping it; leaving Direct then finds the amplifier's state as it would have been.
test::Stereo renderAmp(int block, const AmpSettings& from, const AmpSettings& to, bool bypass = true)
{
    GuitarAmp amp;
    amp.prepare(rate, block, from);
    amp.setBypassEnabled(bypass);
    return render(
        block, [&](juce::AudioBuffer<float>& b, int s, int n) { amp.process(b, s, n); },
        [&] { amp.applySettings(to); });
}

// Sections switched off before the change and on again at it: they sleep in between and wake
// cleared, but for the input history of the Mod and Delay lines.
test::Stereo renderStudioSleeping(int block, const StudioEffectSettings& on, const StudioEffectSettings& off)
{
    StudioEffects fx;
    fx.prepare(rate, block, on);
    fx.setReferenceArithmetic(true);
    int done = 0;
    return render(
        block,
        [&](juce::AudioBuffer<float>& b, int s, int n)
        {
            if (done <= static_cast<int>(changeAt) / 4 && static_cast<int>(changeAt) / 4 < done + n)
                fx.applySettings(off);
            fx.process(b, s, n);
            done += n;
        },
        [&] { fx.applySettings(on); });
}

test::Stereo renderStudio(int block, const StudioEffectSettings& from, const StudioEffectSettings& to)
{
    StudioEffects fx;
    fx.prepare(rate, block, from);
    fx.setReferenceArithmetic(true);
    return render(
        block, [&](juce::AudioBuffer<float>& b, int s, int n) { fx.process(b, s, n); },
        [&] { fx.applySettings(to); });
}

// The sections of the default sound audible and pushed: tone shelves, heavy compression, a hall with
// pre-delay, a narrowed and balanced output into a low limiter ceiling.
StudioEffectSettings pushedSections()
{
    StudioEffectSettings s;
    value(s, StudioRow::body) = 6.0f;
    value(s, StudioRow::air) = -4.0f;
    value(s, StudioRow::tone) = 40.0f;
    value(s, StudioRow::lowCut) = 120.0f;
    value(s, StudioRow::compress) = 100.0f;
    value(s, StudioRow::compThreshold) = -30.0f;
    value(s, StudioRow::compRatio) = 8.0f;
    value(s, StudioRow::compMakeup) = 6.0f;
    value(s, StudioRow::reverb) = 60.0f;
    value(s, StudioRow::preDelay) = 20.0f;
    value(s, StudioRow::reverbWidth) = 60.0f;
    value(s, StudioRow::width) = 150.0f;
    value(s, StudioRow::pan) = 30.0f;
    value(s, StudioRow::ceiling) = -9.0f;
    s.reverbType = 1;
    return s;
}

// The same with every row that ramps on its way somewhere else, and a new space.
StudioEffectSettings pushedSectionsChanged()
{
    auto s = pushedSections();
    value(s, StudioRow::body) = -3.0f;
    value(s, StudioRow::tone) = 80.0f;
    value(s, StudioRow::compMakeup) = 2.0f;
    value(s, StudioRow::room) = 90.0f;
    value(s, StudioRow::reverbDecay) = 4.0f;
    value(s, StudioRow::damping) = 70.0f;
    value(s, StudioRow::preDelay) = 0.0f;
    value(s, StudioRow::fxMix) = 70.0f;
    value(s, StudioRow::output) = 3.0f;
    test::setSwitch(s, StudioSection::output, false); // the limiter crossfades out
    s.reverbType = 2;
    return s;
}

struct Reference
{
    const char* name;
    std::function<test::Stereo(int block)> render;
    std::uint64_t at64;
    std::uint64_t at512;
};
} // namespace

// The amplifier, the studio chain's own sections and the whole chain at its default sound against
// hashes of the output they have always produced: the code may be restructured, but its arithmetic,
// and so every sample, stays the same. Where a fast form replaces a library function, its reference
// arithmetic is what is held here, and the fast form has a test of its own against it.
// CORVEL_PRINT_REFERENCE=1 prints the hashes to adopt when the sound changes on purpose.
TEST(ChainReference, RendersMatchTheReferenceBitForBit)
{
    StudioEffectSettings room = pushedSections();
    room.reverbType = 0;
    value(room, StudioRow::reverb) = 100.0f;
    value(room, StudioRow::compress) = 0.0f;
    StudioEffectSettings roomChanged = room;
    value(roomChanged, StudioRow::reverb) = 20.0f;
    test::setSwitch(roomChanged, StudioSection::tone, false);
    test::setSwitch(roomChanged, StudioSection::comp, false);

    AmpSettings lead = ampAt(3, 24.0f, 75.0f);
    lead.bass = 6.0f;
    lead.treble = -4.0f;
    AmpSettings leadLouder = lead;
    leadLouder.gain = 36.0f;
    leadLouder.cabinet = 20.0f;
    leadLouder.mid = 5.0f;

    const Reference references[] = {
        {"amp direct", [](int b) { return renderAmp(b, ampAt(0, 24.0f, 75.0f), ampAt(0, 24.0f, 75.0f)); },
         0x858f10584c02c721ull, 0x858f10584c02c721ull},
        {"amp default", [](int b) { return renderAmp(b, AmpSettings{}, AmpSettings{}); },
         0xc8305097bf04e390ull, 0x62b828db345121a2ull},
        {"amp clean", [](int b) { return renderAmp(b, ampAt(1, 24.0f, 75.0f), ampAt(1, 24.0f, 75.0f)); },
         0x802c5494ae1ef1dcull, 0x7fe1496259142f3bull},
        {"amp crunch", [](int b) { return renderAmp(b, ampAt(2, 24.0f, 75.0f), ampAt(2, 24.0f, 75.0f)); },
         0x0493e113542814f2ull, 0xc3347c199ec6e153ull},
        {"amp lead, gains ramp", [&](int b) { return renderAmp(b, lead, leadLouder); }, 0x3aea42d2f82de60eull,
         0x36b81df250cac2b1ull},
        {"amp clean to lead",
         [](int b) { return renderAmp(b, ampAt(1, 24.0f, 75.0f), ampAt(3, 12.0f, 0.0f)); },
         0xf24e3f2fd755489cull, 0x005a1aa3f9e7e972ull},
        {"amp direct to crunch, run all along",
         [](int b) { return renderAmp(b, ampAt(0, 6.0f, 100.0f), ampAt(2, 6.0f, 100.0f), false); },
         0x9fee48420a8fc2b7ull, 0xd1529ffff7a819d7ull},
        {"amp direct to crunch, waking cleared",
         [](int b) { return renderAmp(b, ampAt(0, 6.0f, 100.0f), ampAt(2, 6.0f, 100.0f)); },
         0x1c596c186632e9a7ull, 0x1453d68ade37a429ull},
        {"studio default",
         [](int b) { return renderStudio(b, StudioEffectSettings{}, StudioEffectSettings{}); },
         0x627e7242ff37f1c6ull, 0x627e7242ff37f1c6ull},
        {"studio sections pushed, then moved",
         [](int b) { return renderStudio(b, pushedSections(), pushedSectionsChanged()); },
         0xf8beab3f78ffba46ull, 0xe370f3b9c49d6685ull},
        {"studio room reverb, sections switched off",
         [&](int b) { return renderStudio(b, room, roomChanged); }, 0xac5646c85b77649full,
         0xc7342d34357400dcull},
        {"studio sections switched off and on again",
         [](int b)
         {
             auto off = pushedSections();
             off.switches.fill(false);
             return renderStudioSleeping(b, pushedSections(), off);
         },
         0x90252abdbbdfd6c6ull, 0x114dc408af869d10ull},
        {"whole chain default sound",
         [](int b)
         {
             DistortionPedal pedal;
             GuitarAmp amp;
             StudioEffects studio;
             pedal.prepare(rate, b, PedalSettings{});
             amp.prepare(rate, b, AmpSettings{});
             studio.prepare(rate, b, StudioEffectSettings{});
             studio.setReferenceArithmetic(true);
             return render(
                 b,
                 [&](juce::AudioBuffer<float>& buffer, int s, int n)
                 {
                     pedal.process(buffer, s, n);
                     amp.process(buffer, s, n);
                     studio.process(buffer, s, n);
                 },
                 [] {});
         },
         0x66003bfe306058c6ull, 0x2dc7c06a6ab001c9ull},
    };

    const bool print = std::getenv("CORVEL_PRINT_REFERENCE") != nullptr;
    for (const auto& r : references)
        for (const int block : {64, 512})
        {
            const auto out = r.render(block);
            float peak = 0.0f;
            for (float x : out.left)
                peak = std::max(peak, std::abs(x));
            EXPECT_GT(peak, 0.01f) << r.name;
            const auto hash = hashOf(out);
            if (print)
                std::printf("%s at %d: 0x%016llxull\n", r.name, block, static_cast<unsigned long long>(hash));
#if defined(__x86_64__) && defined(__GLIBC__)
            EXPECT_EQ(hash, block == 64 ? r.at64 : r.at512) << r.name << " at " << block;
#endif
        }
}

// With settings that hold still, the studio chain gives the same samples however the host splits
// its blocks: runs that start anywhere in the lines, and wrap anywhere, match those of even blocks.
TEST(ChainReference, StudioOutputDoesNotDependOnTheBlockSize)
{
    StudioEffectSettings room = pushedSections();
    room.reverbType = 0;
    value(room, StudioRow::preDelay) = 7.3f;
    for (const auto& settings : {StudioEffectSettings{}, pushedSections(), room})
    {
        const auto expected = hashOf(renderStudio(64, settings, settings));
        for (const int block : {1, 3, 37, 509})
            EXPECT_EQ(hashOf(renderStudio(block, settings, settings)), expected) << "at " << block;
    }
}
