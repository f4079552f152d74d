/*
 * Checks that buildLeadBank turns a map.json and its recordings into note tables, and returns null
 * for maps and files it refuses. Tests that only read use the shared fixture root; those that edit
 * make their own FixtureRoot, because a changed map or recording would reach later tests. An
 * edited map must be written back with toJson before buildLeadBank is called, since the bank reads
 * it from disk.
 */
#include "samples/LeadBank.h"

#include "samples/FixtureRoot.h"
#include "tools/support/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rasmet;
using rasmet::test::FixtureRoot;

namespace
{

// The returned object is shared with the map, so setting a property on it changes the map itself.
// The index must be in range, so the -1 that findRegion gives for an unknown file must not be
// passed in.
juce::DynamicObject& regionAt(juce::var& map, int index)
{
    return *map["regions"].getArray()->getReference(index).getDynamicObject();
}

int findRegion(const juce::var& map, const char* file)
{
    const auto* regions = map["regions"].getArray();
    for (int i = 0; i < regions->size(); ++i)
        if (regions->getReference(i)["file"] == file)
            return i;
    return -1;
}

} // namespace

TEST(LeadBank, FillsThePickedNotesAndEveryArticulationTable)
{
    const auto bank = test::sharedFixtureRoot() / "sg-lead";
    const auto set = buildLeadBank(bank);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->valid);
    EXPECT_EQ(set->recordingCount, 103);
    EXPECT_EQ(set->sustainTakes, 1);
    EXPECT_EQ(set->releaseTakes, 0);
    EXPECT_EQ(set->layerThresholds, (std::array<int, 3>{127, 127, 127}));
    ASSERT_NE(set->articulations, nullptr);
    const auto& tables = set->articulations->tables;

    for (size_t note = 0; note < 128; ++note)
    {
        // One recorded layer serves all four, so layers 1 to 3 must point to the very recording of
        // layer 0.
        ASSERT_NE(set->sustain[0][0][note].pickup, nullptr) << "picked notes reach every note";
        for (int layer = 1; layer < 4; ++layer)
            EXPECT_EQ(set->sustain[size_t(layer)][0][note].pickup, set->sustain[0][0][note].pickup);
        EXPECT_NE(tables[0][note], nullptr) << "harmonics reach every note";
        EXPECT_EQ(tables[3][note], nullptr);
        EXPECT_EQ(tables[8][note], nullptr);
    }
    // Tables 3 and 8 are left out because they are empty on every note. Note 37 lies eight
    // semitones below 45, one past the reach.
    for (int table : {1, 2, 4, 5, 6, 7, 9, 10})
    {
        EXPECT_NE(tables[size_t(table)][45], nullptr) << table;
        EXPECT_EQ(tables[size_t(table)][37], nullptr) << "slides and legato reach 7 semitones only";
    }

    auto map = test::parseJson(bank.getChildFile("map.json").loadFileAsString());
    const auto& region = regionAt(map, findRegion(map, "slide+1-057.wav"));
    const double pitch = region.getProperty("pitch");
    const auto* r = tables[size_t(ArticulationBlock::slideTable(1))][57];
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->rootNote, 57);
    // The ratio brings the recorded pitch to its root note: a pitch of 57.2 would give
    // 2^(-0.2/12), about 0.9885, which lowers it.
    EXPECT_NEAR(r->tuningRatio, std::pow(2.0, (57.0 - pitch) / 12.0), 1e-12);
    EXPECT_FLOAT_EQ(r->gain, 2.0f);
    EXPECT_EQ(r->startOffset, 0);
    EXPECT_EQ(r->fadeFrames, 0);
    EXPECT_EQ(r->sampleRate, 48000);
}

// Rounding halves upwards would turn 64.5 into 65 and fail here, while 65.5 gives 66 under both
// rules. The tuning ratio starts from the unrounded pitch, so the half semitone lost in rounding
// comes back as 2^(-0.5/12), about 0.9715.
TEST(LeadBank, PitchRoundsHalvesToEven)
{
    EXPECT_EQ(roundedPitch(64.5), 64);
    EXPECT_EQ(roundedPitch(65.5), 66);
    EXPECT_EQ(roundedPitch(64.49), 64);
    EXPECT_EQ(roundedPitch(64.51), 65);
    EXPECT_EQ(roundedPitch(39.0), 39);

    FixtureRoot root({"sg-lead"});
    const auto bank = root / "sg-lead";
    auto map = test::parseJson(bank.getChildFile("map.json").loadFileAsString());
    regionAt(map, findRegion(map, "harm-064.wav")).setProperty("pitch", 64.5);
    ASSERT_TRUE(bank.getChildFile("map.json").replaceWithText(test::toJson(map)));
    const auto set = buildLeadBank(bank);
    ASSERT_NE(set, nullptr);
    const auto* r = set->articulations->tables[0][64];
    EXPECT_EQ(r->rootNote, 64);
    EXPECT_NEAR(r->tuningRatio, std::pow(2.0, -0.5 / 12.0), 1e-12);
}

