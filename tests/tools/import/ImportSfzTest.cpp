#include "import/Importer.h"
#include "import/SfzSource.h"

#include "ImportFixtures.h"

#include "engine/VelocityCurve.h"
#include "samples/ExternalBank.h"
#include "samples/LeadBank.h"
#include "samples/ManifestSet.h"
#include "samples/Recording.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace rasmet;
using namespace rasmet::import;

namespace
{

constexpr double noteSeconds = 0.3;

// The tiny instrument imported once into a root that every test here reads.
struct ImportedRoot
{
    test::TinySfzInstrument instrument;
    test::TemporaryFolder folder;
    juce::File root = folder.child("Samples");
    ImportResult result;

    ImportedRoot()
    {
        ImportOptions options;
        options.source = instrument.sfz;
        options.root = root;
        options.noteSeconds = noteSeconds;
        options.jobs = 4;
        result = importLibrary(options);
    }
};

const ImportedRoot& imported()
{
    static ImportedRoot shared;
    return shared;
}

struct Loaded
{
    std::vector<float> samples; // first channel
    double rate = 0.0;
    float peak = 0.0f;
};

Loaded load(const juce::String& path)
{
    Recording r;
    Loaded out;
    if (!r.loadFromFile(imported().root.getChildFile(path)))
    {
        ADD_FAILURE() << "cannot load " << path;
        return out;
    }
    out.rate = r.sampleRate;
    for (int i = 0; i < r.frameCount; ++i)
    {
        out.samples.push_back(r.sampleAt(0, i));
        out.peak = std::max(out.peak, std::abs(out.samples.back()));
    }
    return out;
}

demo::LibraryLayout importLayout()
{
    return demo::makeLayout({}, noteSeconds, 1, demo::LayoutPitches::exact);
}

} // namespace

