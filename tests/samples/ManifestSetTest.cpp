/*
 * Checks buildManifestSet for the three built-in guitars: which notes, layers, takes and gesture
 * slots are filled, which message each fault gives, and how a stop request ends the build.
 * Manifest faults are edited into a parsed copy of the embedded manifest and passed as text, so
 * they can use the shared recordings. Folder faults change files and need a root of their own. A
 * failed build has a null set and a message, a stopped one a null set and no message.
 */
#include "samples/ManifestSet.h"

#include "samples/FixtureRoot.h"
#include "tools/support/WavWriter.h"

#include <gtest/gtest.h>

using namespace rasmet;
using rasmet::test::FixtureRoot;
using rasmet::test::sharedFixtureRoot;

namespace
{

// Bound by position, so a new order in builtInGuitars would run these tests against another
// guitar's expectations.
const BuiltInGuitar& archtop = builtInGuitars[0];
const BuiltInGuitar& humbucker = builtInGuitars[1];
const BuiltInGuitar& sStyle = builtInGuitars[2];

juce::File folderOf(const FixtureRoot& root, const BuiltInGuitar& row)
{
    return root.root.getChildFile(row.recordingsFolder);
}

// The stop callback answers false throughout, so the build runs to its end. The default root is
// generated on first use and shared by later tests, so a test that changes files must pass its
// own.
SetBuildResult build(const BuiltInGuitar& row, const FixtureRoot& root = sharedFixtureRoot())
{
    return buildManifestSet(row, folderOf(root, row), [] { return false; });
}

// Replaces the manifest only: the text is handed over directly and nothing in the shared folder is
// written.
SetBuildResult buildWith(const BuiltInGuitar& row, const juce::var& manifest)
{
    return buildManifestSet(
        row, folderOf(sharedFixtureRoot(), row), [] { return false; }, test::toJson(manifest));
}

// Adds up the file sizes on disk, subfolders included, as a figure for totalBytes that does not
// depend on the builder.
juce::int64 folderBytes(const juce::File& folder)
{
    juce::int64 total = 0;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, true, "*.wav"))
        total += entry.getFileSize();
    return total;
}

// Parsed anew on every call. Copies of a var share their objects, so a manifest kept between tests
// would carry one test's edits into the next.
juce::var manifestOf(const BuiltInGuitar& row)
{
    return test::parseJson(embeddedManifest(row));
}

// The reference points into the array and is only good until regions are added or removed. The
// index must exist, and what it selects depends on the order in which the manifest lists its
// regions.
juce::var& region(juce::var& manifest, int index)
{
    return manifest["regions"].getArray()->getReference(index);
}

} // namespace