TEST(LeadBank, FillNearestTakesTheLowerOfEquallyNearNotesWithinReach)
{
    Recording a, b;
    NoteTable table{};
    table[40] = &a;
    table[50] = &b;
    // A reach of 127 spans the whole table. Note 45 is five from both 40 and 50 and goes to the
    // lower one; 46 is the first to take b.
    EXPECT_TRUE(fillNearest(table, 127));
    for (size_t n = 0; n < 128; ++n)
        EXPECT_EQ(table[n], n <= 45 ? &a : &b) << n;

    NoteTable slide{};
    slide[60] = &a;
    slide[80] = &b;
    EXPECT_TRUE(fillNearest(slide, 7));
    for (size_t n = 0; n < 128; ++n)
    {
        // Notes 68 to 72 are more than seven from both recordings and stay null. Distance counts
        // from the notes set at the start; counting from filled ones would let 67 pass its
        // recording on to 68.
        const auto* expected = n >= 53 && n <= 67 ? &a : n >= 73 && n <= 87 ? &b : nullptr;
        EXPECT_EQ(slide[n], expected) << n;
    }

    NoteTable empty{};
    EXPECT_FALSE(fillNearest(empty, 127));
    EXPECT_EQ(empty[0], nullptr);
}

TEST(LeadBank, FileNamesUseTheBankAlphabetOnly)
{
    const std::pair<const char*, bool> names[] = {
        {"ord-040.wav", true},  {"slide+1-045.wav", true}, {"Ord-040.wav", false},
        {"ord 040.wav", false}, {"sub/ord.wav", false},    {"..ord.wav", false},
        {"ord.WAV", false},     {"ord-040.aif", false},    {"ord\\040.wav", false},
    };
    for (const auto& [name, ok] : names)
        EXPECT_EQ(isLeadFileName(name), ok) << name;
}

TEST(LeadBank, RefusesBrokenMapsAndRecordings)
{
    struct Case
    {
        const char* name;
        std::function<void(juce::var&, const juce::File&)> spoil;
        bool accepted;
    };
    auto regionField = [](const char* file, const char* key, juce::var value)
    {
        // Captured by copy, because the inner function runs after regionField has returned and its
        // parameters are gone.
        return [=](juce::var& m, const juce::File&)
        { regionAt(m, findRegion(m, file)).setProperty(key, value); };
    };
    // 100.1 would round to the accepted 100, so its refusal shows that the limit is tested on the
    // unrounded pitch.
    const Case cases[] = {
        {"format",
         [](juce::var& m, const juce::File&) { m.getDynamicObject()->setProperty("format", "sg-lead-2"); },
         false},
        {"102 regions", [](juce::var& m, const juce::File&) { m["regions"].getArray()->remove(0); }, false},
        {"a capital letter",
         [](juce::var& m, const juce::File& bank)
         {
             // File and map entry are renamed together, so the recording still matches its region
             // and the capital letter is what gets refused.
             bank.getChildFile("ord-040.wav").moveFileTo(bank.getChildFile("Ord-040.wav"));
             regionAt(m, findRegion(m, "ord-040.wav")).setProperty("file", "Ord-040.wav");
         },
         false},
        {"a name used twice", regionField("harm-052.wav", "file", "ord-052.wav"), false},
        {"pitch 38.9", regionField("ord-040.wav", "pitch", 38.9), false},
        {"pitch 100.1", regionField("ord-092.wav", "pitch", 100.1), false},
        {"pitch 100", regionField("ord-092.wav", "pitch", 100), true},
        {"pitch as text", regionField("ord-092.wav", "pitch", "92"), false},
        {"hammer-on down", regionField("hammer+1-045.wav", "interval", -1), false},
        {"pull-off up", regionField("pull-1-045.wav", "interval", 1), false},
        {"an unknown technique", regionField("ord-040.wav", "technique", "tapping"), false},
        {"ordinario with an interval", regionField("ord-040.wav", "interval", 1), false},
        {"two regions on one note", regionField("ord-042.wav", "pitch", 40.2), false},
        {"a 44.1 kHz recording",
         [](juce::var&, const juce::File& bank)
         {
             std::vector<float> x(300, 0.1f);
             const auto wav = encodeWav(x.data(), 300, 1, 44100, 24);
             bank.getChildFile("ord-050.wav").replaceWithData(wav.getData(), wav.getSize());
         },
         false},
        {"a missing recording",
         [](juce::var&, const juce::File& bank) { bank.getChildFile("harm-088.wav").deleteFile(); }, false},
        {"no whole-step slide down",
         [](juce::var& m, const juce::File&)
         {
             // The slides of minus two become slides of plus two, three semitones higher. The map
             // keeps its number of regions, but no region is left for the downward whole step.
             for (auto& r : *m["regions"].getArray())
                 if (r["file"].toString().startsWith("slide-2"))
                 {
                     r.getDynamicObject()->setProperty("interval", 2);
                     r.getDynamicObject()->setProperty("pitch", double(r["pitch"]) + 3.0);
                 }
         },
         false},
    };
    for (const auto& c : cases)
    {
        // Each case needs a new root, since spoil may delete or replace recordings. The accepted
        // case shows that rewriting the map through toJson does not itself cause a refusal.
        FixtureRoot root({"sg-lead"});
        const auto bank = root / "sg-lead";
        auto map = test::parseJson(bank.getChildFile("map.json").loadFileAsString());
        c.spoil(map, bank);
        ASSERT_TRUE(bank.getChildFile("map.json").replaceWithText(test::toJson(map)));
        EXPECT_EQ(buildLeadBank(bank) != nullptr, c.accepted) << c.name;
    }

    FixtureRoot root({"sg-lead"});
    root.root.getChildFile("sg-lead/map.json").replaceWithText("{\"format\": \"sg-lead-1\", ");
    EXPECT_EQ(buildLeadBank(root / "sg-lead"), nullptr);
}
