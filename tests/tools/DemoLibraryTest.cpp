/*
 * Renders single notes from SoundRecipe values and checks the samples by measurement: pitch in
 * cents against midiToHz, peak level, and energy at chosen partials. The later tests go through
 * writeDemoLibrary, which reports through a returned string, empty on success, and compare the
 * files on disk by bytes, by count and by layout. Fixed seeds keep the measured values repeatable.
 * The layout test reads a fixture tree shared through sharedFixtureRoot, while the seed test
 * writes and deletes trees of its own.
 */
#include "DemoLibrary.h"
#include "DemoSounds.h"
#include "StringModel.h"

#include "samples/FixtureRoot.h"
#include "support/PitchEstimate.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rasmet;
using namespace rasmet::demo;
using rasmet::test::centsBetween;
using rasmet::test::estimateHz;

namespace
{

// The result is not normalised, so two values compare only when rate and window length agree; the
// brightness test divides values taken from one buffer. x is read as a single channel and must
// hold at least half a second, 22050 samples at 44100 Hz.
double bandEnergy(const std::vector<float>& x, double rate, double hz)
{
    // Goertzel over the first half second.
    const double w = 2.0 * juce::MathConstants<double>::pi * hz / rate;
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < size_t(0.5 * rate); ++i)
    {
        const double s = double(x[i]) + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // Squared magnitude from the last two filter states; phase is not needed.
    return s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
}

} // namespace

TEST(DemoLibrary, NotesSoundAtTheirPitchOffByTheirRatio)
{
    struct Case
    {
        Character character;
        double pitch, ratio;
    };
    const Case cases[] = {
        {Character::humbucker, 45.0, 1.0},     {Character::archtopPickup, 60.0, 1.0},
        {Character::sStyle, 57.0, 1.037963}, // sounds flat: 220 / 1.037963 Hz
        {Character::tStyleBridge, 64.0, 0.98}, {Character::lead, 69.25, 1.0},
    };
    for (const auto& c : cases)
    {
        SoundRecipe recipe;
        recipe.character = c.character;
        recipe.pitch = c.pitch;
        recipe.pitchRatio = c.ratio;
        recipe.seconds = 1.0;
        const auto sound = renderSound(recipe, 44100.0, 7);
        // A ratio above 1 lowers the note and one below 1 raises it: 1.037963 is about 64.5 cents
        // flat, and 329.63 / 0.98 is about 336.4 Hz, 35 cents sharp. Both shifts are far wider
        // than the 5 cent tolerance, so a render that ignored the ratio would fail.
        const double expected = midiToHz(c.pitch) / c.ratio;
        EXPECT_NEAR(centsBetween(estimateHz(sound.main, sound.channels, 44100.0, 0.2, 0.2), expected), 0.0,
                    5.0)
            << c.pitch;
    }
}

TEST(DemoLibrary, SlidesAndHammerOnsMoveInPitch)
{
    for (auto kind : {SoundKind::slide, SoundKind::legato})
        for (int interval : {-2, 1})
        {
            SoundRecipe recipe;
            recipe.character = Character::lead;
            recipe.kind = kind;
            recipe.pitch = 57.0;
            recipe.interval = interval;
            recipe.seconds = 1.0;
            const auto sound = renderSound(recipe, 48000.0, 3);
            // The move starts at pitch - interval: -2 starts at note 59 and falls to 57, 1 starts
            // at 56 and rises. This early reading has to catch the starting note before the move.
            EXPECT_NEAR(
                centsBetween(estimateHz(sound.main, 1, 48000.0, 0.02, 0.1), midiToHz(57.0 - interval)), 0.0,
                15.0);
            // By half a second the sound must have settled on the target note, whichever way it
            // came.
            EXPECT_NEAR(centsBetween(estimateHz(sound.main, 1, 48000.0, 0.5, 0.2), midiToHz(57.0)), 0.0,
                        15.0);
        }
}

