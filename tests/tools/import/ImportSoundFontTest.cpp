#include "import/Importer.h"
#include "import/SoundFontSource.h"
#include "soundfont/FluidRenderer.h"

#include "ImportFixtures.h"
#include "support/TinySoundFont.h"

#include "samples/ManifestSet.h"
#include "samples/Recording.h"

#include <gtest/gtest.h>

#include <map>

using namespace rasmet;
using namespace rasmet::import;

namespace
{

// Three zones of two velocity layers each, from generated tones: roots 48, 60 and 72.
struct TinyFont
{
    test::TemporaryFolder folder;
    juce::File file = folder.child("tiny.sf2");

    TinyFont()
    {
        test::TinySoundFont font;
        const int roots[] = {48, 60, 72};
        const int lows[] = {0, 55, 67}, highs[] = {54, 66, 127};
        for (int z = 0; z < 3; ++z)
        {
            font.zones.push_back(
                {test::pluckedTone(roots[z], 44100.0, 0.8, 0.15, z), roots[z], lows[z], highs[z], 0, 90});
            font.zones.push_back({test::pluckedTone(roots[z], 44100.0, 0.8, 0.6, z + 3), roots[z], lows[z],
                                  highs[z], 91, 127});
        }
        const auto bytes = font.build();
        file.replaceWithData(bytes.getData(), bytes.getSize());
    }
};

std::vector<float> firstChannel(const juce::File& file, double& rate)
{
    Recording r;
    EXPECT_TRUE(r.loadFromFile(file)) << file.getFullPathName();
    rate = r.sampleRate;
    std::vector<float> x;
    for (int i = 0; i < r.frameCount; ++i)
        x.push_back(r.sampleAt(0, i));
    return x;
}

float peakOf(const std::vector<float>& x)
{
    float p = 0.0f;
    for (auto v : x)
        p = std::max(p, std::abs(v));
    return p;
}

} // namespace

TEST(SoundFontImport, ChoosesItsProgramAndListsThem)
{
    TinyFont font;
    juce::StringArray lines;
    EXPECT_EQ(listPrograms(font.file, lines), "");
    EXPECT_EQ(lines, juce::StringArray{"000:024 Test Guitar"});

    juce::String error;
    if (!soundfont::FluidRenderer::available())
    {
        EXPECT_EQ(SoundFontSource::open(font.file, {}, error), nullptr);
        EXPECT_EQ(error, "SoundFont import is not available in this build.");
        return;
    }
    const auto source = SoundFontSource::open(font.file, {}, error);
    ASSERT_NE(source, nullptr) << error;
    EXPECT_EQ(source->description(), "tiny.sf2 000:024 Test Guitar");
    EXPECT_EQ(SoundFontSource::open(font.file, "0:25", error), nullptr);
    EXPECT_EQ(error, "tiny.sf2: no program 0:25 (see --list-programs)");
    EXPECT_EQ(SoundFontSource::open(font.file, "x", error), nullptr);
    EXPECT_TRUE(error.startsWith("--program takes BANK:PROGRAM"));
}

// Slots are rendered at their note by the synthesiser: a note its zones hold and one they do not
// both sound in tune; the loud layer is louder; takes come from other keys' samples first.
TEST(SoundFontImport, RendersSlotsInTuneWithTheirLayers)
{
    if (!soundfont::FluidRenderer::available())
        GTEST_SKIP() << "this build has no SoundFont import";
    TinyFont font;
    test::TemporaryFolder out;
    ImportOptions options;
    options.source = font.file;
    options.root = out.child("Samples");
    options.models = {"shinyguitar"};
    options.noteSeconds = 0.4;
    options.jobs = 3;
    const auto result = importLibrary(options);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(
        buildManifestSet(builtInGuitars[0], options.root.getChildFile("shinyguitar/Samples"), {}).message,
        "");

    const auto& archtop = result.report.models[0];
    EXPECT_EQ(archtop.ownNote + archtop.shifted, 272);
    EXPECT_GE(archtop.ownNote, 3 * 4); // at least the first take of the roots 48, 60 and 72
    for (const auto& [path, pitch] : std::vector<std::pair<const char*, double>>{
             {"c4_vl2_rr1_2.wav", 60.0}, {"a3_vl2_rr1_2.wav", 57.0}, {"gb5_vl4_rr1_2.wav", 78.0}})
    {
        double rate = 0.0;
        const auto x =
            firstChannel(options.root.getChildFile("shinyguitar/Samples/corvel").getChildFile(path), rate);
        EXPECT_NEAR(test::centsBetween(test::estimateHz(x, 1, rate, 0.03, 0.12), test::midiHz(pitch)), 0.0,
                    3.0)
            << path;
    }
    double rate = 0.0;
    const auto soft =
        peakOf(firstChannel(options.root.getChildFile("shinyguitar/Samples/corvel/c4_vl1_rr1_2.wav"), rate));
    const auto loud =
        peakOf(firstChannel(options.root.getChildFile("shinyguitar/Samples/corvel/c4_vl4_rr1_2.wav"), rate));
    EXPECT_GT(loud, soft * 1.5f);

    // The archtop's loud C4: its own key, then the nearest keys that play the other two samples,
    // then the second sample again from another key, so no take follows itself.
    juce::String error;
    const auto source = SoundFontSource::open(font.file, {}, error);
    ASSERT_NE(source, nullptr) << error;
    const auto layout = demo::makeLayout({"shinyguitar"}, 0.4, 1, demo::LayoutPitches::exact);
    const auto plan = planImport(layout, *source, {"shinyguitar"});
    std::map<int, int> keys;
    for (const auto& file : layout.files)
        if (file.slot.note == 60 && file.slot.layer == 3 && file.sound.kind == demo::SoundKind::note)
            keys[file.slot.take] = plan.files[size_t(file.index)].pick.key;
    EXPECT_EQ(keys, (std::map<int, int>{{0, 60}, {1, 54}, {2, 67}, {3, 53}}));
    EXPECT_TRUE(source->nearest(60, 100, true, 4).empty());

    // Those takes sound as the recordings of their keys, moved to the note: the synthesiser would
    // choose a retuned key's zone by the pitch it sounds at, and play the note's own sample four
    // times over.
    std::vector<std::vector<float>> takes;
    for (int take = 1; take <= 4; ++take)
    {
        const auto path = "c4_vl4_rr" + juce::String(take) + "_2.wav";
        takes.push_back(
            firstChannel(options.root.getChildFile("shinyguitar/Samples/corvel").getChildFile(path), rate));
        EXPECT_NEAR(
            test::centsBetween(test::estimateHz(takes.back(), 1, rate, 0.03, 0.12), test::midiHz(60.0)), 0.0,
            3.0)
            << path;
    }
    for (size_t t = 0; t < takes.size(); ++t)
    {
        const auto& a = takes[t];
        const auto& b = takes[(t + 1) % takes.size()];
        double difference = 0.0, energy = 0.0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        {
            difference += double(a[i] - b[i]) * double(a[i] - b[i]);
            energy += double(a[i]) * double(a[i]);
        }
        EXPECT_GT(difference, 0.05 * energy) << "take " << t + 1 << " sounds as the take after it";
    }
}