TEST(ManifestSet, ArchtopHoldsLayersTakesReleasesMicrophonesAndGestures)
{
    const auto result = build(archtop);
    ASSERT_EQ(result.message, "");
    ASSERT_NE(result.set, nullptr);
    const auto& set = *result.set;
    EXPECT_TRUE(set.valid);
    EXPECT_FALSE(set.stringMapped);
    EXPECT_EQ(set.sustainTakes, 4);
    EXPECT_EQ(set.releaseTakes, 5);
    EXPECT_EQ(set.layerThresholds, (std::array<int, 3>{32, 64, 96}));
    EXPECT_FLOAT_EQ(set.gain, 1.0f);
    EXPECT_EQ(set.recordingCount, 846);
    EXPECT_EQ(set.recordings.size(), 846u);
    EXPECT_EQ(set.totalBytes, folderBytes(folderOf(sharedFixtureRoot(), archtop)));

    // Zone 17 covers 83..91 from the c6 recordings; zone 1 starts at 33.
    const auto& top = set.sustain[3][3][91];
    ASSERT_NE(top.pickup, nullptr);
    ASSERT_NE(top.microphone, nullptr);
    EXPECT_EQ(top.pickup, set.sustain[3][3][83].pickup);
    EXPECT_EQ(top.pickup->rootNote, 84);
    EXPECT_EQ(top.microphone->rootNote, 84);
    // Pickup and microphone belong to one note and must be equally long; a pair that differs by
    // one frame is refused in the folder faults below.
    EXPECT_EQ(top.pickup->frameCount, top.microphone->frameCount);
    // The mapped range is 33 to 91, so the notes just outside it, 32 and 92, stay null.
    EXPECT_NE(set.sustain[0][0][33].pickup, nullptr);
    EXPECT_EQ(set.sustain[0][0][32].pickup, nullptr);
    EXPECT_EQ(set.sustain[0][0][92].pickup, nullptr);
    EXPECT_NE(set.sustain[0][0][60].pickup, set.sustain[0][1][60].pickup) << "takes are different recordings";
    EXPECT_NE(set.sustain[0][0][60].pickup, set.sustain[1][0][60].pickup)
        << "layers are different recordings";
    // Index 4 is the last of the five release takes, one more than the sustain has.
    EXPECT_NE(set.release[4][40].microphone, nullptr);
    EXPECT_EQ(set.release[4][40].pickup->rootNote, 40);
    for (const auto* r : {top.pickup, top.microphone})
    {
        EXPECT_FLOAT_EQ(r->gain, 1.0f);
        EXPECT_EQ(r->fadeFrames, 0);
        EXPECT_EQ(r->startOffset, 0);
        EXPECT_DOUBLE_EQ(r->tuningRatio, 1.0);
    }

    EXPECT_EQ(set.gestureCount, 14);
    // Ten slots of five takes and four slots of four make the 66 gestures of the manifest. Keys
    // run from 90 to 103 without a gap.
    for (int i = 0; i < 14; ++i)
    {
        const auto& slot = set.gestures[size_t(i)];
        EXPECT_EQ(slot.key, 90 + i);
        EXPECT_EQ(slot.takeCount, i < 10 ? 5 : 4);
        ASSERT_NE(slot.takes[0].microphone, nullptr);
        EXPECT_EQ(slot.takes[0].pickup->fadeFrames, 441);
        EXPECT_EQ(slot.takes[0].microphone->fadeFrames, 441);
        EXPECT_EQ(slot.takes[0].pickup->startOffset, 0);
    }
    // Slot 10 has four takes, so the entry after the last one stays null and takeCount has to be
    // respected.
    EXPECT_EQ(set.gestures[10].takes[4].pickup, nullptr);
    EXPECT_EQ(set.articulations, nullptr);
}

TEST(ManifestSet, HumbuckerHasNoMicrophoneAndItsOwnGestureKeys)
{
    const auto result = build(humbucker);
    ASSERT_EQ(result.message, "");
    const auto& set = *result.set;
    EXPECT_EQ(set.recordingCount, 323);
    EXPECT_EQ(set.sustainTakes, 3);
    EXPECT_EQ(set.releaseTakes, 4);
    EXPECT_EQ(set.layerThresholds, (std::array<int, 3>{40, 80, 120}));
    EXPECT_NEAR(set.gain, 0.5011872f, 1e-7f);
    // The last zone reaches up to 89 with a recording whose root is 86; 90 is the first note
    // without one.
    EXPECT_EQ(set.sustain[2][2][89].pickup->rootNote, 86);
    EXPECT_EQ(set.sustain[2][2][90].pickup, nullptr);
    EXPECT_EQ(set.sustain[0][3][60].pickup, nullptr) << "only three takes";
    EXPECT_EQ(set.sustain[0][0][60].microphone, nullptr);
    EXPECT_EQ(set.release[3][84].pickup->rootNote, 84);

    EXPECT_EQ(set.gestureCount, 7);
    // Keys do not follow the slot order: slot 3 answers to 94 and slot 4 to 93. The key therefore
    // has to come from the slot and cannot be worked out from its index.
    const int keys[] = {90, 91, 92, 94, 93, 95, 96};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(set.gestures[size_t(i)].key, keys[i]);
        EXPECT_EQ(set.gestures[size_t(i)].takeCount, 5);
        EXPECT_EQ(set.gestures[size_t(i)].takes[4].microphone, nullptr);
    }
    // Humbucker gestures keep their detected onset; the demo notes start after a short lead-in.
    const auto* gesture = set.gestures[0].takes[0].pickup;
    EXPECT_EQ(gesture->fadeFrames, 441);
    Recording fresh;
    // The same file loaded on its own gives the detected onset, so the expected offset follows the
    // demo recordings and needs no fixed number. For the archtop the offset is 0 instead.
    ASSERT_TRUE(fresh.loadFromFile(
        folderOf(sharedFixtureRoot(), humbucker).getChildFile("noises/fingering1_rr1.wav")));
    EXPECT_EQ(gesture->startOffset, fresh.startOffset);
}