TEST(DemoLibrary, HarderLayersAreLouderAndBrighterAndTakesDiffer)
{
    auto render = [](int layer, std::uint64_t seed)
    {
        SoundRecipe recipe;
        recipe.character = Character::humbucker;
        recipe.pitch = 52.0;
        recipe.layer = layer;
        recipe.seconds = 1.0;
        return renderSound(recipe, 44100.0, seed).main;
    };
    auto peak = [](const std::vector<float>& x)
    {
        float p = 0.0f;
        for (auto v : x)
            p = std::max(p, std::abs(v));
        return p;
    };
    const double f0 = midiToHz(52.0);
    double previousBrightness = 0.0;
    float previousPeak = 0.0f;
    for (int layer = 0; layer < 4; ++layer)
    {
        const auto x = render(layer, 11);
        // Upper partials against the fundamental: a string, not a sine, and brighter when harder.
        double upper = 0.0;
        for (int h = 4; h <= 12; ++h)
            upper += bandEnergy(x, 44100.0, f0 * h);
        // Dividing by the fundamental cancels the overall level, so a layer that is merely louder
        // does not count as brighter.
        const double brightness = upper / bandEnergy(x, 44100.0, f0);
        EXPECT_GT(brightness, 0.001) << layer;
        EXPECT_GT(brightness, previousBrightness) << layer;
        EXPECT_GT(peak(x), previousPeak) << layer;
        previousBrightness = brightness;
        previousPeak = peak(x);
    }
    EXPECT_NE(render(2, 11), render(2, 12));
}

TEST(DemoLibrary, TheSameSeedWritesTheSameBytes)
{
    auto bytesOf = [](std::uint64_t seed)
    {
        // createTempFile only picks an unused name. The name differs between calls, but just the
        // leaf names of the files below it go into the block, so it does not disturb the
        // comparison.
        const auto root = juce::File::createTempFile("corvel-seed");
        DemoLibraryOptions options;
        options.root = root;
        options.models = {"sg-lead"};
        options.noteSeconds = 0.01;
        options.seed = seed;
        EXPECT_EQ(writeDemoLibrary(options), "");
        juce::MemoryBlock all;
        for (const auto& entry : juce::RangedDirectoryIterator(root, true, "*"))
        {
            juce::MemoryBlock one;
            entry.getFile().loadFileAsData(one);
            all.append(entry.getFile().getFileName().toRawUTF8(),
                       size_t(entry.getFile().getFileName().length()));
            all.append(one.getData(), one.getSize());
        }
        root.deleteRecursively();
        return all;
    };
    const auto first = bytesOf(5);
    // 103 files with a 44-byte WAV header each make 4532 bytes. Without this floor, two empty
    // results would compare equal and pass.
    EXPECT_GT(first.getSize(), 103u * 44u);
    EXPECT_TRUE(first == bytesOf(5));
    EXPECT_FALSE(first == bytesOf(6));
}

TEST(DemoLibrary, WritesEveryModelInItsLayout)
{
    const auto& root = test::sharedFixtureRoot();
    const std::pair<const char*, int> counts[] = {{"shinyguitar/Samples/corvel", 423},
                                                  {"shinyguitar/Samples/rasmet", 423},
                                                  {"emilyguitar", 323},
                                                  {"nyanshell-strat/samples", 396},
                                                  {"tstyle-gpl/bridge/notes", 180},
                                                  {"tstyle-gpl/neck/notes", 180},
                                                  {"sg-lead", 103}};
    // A default-constructed iterator marks the end, so the distance is the number of WAV files at
    // any depth; the pattern leaves out the map.json files checked below.
    for (const auto& [folder, count] : counts)
        EXPECT_EQ(std::distance(juce::RangedDirectoryIterator(root / folder, true, "*.wav"),
                                juce::RangedDirectoryIterator()),
                  count)
            << folder;
    EXPECT_TRUE((root / "tstyle-gpl/bridge/map.json").existsAsFile());
    EXPECT_TRUE((root / "sg-lead/map.json").existsAsFile());

    DemoLibraryOptions options;
    options.root = juce::File::createTempFile("corvel-bad");
    options.models = {"telecaster"};
    EXPECT_TRUE(writeDemoLibrary(options).startsWith("Unknown model"));
}