// A guitar program holds only the guitar's range (here E2 to E5): the notes outside it, a drop
// tuning's low strings and the top frets, come from the nearest keys that sound, moved there.
TEST(SoundFontImport, NotesOutsideTheProgramsKeysComeFromTheNearestKeysThatSound)
{
    if (!soundfont::FluidRenderer::available())
        GTEST_SKIP() << "this build has no SoundFont import";
    test::TemporaryFolder folder;
    test::TinySoundFont font;
    font.zones.push_back({test::pluckedTone(48, 44100.0, 0.8, 0.5, 1), 48, 40, 58, 0, 127});
    font.zones.push_back({test::pluckedTone(67, 44100.0, 0.8, 0.5, 2), 67, 59, 76, 0, 127});
    const auto file = folder.child("narrow.sf2");
    const auto bytes = font.build();
    ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));

    juce::String error;
    const auto source = SoundFontSource::open(file, {}, error);
    ASSERT_NE(source, nullptr) << error;
    for (const auto& [note, nearestKey] :
         std::vector<std::pair<int, int>>{{37, 40}, {40, 40}, {81, 76}, {90, 76}})
    {
        const auto picks = source->nearest(note, 100, false, 4);
        ASSERT_FALSE(picks.empty()) << note;
        EXPECT_EQ(picks.front().key, nearestKey) << note;
        for (const auto& pick : picks)
            EXPECT_TRUE(pick.key >= 40 && pick.key <= 76)
                << note << ": key " << pick.key << " sounds nothing";
    }

    ImportOptions options;
    options.source = file;
    options.root = folder.child("Samples");
    options.models = {"emilyguitar"};
    options.noteSeconds = 0.4;
    const auto result = importLibrary(options);
    ASSERT_EQ(result.error, "");
    for (const auto& [path, pitch] :
         std::vector<std::pair<const char*, double>>{{"db2_f_rr1.wav", 37.0}, {"c6_f_rr1.wav", 84.0}})
    {
        double rate = 0.0;
        const auto x = firstChannel(options.root.getChildFile("emilyguitar/notes").getChildFile(path), rate);
        EXPECT_NEAR(test::centsBetween(test::estimateHz(x, 1, rate, 0.03, 0.12), test::midiHz(pitch)), 0.0,
                    3.0)
            << path;
    }
}

// Every note starts from the same state: the same note renders the same samples whatever came
// before it, so levels measured once hold for every file.
TEST(SoundFontImport, RendersTheSameNoteTheSameWay)
{
    if (!soundfont::FluidRenderer::available())
        GTEST_SKIP() << "this build has no SoundFont import";
    TinyFont font;
    juce::String error;
    auto renderer = soundfont::FluidRenderer::open(font.file, 0, 24, 44100.0, error);
    ASSERT_NE(renderer, nullptr) << error;
    std::vector<float> first, firstRight, other, otherRight, again, againRight;
    ASSERT_TRUE(renderer->render(60, 100, 60.0, 0.2, 0.3, first, firstRight, error));
    ASSERT_TRUE(renderer->render(60, 100, 60.0, 0.05, 0.1, other, otherRight, error));
    ASSERT_TRUE(renderer->render(60, 100, 60.0, 0.2, 0.3, again, againRight, error));
    EXPECT_EQ(first, again);
    EXPECT_GT(peakOf(first), 0.01f);
}

TEST(SoundFontImport, RefusesABrokenSoundFontAndKeepsTheRoot)
{
    test::TemporaryFolder folder;
    auto bytes = test::TinySoundFont().build();
    bytes.setSize(bytes.getSize() / 2);
    const auto broken = folder.child("broken.sf2");
    broken.replaceWithData(bytes.getData(), bytes.getSize());
    ImportOptions options;
    options.source = broken;
    options.root = folder.child("Samples");
    const auto result = importLibrary(options);
    EXPECT_TRUE(result.error.startsWith("broken.sf2: ")) << result.error;
    EXPECT_FALSE(options.root.exists());
}