TEST(ManifestSet, SStyleMapsStringsWithTheirTuningRatios)
{
    const auto result = build(sStyle);
    ASSERT_EQ(result.message, "");
    const auto& set = *result.set;
    EXPECT_TRUE(set.stringMapped);
    EXPECT_EQ(set.recordingCount, 396);
    EXPECT_FLOAT_EQ(set.gain, 0.0f);
    EXPECT_EQ(set.releaseTakes, 0);
    EXPECT_EQ(set.layerThresholds, (std::array<int, 3>{127, 127, 127}));

    // The open note of each string plays the recording one fret up.
    for (int s = 0; s < 6; ++s)
        for (int take = 0; take < 3; ++take)
        {
            // For the lowest string, notes 40 and 41 share the recording with root 41. Each string
            // is filled from its open note to 20 above it, so the entry at 21 is null.
            const int open = standardOpenNotes[size_t(s)];
            ASSERT_NE(set.strings[size_t(s)][size_t(take)][size_t(open)], nullptr);
            EXPECT_EQ(set.strings[size_t(s)][size_t(take)][size_t(open)],
                      set.strings[size_t(s)][size_t(take)][size_t(open + 1)]);
            EXPECT_EQ(set.strings[size_t(s)][size_t(take)][size_t(open)]->rootNote, open + 1);
            EXPECT_EQ(set.strings[size_t(s)][size_t(take)][size_t(open + 21)], nullptr);
        }
    // Only takes 0 to 2 exist. A string-mapped set keeps its notes in strings, so the sustain
    // table has nothing at 41, a note that string 0 does hold.
    EXPECT_EQ(set.strings[0][3][41], nullptr);
    EXPECT_EQ(set.sustain[0][0][41].pickup, nullptr);

    auto manifest = manifestOf(sStyle);
    const auto first = region(manifest, 3); // string 0, note 41, take 0
    const auto* r = set.strings[0][0][41];
    // The ratio is taken from the manifest as it stands, whereas the lead bank works it out from
    // the pitch.
    EXPECT_DOUBLE_EQ(r->tuningRatio, double(first["tuningRatio"]));
    EXPECT_GE(r->tuningRatio, 0.99);
    EXPECT_LE(r->tuningRatio, 1.06);
    EXPECT_FLOAT_EQ(r->gain, 4.0f);
    EXPECT_EQ(r->fadeFrames, 441);
    EXPECT_EQ(r->channelCount, 2);
    EXPECT_EQ(r->bytesPerSample, 2);
}

