/*
 * Feeds hand-made notes to buildTabScore and checks the resulting score: quantised positions,
 * chord grouping, ties over a bar line, and slides or legato between notes. The helpers played and
 * scoreOf make a single guitar part from times in seconds, and chordsOf flattens its bars into the
 * events that hold notes. The last test also turns the score into MusicXML and searches the text.
 */
#include "corvel-render/TabScore.h"
#include "corvel-render/MusicXmlTab.h"

#include <gtest/gtest.h>

namespace rasmet::render
{
namespace
{
// One pass at 120 BPM in 4/4: a quarter note lasts half a second.
RenderScript midiLikeScript(double lengthSeconds)
{
    RenderScript script;
    script.tempo = {TempoPoint{0.0, 0.0, 120.0}};
    script.lengthSeconds = lengthSeconds;
    return script;
}

// The string is an index from 0 into standardOpenNotes. The pitch is derived from it and the fret,
// so the three cannot disagree.
PlayedNote played(double start, double end, int string, int fret, bool chordNote = false)
{
    PlayedNote note;
    note.startSeconds = start;
    note.endSeconds = end;
    note.string = string;
    note.fret = fret;
    note.note = standardOpenNotes[static_cast<size_t>(string)] + fret;
    note.chordNote = chordNote;
    return note;
}

TabScore scoreOf(const RenderScript& script, const std::vector<PlayedNote>& notes)
{
    return buildTabScore(script, {PassGuitar{"Guitar", {}, 0.07}}, notes);
}

// The pointers lead into the score, which must outlive them. A chord tied over a bar line appears
// once in each bar.
std::vector<const TabEvent*> chordsOf(const TabScore& score)
{
    std::vector<const TabEvent*> chords;
    for (const auto& measure : score.parts.at(0).measures)
        for (const auto& event : measure.events)
            if (!event.notes.empty())
                chords.push_back(&event);
    return chords;
}
} // namespace

TEST(TabScore, OtherInputIsQuantisedToThirtySecondsOrToTripletsWhenItsOnsetsAreTriplets)
{
    struct Case
    {
        const char* name;
        std::vector<double> onsetsInQuarters;
        bool triplets;
        std::vector<int> positions; // in divisions
    };
    // Straight onsets use 8 divisions to a quarter: 0.26 * 8 = 2.08 becomes 2. Triplets use 12, so
    // a third of a quarter is 4.
    const Case cases[] = {
        {"straight sixteenths, a little late", {0.0, 0.26, 0.51, 0.74}, false, {0, 2, 4, 6}},
        {"eighth triplets", {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0, 4.0 / 3.0}, true, {0, 4, 8, 12, 16}},
        {"a thirty-second apart", {0.0, 0.125, 0.5}, false, {0, 1, 4}},
    };
    for (const auto& c : cases)
    {
        std::vector<PlayedNote> notes;
        for (size_t i = 0; i < c.onsetsInQuarters.size(); ++i)
            notes.push_back(played(c.onsetsInQuarters[i] * 0.5, c.onsetsInQuarters[i] * 0.5 + 0.05,
                                   static_cast<int>(i % 6), 3));
        const auto score = scoreOf(midiLikeScript(2.0), notes);
        EXPECT_EQ(score.triplets, c.triplets) << c.name;
        std::vector<int> positions;
        for (const auto* chord : chordsOf(score))
            positions.push_back(chord->position);
        EXPECT_EQ(positions, c.positions) << c.name;
    }
}

TEST(TabScore, AStrumIsOneChordAndANoteAcrossTheBarLineIsTied)
{
    // Four seconds make two bars, with the bar line at 2.0. Notes from beat 4, at 1.5, to 2.5 must
    // be split there.
    auto script = midiLikeScript(4.0);
    std::vector<PlayedNote> notes;
    // A strum of 60 ms on five strings at beat 4 of bar 1, ringing for two beats.
    for (int s = 1; s < 6; ++s)
        notes.push_back(played(1.5 + (s - 1) * 0.015, 2.5, s, 2, true));
    // The same string again within the strum time is a new note, not part of the chord.
    notes.push_back(played(1.58, 2.5, 5, 3, true));
    const auto score = scoreOf(script, notes);
    ASSERT_EQ(score.parts[0].measures.size(), 2u);

    const auto chords = chordsOf(score);
    ASSERT_GE(chords.size(), 2u);
    // Five, not six: string 5 is struck at 1.56 in the strum and again at 1.58, and the second
    // stroke must not join.
    EXPECT_EQ(chords[0]->notes.size(), 5u);
    EXPECT_EQ(chords[0]->position, 3 * score.divisions);
    const auto& bar2 = score.parts[0].measures[1].events;
    ASSERT_FALSE(bar2.empty());
    ASSERT_FALSE(bar2[0].notes.empty());
    EXPECT_TRUE(bar2[0].notes[0].tieStop);
    bool tiedIntoBar2 = false;
    for (const auto& event : score.parts[0].measures[0].events)
        for (const auto& note : event.notes)
            tiedIntoBar2 = tiedIntoBar2 || note.tieStart;
    EXPECT_TRUE(tiedIntoBar2);
}

// The articulation sits on the later note and tells how it is reached. Fret 5 to 7 gives slideUp,
// legato from 7 down to 5 gives pullOff, and both notes record the link.
TEST(TabScore, ASlideAndALegatoMoveJoinTheirNoteToTheOneBeforeOnTheString)
{
    auto notes =
        std::vector<PlayedNote>{played(0.0, 0.5, 3, 5), played(0.5, 1.0, 3, 7), played(1.0, 1.5, 3, 5)};
    notes[1].articulation = PlayArticulation::slide;
    notes[2].articulation = PlayArticulation::legato;
    const auto score = scoreOf(midiLikeScript(2.0), notes);
    const auto chords = chordsOf(score);
    ASSERT_EQ(chords.size(), 3u);
    EXPECT_EQ(chords[0]->notes[0].toNext, TabConnection::slideUp);
    EXPECT_EQ(chords[1]->notes[0].fromPrevious, TabConnection::slideUp);
    EXPECT_EQ(chords[1]->notes[0].toNext, TabConnection::pullOff);
    EXPECT_EQ(chords[2]->notes[0].fromPrevious, TabConnection::pullOff);

    const auto xml = juce::parseXML(musicXmlTab(score));
    ASSERT_NE(xml, nullptr);
    // Writing the parsed XML out again gives it one spelling, so the searches do not depend on how
    // musicXmlTab spaces it.
    const auto text = xml->toString();
    EXPECT_TRUE(text.contains("<slide type=\"start\" number=\"3\"/>"));
    EXPECT_TRUE(text.contains("<pull-off type=\"stop\" number=\"3\"/>"));
}

} // namespace rasmet::render
