#include "engine/EngineRig.h"

#include <gtest/gtest.h>

using namespace rasmet;
using rasmet::test::EngineRig;

namespace
{
struct ZoneRig : EngineRig
{
    ZoneRig()
    {
        settings.midiMode = MidiMode::chordKeys;
        settings.chordRecognition = true;
        settings.splitKey = 60;
        apply();
    }

    int chordVoices()
    {
        int n = 0;
        for (const auto* v : voices())
            n += v->chordNote && !v->fading ? 1 : 0;
        return n;
    }
};
} // namespace

TEST(ChordZone, KeysBelowTheSplitAreNamedAndPlayedAsOneChord)
{
    ZoneRig rig;
    // Above the split: a note of its own, as in Notes mode.
    rig.noteOn(64);
    rig.render(100);
    ASSERT_EQ(rig.voices().size(), 1u);
    EXPECT_FALSE(rig.voices()[0]->chordNote);
    rig.noteOff(64);

    rig.noteOn(48);
    rig.noteOn(52);
    rig.render(4000);
    EXPECT_EQ(rig.chordVoices(), 0) << "one note and a third name no chord";
    ChordSymbol named;
    EXPECT_FALSE(rig.engine.namedChord(named));

    rig.noteOn(55);
    rig.render(4000);
    ASSERT_TRUE(rig.engine.namedChord(named));
    EXPECT_EQ(named.root, 0);
    EXPECT_EQ(named.bass, -1);
    EXPECT_EQ(rig.engine.lastChordPitchClass(), 0);
    EXPECT_EQ(rig.engine.currentChordShape().frets, (std::array<int, 6>{-1, 3, 2, 0, 1, 0}));
    EXPECT_EQ(rig.chordVoices(), 5);

    // Letting go of the lowest key keeps the chord; letting go of all of them ends it.
    rig.noteOff(48);
    rig.render(100);
    EXPECT_EQ(rig.chordVoices(), 5);
    rig.noteOff(52);
    rig.noteOff(55);
    rig.render(100);
    EXPECT_EQ(rig.chordVoices(), 0);
}

TEST(ChordZone, AnInversionIsASlashChordVoicedOverAnyBassWhenNoShapeHasThatBass)
{
    ZoneRig rig;
    for (int key : {40, 43, 48}) // E G C
        rig.noteOn(key);
    rig.render(4000);
    ChordSymbol named;
    ASSERT_TRUE(rig.engine.namedChord(named));
    EXPECT_EQ(named.root, 0);
    EXPECT_EQ(named.bass, 4);
    // The tiny library has no C over E: the chord still sounds, in its one shape.
    EXPECT_EQ(rig.chordVoices(), 5);

    // A changed set that names another chord changes it; one that names none keeps it.
    rig.noteOn(44); // G#: E G G# C names nothing
    rig.render(100);
    ASSERT_TRUE(rig.engine.namedChord(named));
    EXPECT_EQ(named.root, 0);
}

TEST(ChordZone, WithTheRhythmPlayerTheNamedChordPlaysThePattern)
{
    ZoneRig rig;
    rig.settings.rhythm.on = true;
    rig.settings.tempo = 100.0;
    rig.apply();
    rig.engine.followSong({});
    for (int key : {48, 52, 55})
        rig.noteOn(key);
    rig.render(14400 * 2 + 4000);
    // "D.DU.UDU": the down strums of steps 0 and 2.
    int started = 0;
    for (const auto* v : rig.voices())
        started += v->chordNote ? 1 : 0;
    EXPECT_GE(started, 5);
    EXPECT_EQ(rig.engine.rhythmCell(), 2);
}