TEST(ManifestSet, FolderFaultsGiveTheirMessage)
{
    struct Case
    {
        const char* name;
        // Receives the recordings folder of a fresh root and may change anything in it before the
        // set is built.
        std::function<void(const juce::File&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"an 847th file",
         [](const juce::File& f)
         { f.getChildFile("corvel/db2_vl1_rr1_2.wav").copyFileTo(f.getChildFile("extra.wav")); },
         "Incomplete Archtop library: expected 846 recordings."},
        {"a missing file",
         [](const juce::File& f) { f.getChildFile("rasmet/perc_4_rr4_1.wav").deleteFile(); },
         "Incomplete Archtop library: expected 846 recordings."},
        {"a 16-bit file",
         [](const juce::File& f)
         {
             // Mono at 44100 like an accepted file, so the 16 bits are what gets it refused. The
             // number of files is unchanged, which gets the build past the count of 846.
             std::vector<float> x(64, 0.1f);
             const auto wav = encodeWav(x.data(), 64, 1, 44100, 16);
             f.getChildFile("corvel/a3_vl2_rr1_2.wav").replaceWithData(wav.getData(), wav.getSize());
         },
         "Invalid source WAV: a3_vl2_rr1_2.wav"},
        {"a 48 kHz file",
         [](const juce::File& f)
         {
             // Here the depth of 24 bits is right and the rate is wrong. The message names the
             // file without its folder.
             std::vector<float> x(64, 0.1f);
             const auto wav = encodeWav(x.data(), 64, 1, 48000, 24);
             f.getChildFile("rasmet/c4_release_rr3_1.wav").replaceWithData(wav.getData(), wav.getSize());
         },
         "Invalid source WAV: c4_release_rr3_1.wav"},
        {"a microphone file one frame short",
         [](const juce::File& f)
         {
             // The real recording is read and written again without its last frame, in the
             // accepted format. It passes as a WAV and fails only when compared with its pickup
             // partner.
             Recording mic;
             const auto file = f.getChildFile("rasmet/eb4_vl3_rr2_1.wav");
             ASSERT_TRUE(mic.loadFromFile(file));
             std::vector<float> x(size_t(mic.frameCount - 1));
             for (size_t i = 0; i < x.size(); ++i)
                 x[i] = mic.sampleAt(0, int(i));
             const auto wav = encodeWav(x.data(), int(x.size()), 1, 44100, 24);
             file.replaceWithData(wav.getData(), wav.getSize());
         },
         "Invalid or missing instrument recording."},
        {"a path in another letter case",
         [](const juce::File& f) {
             // A rename keeps the count at 846, so the fault shows only when the manifest's path
             // is looked up, and the message is that of a missing recording.
             f.getChildFile("corvel/gb5_vl4_rr4_2.wav")
                 .moveFileTo(f.getChildFile("corvel/Gb5_vl4_rr4_2.wav"));
         },
         "Invalid or missing instrument recording."},
        {"a gesture microphone one frame short",
         [](const juce::File& f)
         {
             // Both files of the pair are replaced, with 100 and 99 frames, so the one frame
             // between them is the fault. The same mismatch gives a different message for a
             // gesture than for a sustained note.
             std::vector<float> x(100, 0.1f), y(99, 0.1f);
             const auto a = encodeWav(x.data(), 100, 1, 44100, 24), b = encodeWav(y.data(), 99, 1, 44100, 24);
             f.getChildFile("corvel/perc_2_rr1_2.wav").replaceWithData(a.getData(), a.getSize());
             f.getChildFile("rasmet/perc_2_rr1_1.wav").replaceWithData(b.getData(), b.getSize());
         },
         "Incomplete or inconsistent recorded gesture map."},
    };
    for (const auto& c : cases)
    {
        // Where file names ignore letter case, as on Windows, the renamed file is still found.
        if (juce::String(c.name) == "a path in another letter case" &&
            !juce::File::areFileNamesCaseSensitive())
            continue;
        // Only the model that holds the archtop recordings is generated, and anew for each case,
        // because the faults would otherwise add up.
        FixtureRoot root({"shinyguitar"});
        c.spoil(folderOf(root, archtop));
        const auto result = build(archtop, root);
        EXPECT_EQ(result.set, nullptr) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
    }
}