// The written root is an ordinary samples root: every model's loader reads it as it is.
TEST(SfzImport, EveryModelLoadsFromTheImportedRoot)
{
    const auto& r = imported();
    ASSERT_EQ(r.result.error, "");
    for (const auto& guitar : builtInGuitars)
    {
        const auto set = buildManifestSet(guitar, r.root.getChildFile(guitar.recordingsFolder), {});
        EXPECT_EQ(set.message, "") << guitar.label;
        EXPECT_NE(set.set, nullptr) << guitar.label;
    }
    for (const char* pickup : {"tstyle-gpl/bridge", "tstyle-gpl/neck"})
        EXPECT_EQ(buildExternalBank(r.root.getChildFile(pickup)).message, "") << pickup;
    EXPECT_NE(buildLeadBank(r.root.getChildFile("sg-lead")), nullptr);
    // Nothing is left beside the root.
    EXPECT_EQ(r.folder.get().getNumberOfChildFiles(
                  juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
              1);
    EXPECT_EQ(r.folder.get().getNumberOfChildFiles(juce::File::findFilesAndDirectories, ".*"), 0);
    EXPECT_EQ(r.root.getNumberOfChildFiles(juce::File::findFilesAndDirectories, ".*"), 0);
}

// A slot the source lacks is shifted from the nearest recording to its own pitch: 3 cents at most,
// measured in the written file, at both output rates and through a string-by-string ratio.
TEST(SfzImport, ShiftedSlotsSoundAtTheirNote)
{
    const auto layout = importLayout();
    const char* paths[] = {
        "shinyguitar/Samples/corvel/c4_vl1_rr1_2.wav",  // 60 from 62
        "shinyguitar/Samples/corvel/db2_vl4_rr1_2.wav", // 37 from 40
        "emilyguitar/notes/d6_f_rr1.wav",               // 86 from 76
        "emilyguitar/notes/gb3_mp_rr3.wav",             // a neighbour's take
        "tstyle-gpl/bridge/notes/G3_sustain1.wav",      // its own note
        "sg-lead/ord-060.wav",                          // 48 kHz
        "nyanshell-strat/samples/a_mp/A_Bb2_mp_2.wav",  // off by the manifest's ratio
    };
    for (const auto* path : paths)
    {
        const auto file = std::find_if(layout.files.begin(), layout.files.end(),
                                       [&](const demo::LayoutFile& f) { return f.path == path; });
        ASSERT_NE(file, layout.files.end()) << path;
        const auto audio = load(path);
        const double hz = test::estimateHz(audio.samples, 1, audio.rate, 0.03, 0.12);
        EXPECT_NEAR(test::centsBetween(hz, test::midiHz(targetPitch(*file))), 0.0, 3.0) << path;
    }
}

// Layers keep the source's levels, less the engine's own velocity law; the loudest note of a model
// lands at the generator's top level.
TEST(SfzImport, LayersKeepTheSourcesLevels)
{
    const auto soft = load("shinyguitar/Samples/corvel/c4_vl1_rr1_2.wav"); // velocity 24: soft layer
    const auto loud = load("shinyguitar/Samples/corvel/c4_vl4_rr1_2.wav"); // velocity 120: loud layer
    const double expected = test::TinySfzInstrument::softLevel / test::TinySfzInstrument::loudLevel *
                            velocityCurve(120.0f / 127.0f) / velocityCurve(24.0f / 127.0f);
    EXPECT_NEAR(20.0 * std::log10(soft.peak / loud.peak), 20.0 * std::log10(expected), 0.5);

    for (const auto& model : imported().result.report.models)
    {
        float top = 0.0f;
        for (const auto& [layer, peak] : model.layerPeaks)
            top = std::max(top, peak);
        EXPECT_NEAR(top, importedPeak, 0.1) << model.model;
    }
}

// Round robins become takes, the nearest other recordings fill the rest, and no take plays the
// recording of the take before it, the last wrapping to the first included.
TEST(SfzImport, TakesNeverRepeatARecording)
{
    juce::String error;
    const auto source = SfzSource::open(imported().instrument.sfz, error);
    ASSERT_NE(source, nullptr) << error;
    const auto layout = importLayout();
    const auto plan = planImport(layout, *source, demo::demoModelNames);
    std::map<std::tuple<int, int, int, int, bool>, std::map<int, int>> groups; // slot -> take -> distinct
    for (const auto& file : layout.files)
    {
        const auto& p = plan.files[size_t(file.index)];
        if (p.kind == FilePlan::Kind::note && file.slot.takes > 1)
            groups[{file.slot.model, file.slot.string, file.slot.note, file.slot.layer, false}]
                  [file.slot.take] = p.pick.distinct;
    }
    ASSERT_GT(groups.size(), 100u);
    for (const auto& [slot, takes] : groups)
        for (const auto& [take, distinct] : takes)
        {
            const auto next = takes.count(take + 1) != 0 ? takes.at(take + 1) : takes.at(0);
            EXPECT_NE(distinct, next)
                << "model " << std::get<0>(slot) << " note " << std::get<2>(slot) << " take " << take;
        }
    // The archtop's soft C4 plays the covering key's two round robins first.
    const auto& c4 = groups[{demo::archtopModel, -1, 60, 0, false}];
    const auto& regions = source->instrument().regions;
    std::set<juce::String> firstTwo;
    for (const auto& file : layout.files)
        if (file.slot.model == demo::archtopModel && file.slot.note == 60 && file.slot.layer == 0 &&
            file.slot.take < 2 && plan.files[size_t(file.index)].kind == FilePlan::Kind::note)
            firstTwo.insert(
                regions[size_t(plan.files[size_t(file.index)].pick.recording)].sample.getFileName());
    EXPECT_EQ(firstTwo, (std::set<juce::String>{"n62 p1.wav", "n62 p2.wav"}));
    EXPECT_EQ(c4.size(), 4u);

    EXPECT_EQ(takeOrder(2, 4), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(takeOrder(3, 4), (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(takeOrder(4, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(takeOrder(1, 3), (std::vector<int>{0, 0, 0}));
}

// Release triggers become the release noises (unshifted: the noise does not follow the key); what
// the source lacks comes from the generator, and the report says what was made.
TEST(SfzImport, ReleasesGesturesAndTheReport)
{
    const auto release = load("shinyguitar/Samples/corvel/c4_release_rr2_2.wav");
    EXPECT_NEAR(test::centsBetween(test::estimateHz(release.samples, 1, release.rate, 0.01, 0.05),
                                   test::midiHz(80.0)),
                0.0, 3.0);
    const auto& report = imported().result.report;
    ASSERT_EQ(report.models.size(), 5u);
    const auto& archtop = report.models[0];
    EXPECT_TRUE(archtop.fromSource);
    EXPECT_EQ(archtop.ownNote + archtop.shifted, 272 + 85);
    EXPECT_GT(archtop.largestShift, 2.9);
    EXPECT_EQ(archtop.made.at("microphone recordings from the pickup recordings (body and room model)"), 357);
    // Soft layers have two round robins of four takes, loud ones one.
    EXPECT_EQ(archtop.made.at("takes from the nearest other recordings"), 17 * 2 * 2 + 17 * 2 * 3);
    EXPECT_EQ(archtop.generated.at("string gestures"), 132);
    EXPECT_EQ(archtop.generated.count("release noises"), 0u);
    EXPECT_EQ(archtop.repeatingTakes, 17 * 5); // one release noise for five takes
    EXPECT_EQ(report.models[3].made.at("recorded mutes from notes, damped"), 90);
    EXPECT_EQ(report.models[4].made.at("slides as glides between two notes"), 32);
    EXPECT_EQ(report.ignored.at("ampeg_release"), 1);

    const auto json = report.toJson();
    EXPECT_EQ(json["models"][0]["model"].toString(), "shinyguitar");
    EXPECT_EQ(int(json["models"][0]["fromOwnNote"]), archtop.ownNote);
    EXPECT_EQ(int(json["ignored"]["ampeg_release"]), 1);
    EXPECT_EQ(json["models"][0]["layerPeaks"].size(), 4);
    EXPECT_TRUE(report.toText().contains("shinyguitar: 846 files"));
}

// A slide starts on the first note and ends on the second; a hammer-on likewise, with a new attack.
TEST(SfzImport, SlidesAndLegatoGlideBetweenTwoImportedNotes)
{
    const struct
    {
        const char* path;
        int target, move;
    } cases[] = {{"sg-lead/slide+2-057.wav", 57, 2},
                 {"sg-lead/hammer+1-063.wav", 63, 1},
                 {"sg-lead/pull-2-075.wav", 75, -2}};
    for (const auto& [path, target, move] : cases)
    {
        const auto audio = load(path);
        const double early = test::estimateHz(audio.samples, 1, audio.rate, 0.005, 0.05);
        const double late = test::estimateHz(audio.samples, 1, audio.rate, 0.15, 0.08);
        EXPECT_NEAR(test::centsBetween(early, test::midiHz(target - move)), 0.0, 5.0) << path;
        EXPECT_NEAR(test::centsBetween(late, test::midiHz(target)), 0.0, 3.0) << path;
    }
}

// A bad source, a failing sample or an interrupt leaves the old root exactly as it was.
TEST(SfzImport, FailuresLeaveTheOldRootAsItWas)
{
    const auto& r = imported();
    auto snapshot = [&]
    {
        juce::StringArray entries;
        for (const auto& entry :
             juce::RangedDirectoryIterator(r.root, true, "*", juce::File::findFilesAndDirectories))
            entries.add(entry.getFile().getRelativePathFrom(r.root) + " " +
                        juce::String(entry.getFileSize()));
        entries.sort(false);
        juce::MemoryBlock one;
        r.root.getChildFile("sg-lead/map.json").loadFileAsData(one);
        return entries.joinIntoString("\n") + juce::String::toHexString(one.getData(), int(one.getSize()));
    };
    const auto before = snapshot();

    test::TinySfzInstrument broken;
    // A sample that is not audio: found only when it is decoded, after planning.
    broken.folder.child("samples/n62 f1.wav").replaceWithText("not a recording");
    ImportOptions options;
    options.source = broken.sfz;
    options.root = r.root;
    options.noteSeconds = noteSeconds;
    options.jobs = 2;
    const auto failed = importLibrary(options);
    EXPECT_TRUE(failed.error.startsWith("tiny guitar.sfz:")) << failed.error;
    EXPECT_TRUE(failed.error.contains("n62 f1.wav")) << failed.error;

    options.source = imported().instrument.sfz;
    options.shouldStop = [] { return true; };
    const auto stopped = importLibrary(options);
    EXPECT_TRUE(stopped.error.startsWith("Interrupted")) << stopped.error;

    options.shouldStop = {};
    options.source = r.root.getChildFile("shinyguitar/Samples/x.sfz");
    EXPECT_TRUE(importLibrary(options).error.contains("no such file"));
    r.root.getChildFile("shinyguitar/inside.sfz")
        .replaceWithText("<region> sample=Samples/corvel/c4_vl1_rr1_2.wav\n");
    options.root = r.root;
    options.source = r.root.getChildFile("shinyguitar/inside.sfz");
    EXPECT_TRUE(importLibrary(options).error.contains("would replace the source"));
    r.root.getChildFile("shinyguitar/inside.sfz").deleteFile();

    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(r.folder.get().getNumberOfChildFiles(juce::File::findFilesAndDirectories, ".*"), 0);
}
