#include "engine/GuitarEngine.h"
#include "harmony/ChordLibrary.h"
#include "samples/FixtureRoot.h"
#include "samples/ManifestSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace rasmet;

namespace
{
constexpr int renderFrames = 3 * 48000;

// The demo archtop (stereo pickup and microphone recordings, release noises, gestures) with notes
// long enough for voices to settle, fade and end inside the render.
const SampleSet& demoArchtop()
{
    static const test::FixtureRoot root({"shinyguitar"}, 0.6);
    static const std::unique_ptr<SampleSet> set = []
    {
        const auto& row = builtInGuitars[BuiltInGuitar::archtop];
        auto result =
            buildManifestSet(row, root.root.getChildFile(row.recordingsFolder), [] { return false; });
        return std::move(result.set);
    }();
    return *set;
}

struct Scenario
{
    const char* name;
    float microphoneFrom; // the blend ramps to microphoneTo after the first second
    float microphoneTo;
    float palm;
    int modWheel; // controller 1
    int pressure; // channel pressure
    bool frameByFrame;
    std::uint64_t expectedHash; // of the render on x86-64 with glibc's libm
};

// FNV-1a over the bit patterns of both channels.
std::uint64_t hashOf(const std::vector<float>& left, const std::vector<float>& right)
{
    std::uint64_t h = 1469598103934665603ull;
    for (const auto* channel : {&left, &right})
        for (float x : *channel)
        {
            std::uint32_t bits;
            std::memcpy(&bits, &x, sizeof bits);
            for (int b = 0; b < 4; ++b)
            {
                h ^= (bits >> (8 * b)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    return h;
}

// Strums, a fret note that chokes with release noise, gestures and a chord change, with the given
// controllers: every voice kind starts, settles, fades and ends.
std::pair<std::vector<float>, std::vector<float>> render(const Scenario& s)
{
    ChordLibrary chords;
    GuitarEngine engine{chords};
    PerformanceSettings settings;
    settings.microphone = s.microphoneFrom;
    settings.palm = s.palm;
    settings.gestureLevel = 0.8f;
    settings.releaseNoise = 0.6f;
    engine.applySettings(settings);
    engine.prepare(48000.0);
    engine.setSampleSet(&demoArchtop());
    engine.handleMidi(juce::MidiMessage::controllerEvent(1, 1, s.modWheel));
    engine.handleMidi(juce::MidiMessage::channelPressureChange(1, s.pressure));

    std::vector<float> left(renderFrames), right(renderFrames);
    constexpr int block = 480;
    for (int start = 0; start < renderFrames; start += block)
    {
        if (start == 0)
            engine.strumChord(+1, false, -1, 1, 0);
        if (start == 9600)
        {
            engine.triggerGesture(0, 0.8f, 1);
            engine.playFretNote(4, 2, 0.9f);
        }
        if (start == 48000)
        {
            settings.microphone = s.microphoneTo;
            engine.applySettings(settings);
            engine.strumChord(-1, true, -1, 2, 0);
        }
        if (start == 72000)
        {
            engine.triggerGesture(1, 0.5f, 1);
            engine.handleMidi(juce::MidiMessage::pitchWheel(1, 10000));
        }
        if (start == 100800)
            engine.allNotesOff();
        if (start == 105600)
            engine.strumChord(+1, true, -1, 3, 0);
        if (s.frameByFrame)
            for (int i = start; i < start + block; ++i)
                engine.renderFrame(&left[static_cast<size_t>(i)], &right[static_cast<size_t>(i)]);
        else
            engine.renderFrames(left.data() + start, right.data() + start, block);
    }
    return {left, right};
}
} // namespace

// Full renders of the demo archtop against hashes of the renders this engine has always produced:
// the voice loops may be restructured, but their arithmetic, and so every sample, stays the same.
// CORVEL_PRINT_REFERENCE=1 prints the hashes to adopt when the sound changes on purpose.
TEST(VoiceRenderReference, FullRendersMatchTheReferenceBitForBit)
{
    const Scenario scenarios[] = {
        {"pickup only", 0.0f, 0.0f, 0.0f, 0, 0, false, 0xa040ab4fccab4a97ull},
        {"microphone only", 1.0f, 1.0f, 0.0f, 0, 0, false, 0x35a7e4c10a02ea53ull},
        {"blend ramps 0 to 100", 0.0f, 1.0f, 0.0f, 0, 0, false, 0x46020ee0b53c7727ull},
        {"blend ramps 100 to 40", 1.0f, 0.4f, 0.0f, 0, 0, false, 0x7dfcad6cd46bfb93ull},
        {"palm, mod wheel and pressure", 0.3f, 0.3f, 0.4f, 90, 70, false, 0xf2f9f6402a30bca3ull},
        {"frame by frame", 0.0f, 0.6f, 0.2f, 40, 0, true, 0xaf32f7078d10d3b3ull},
    };
    const bool print = std::getenv("CORVEL_PRINT_REFERENCE") != nullptr;
    for (const auto& s : scenarios)
    {
        const auto [left, right] = render(s);
        float peak = 0.0f;
        for (float x : left)
            peak = std::max(peak, std::abs(x));
        EXPECT_GT(peak, 0.01f) << s.name;
        const auto hash = hashOf(left, right);
        if (print)
            std::printf("%s: 0x%016llxull\n", s.name, static_cast<unsigned long long>(hash));
#if defined(__x86_64__) && defined(__GLIBC__)
        EXPECT_EQ(hash, s.expectedHash) << s.name;
#endif
    }
}