#if !JUCE_WINDOWS
// A link inside the recordings that leads back up to them: read once, the set loads as without it.
TEST(ManifestSet, ALinkCycleInTheRecordingsIsReadOnce)
{
    FixtureRoot root({"shinyguitar"});
    const auto folder = folderOf(root, archtop);
    // The link sits in a subfolder and leads to the folder above it, so a walk that kept following
    // it would meet the same recordings again and again. The next check makes sure that the link
    // really leads back.
    ASSERT_TRUE(folder.createSymbolicLink(folder.getChildFile("corvel/back-up"), false));
    ASSERT_TRUE(folder.getChildFile("corvel/back-up/corvel").isDirectory());
    // Recordings counted twice would exceed 846 and give the message for an incomplete library.
    const auto result = build(archtop, root);
    EXPECT_EQ(result.message, "");
    ASSERT_NE(result.set, nullptr);
    EXPECT_EQ(result.set->recordingCount, 846);
}
#endif

TEST(ManifestSet, ManifestFaultsGiveTheirMessage)
{
    struct Case
    {
        const char* name;
        const BuiltInGuitar& row;
        std::function<void(juce::var&)> spoil;
        const char* message;
    };
    // Takes out the first region that matches all four fields and returns at once, since removal
    // shifts the array and ends the life of r. FAIL leaves only this lambda, so the case still
    // runs on and is reported.
    auto removeRegion = [](juce::var& m, int low, int layer, int take, const char* kind)
    {
        auto* regions = m["regions"].getArray();
        for (int i = 0; i < regions->size(); ++i)
        {
            const auto& r = regions->getReference(i);
            if (int(r["low"]) == low && int(r["layer"]) == layer && int(r["take"]) == take &&
                r["kind"] == kind)
            {
                regions->remove(i);
                return;
            }
        }
        FAIL() << "no such region";
    };
    // Several values lie one past their limit: takes end at 4, layers at 3, notes at 127 and
    // strings at 5. Each gap case removes a single take of one zone or note, which is enough to
    // have the whole set refused.
    const Case cases[] = {
        {"no regions", archtop, [](juce::var& m) { m.getDynamicObject()->removeProperty("regions"); },
         "Invalid instrument map."},
        {"regions not an array", humbucker,
         [](juce::var& m) { m.getDynamicObject()->setProperty("regions", 5); }, "Invalid instrument map."},
        {"release take 5", archtop,
         [](juce::var& m) { region(m, 300).getDynamicObject()->setProperty("take", 5); },
         "Invalid or missing instrument recording."},
        {"layer 4", humbucker, [](juce::var& m) { region(m, 0).getDynamicObject()->setProperty("layer", 4); },
         "Invalid or missing instrument recording."},
        {"low above high", humbucker,
         [](juce::var& m) { region(m, 0).getDynamicObject()->setProperty("low", 39); },
         "Invalid or missing instrument recording."},
        {"high 128", archtop,
         [](juce::var& m) { region(m, 271).getDynamicObject()->setProperty("high", 128); },
         "Invalid or missing instrument recording."},
        {"unknown pickup", sStyle,
         [](juce::var& m) { region(m, 7).getDynamicObject()->setProperty("pickup", "e2_mp/nothing.wav"); },
         "Invalid or missing instrument recording."},
        {"string 6", sStyle, [](juce::var& m) { region(m, 7).getDynamicObject()->setProperty("string", 6); },
         "Invalid S-style string or tuning."},
        {"ratio 1.11", sStyle,
         [](juce::var& m) { region(m, 7).getDynamicObject()->setProperty("tuningRatio", 1.11); },
         "Invalid S-style string or tuning."},
        {"S-style gap", sStyle, [&](juce::var& m) { removeRegion(m, 50, 0, 2, "sustain"); },
         "S-style string mapping has a gap."},
        {"sustain gap", archtop, [&](juce::var& m) { removeRegion(m, 59, 2, 3, "sustain"); },
         "Instrument sustain mapping has a gap."},
        {"release gap", humbucker, [&](juce::var& m) { removeRegion(m, 80, 0, 3, "release"); },
         "Instrument release mapping has a gap."},
        {"65 gestures", archtop, [](juce::var& m) { m["gestures"].getArray()->remove(3); },
         "Incomplete or inconsistent recorded gesture map."},
        {"a gesture take twice", humbucker,
         [](juce::var& m)
         { m["gestures"].getArray()->getReference(1).getDynamicObject()->setProperty("take", 0); },
         "Incomplete or inconsistent recorded gesture map."},
        {"a gesture key out of range", humbucker,
         [](juce::var& m)
         {
             // Every take of slot 6 moves from 96 to 97, so the takes still agree with each other
             // and the key itself is at fault. The limit belongs to the guitar, as the archtop
             // uses keys up to 103.
             for (auto& g : *m["gestures"].getArray())
                 if (int(g["index"]) == 6)
                     g.getDynamicObject()->setProperty("key", 97);
         },
         "Incomplete or inconsistent recorded gesture map."},
        {"two slots on one key", humbucker,
         [](juce::var& m)
         {
             // Slot 4 leaves 93 for 94, the key that slot 3 already has.
             for (auto& g : *m["gestures"].getArray())
                 if (int(g["index"]) == 4)
                     g.getDynamicObject()->setProperty("key", 94);
         },
         "Incomplete or inconsistent recorded gesture map."},
        {"archtop take 4 at index 10", archtop,
         [](juce::var& m)
         {
             // Slot 10 has takes 0 to 3. Turning 3 into 4 keeps the total at 66 but leaves a hole,
             // and take 4 exists only in slots 0 to 9.
             auto* g = m["gestures"].getArray();
             for (int i = 0; i < g->size(); ++i)
                 if (int(g->getReference(i)["index"]) == 10 && int(g->getReference(i)["take"]) == 3)
                     g->getReference(i).getDynamicObject()->setProperty("take", 4);
         },
         "Incomplete or inconsistent recorded gesture map."},
    };
    for (const auto& c : cases)
    {
        auto manifest = manifestOf(c.row);
        c.spoil(manifest);
        const auto result = buildWith(c.row, manifest);
        EXPECT_EQ(result.set, nullptr) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
    }
}

TEST(ManifestSet, LaterRegionsOverwriteEarlierOnes)
{
    auto manifest = manifestOf(humbucker);
    // Point the first sustain region (zone 1, layer 0, take 0) at the recording of zone 2.
    auto copy = region(manifest, 12).clone();
    // The clone is a separate object; on a plain copy these edits would change region 12 as well.
    // A zone has 12 sustain regions, four layers of three takes, so index 12 is layer 0, take 0 of
    // the second zone.
    copy.getDynamicObject()->setProperty("low", 33);
    copy.getDynamicObject()->setProperty("high", 33);
    manifest["regions"].getArray()->add(copy);
    const auto result = buildWith(humbucker, manifest);
    ASSERT_EQ(result.message, "");
    // Added last, the copy wins on note 33, its only note. Note 34 keeps the recording of the
    // first zone, so an overlap replaces single notes and not a whole zone.
    EXPECT_EQ(result.set->sustain[0][0][33].pickup, result.set->sustain[0][0][40].pickup);
    EXPECT_NE(result.set->sustain[0][0][34].pickup, result.set->sustain[0][0][40].pickup);
}

TEST(ManifestSet, AStopRequestEndsSilently)
{
    // The callback answers true on its 11th call, after ten files were let through. The exact
    // count also shows that it is not asked again once it has said stop.
    int files = 0;
    const auto result =
        buildManifestSet(humbucker, folderOf(sharedFixtureRoot(), humbucker), [&] { return ++files > 10; });
    EXPECT_EQ(result.set, nullptr);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(files, 11) << "checked before every file";
}
