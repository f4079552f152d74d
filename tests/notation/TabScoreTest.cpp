/*
 * Builds short played takes by hand, converts them with buildTabScore and checks the written tab,
 * in two tests also as MusicXML and as plain text. `timelineOf` supplies the tempo, `played` and
 * `strum` the notes, `scoreOf` the conversion for one guitar, and `chordsOf` flattens the measures
 * into a list to compare. Times go in as seconds and come out as whole units from the part's
 * start. Strings go in counted from 0 at the low E and come out counted from 1 at the high E, so
 * written = 6 - played.
 */
#include "notation/TabScore.h"
#include "notation/MusicXmlTab.h"
#include "notation/TextTab.h"

#include <gtest/gtest.h>

namespace rasmet::notation
{
namespace
{
// The case tables below hold literal positions that assume 48 units to a quarter: a sixteenth is
// 12, a triplet eighth 16 and a thirty-second 6. Another resolution would need new tables.
constexpr int quarter = TabScore::unitsPerQuarter;

// One pass at 120 BPM in 4/4: a quarter note lasts half a second.
MusicTimeline timelineOf(double lengthSeconds)
{
    MusicTimeline timeline;
    timeline.tempo = {TempoPoint{0.0, 0.0, 120.0}};
    // One 4/4 bar lasts 2.0 seconds at this tempo, so a length of 2.0 gives a single bar.
    timeline.lengthSeconds = lengthSeconds;
    return timeline;
}

// Stroke 0 means a single note outside any strum, so the ids given to strums must start at 1.
PlayedNote played(double start, double end, int string, int fret, StrokeId stroke = 0)
{
    PlayedNote note;
    note.startSeconds = start;
    note.endSeconds = end;
    note.string = string;
    note.fret = fret;
    // The pitch comes from standard tuning with the fret counted from the nut, whatever tuning or
    // capo is later given to scoreOf. String 4 at fret 1 gives 59 + 1 = 60.
    note.note = standardOpenNotes[static_cast<size_t>(string)] + fret;
    note.loudness = 0.7f;
    note.stroke = stroke;
    note.chordNote = stroke != 0;
    return note;
}

// A down strum of the strings from `first` up, `spread` seconds apart, at `start`.
void strum(PlayedTake& take, double start, double end, StrokeId id, StrokeDirection direction,
           double spread = 0.02, int first = 1, int fret = 2)
{
    // The stroke record and its notes are tied together by `id`, so a take needs a different id
    // for each strum.
    take.strokes.push_back({start, id, direction, 0});
    for (int s = first; s < 6; ++s)
    {
        // Onsets run from string `first` to the high E whatever the direction, and all strings
        // stop together at `end`. The defaults give five notes at fret 2 whose last onset is 4 x
        // 0.02 = 0.08 s after the first.
        auto note = played(start + (s - first) * spread, end, s, fret, id);
        note.direction = direction;
        take.notes.push_back(note);
    }
}

TabScore scoreOf(const MusicTimeline& timeline, const PlayedTake& take, StringTuning tuning = {})
{
    // The 28 is what the MusicXML check later expects back as the midi-program.
    return buildTabScore(timeline, {PassGuitar{"Guitar", tuning, 28}}, take);
}

struct Written
{
    int at = 0; // from the part's start
    // Points into the score that was searched, so that score must stay alive while the result is
    // used. Keep it in a named variable rather than passing a temporary to chordsOf.
    const TabEvent* event = nullptr;
};

// Leaves out rests and, by default, chords whose first note is tied on. Only that first note is
// looked at, so a chord that mixes a held string with new ones can be left out as well; pass
// `withTiedOn` when such a chord matters.
std::vector<Written> chordsOf(const TabScore& score, bool withTiedOn = false)
{
    std::vector<Written> chords;
    for (const auto& measure : score.parts.at(0).measures)
        for (const auto& event : measure.events)
            if (!event.notes.empty() && (withTiedOn || !event.notes[0].tieStop))
                chords.push_back({measure.start + event.position, &event});
    return chords;
}

int writtenNoteCount(const TabScore& score)
{
    int count = 0;
    // Asks for tied-on chords too, because they may also hold newly struck notes. Skipping the
    // tieStop notes then counts a note held over several events once.
    for (const auto& chord : chordsOf(score, true))
        for (const auto& note : chord.event->notes)
            count += note.tieStop ? 0 : 1;
    return count;
}
} // namespace

TEST(TabScore, EachQuarterGetsTheCoarsestGridThatHoldsItsOnsetsIncludingTripletsWithTheirBrackets)
{
    struct Case
    {
        const char* name;
        // In quarters; the loop below multiplies by 0.5 to get seconds at 120 BPM. In the first
        // case 0.26 is 12.48 units and is written at 12, while 0.74 is 35.52 and is written at 36.
        std::vector<double> onsetsInQuarters;
        std::vector<int> positions;
        std::vector<bool> triplets;
    };
    const Case cases[] = {
        {"straight sixteenths, a little late",
         {0.0, 0.26, 0.51, 0.74},
         {0, 12, 24, 36},
         {false, false, false, false}},
        {"eighth triplets, then sixteenths",
         {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0, 1.25, 1.5, 1.75},
         {0, 16, 32, 48, 60, 72, 84},
         {true, true, true, false, false, false, false}},
        {"a thirty-second apart", {0.0, 0.125, 0.5}, {0, 6, 24}, {false, false, false}},
    };
    for (const auto& c : cases)
    {
        PlayedTake take;
        // Neighbouring onsets fall on different strings, and 0.05 s is shorter than the smallest
        // gap, 0.125 quarters or 0.0625 s, so no note overlaps the next.
        for (size_t i = 0; i < c.onsetsInQuarters.size(); ++i)
            take.notes.push_back(played(c.onsetsInQuarters[i] * 0.5, c.onsetsInQuarters[i] * 0.5 + 0.05,
                                        static_cast<int>(i % 6), 3));
        const auto score = scoreOf(timelineOf(2.0), take);
        std::vector<int> positions;
        std::vector<bool> triplets;
        for (const auto& chord : chordsOf(score))
        {
            positions.push_back(chord.at);
            triplets.push_back(chord.event->value.triplet);
        }
        EXPECT_EQ(positions, c.positions) << c.name;
        EXPECT_EQ(triplets, c.triplets) << c.name;

        // One bracket around each triplet quarter, opened and closed once.
        int open = 0;
        for (const auto& measure : score.parts[0].measures)
            for (const auto& event : measure.events)
            {
                // Starts are counted before the first check and stops after it, so one event may
                // both open and close a bracket. The depth must stay at 0 or 1 and end at 0.
                open += event.tupletStart ? 1 : 0;
                EXPECT_LE(open, 1) << c.name;
                open -= event.tupletStop ? 1 : 0;
                EXPECT_GE(open, 0) << c.name;
            }
        EXPECT_EQ(open, 0) << c.name;
    }
}

TEST(TabScore, AStrumIsOneChordAtItsStrokeHoweverFarItsStringsSpreadAndOnsetsTooCloseBecomeGraceNotes)
{
    // 160 BPM sixteenths (94 ms) strummed over 140 ms: each strum's last strings start after the next.
    auto timeline = timelineOf(1.5); // one bar
    // A quarter now lasts 0.375 s, so the 1.5 seconds are exactly one 4/4 bar.
    timeline.tempo = {TempoPoint{0.0, 0.0, 160.0}};
    PlayedTake take;
    const double sixteenth = 60.0 / 160.0 / 4.0;
    // Each strum spreads over 4 x 0.035 = 0.14 s while the next one starts after 0.094 s. Sorted
    // by time alone the notes of neighbouring strums would mix, so they have to be grouped by
    // their stroke.
    for (int i = 0; i < 16; ++i)
        strum(take, i * sixteenth, i * sixteenth + 0.3, static_cast<StrokeId>(i + 1),
              i % 2 == 0 ? StrokeDirection::down : StrokeDirection::up, 0.035);
    const auto score = scoreOf(timeline, take);
    // The last strum starts at 1.406 s, but its high E sounds at 1.546 s, after the bar has ended.
    EXPECT_EQ(score.parts[0].measures.size(), 1u) << "no bar for the spill of the last strum";
    const auto chords = chordsOf(score);
    ASSERT_EQ(chords.size(), 16u);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(chords[static_cast<size_t>(i)].at, i * quarter / 4) << "strum " << i;
        EXPECT_EQ(chords[static_cast<size_t>(i)].event->notes.size(), 5u) << "strum " << i;
        EXPECT_EQ(chords[static_cast<size_t>(i)].event->strum,
                  i % 2 == 0 ? StrokeDirection::down : StrokeDirection::up);
    }

    // Two notes 4 ms apart on one string at 120 BPM: nothing separates them, the first leads in.
    PlayedTake close;
    // 4 ms is about 0.4 units, less than the smallest step a position can express. Neither note
    // may be dropped: the first becomes a grace note and the second, at 48.4 units, takes the beat
    // at 48.
    close.notes = {played(0.5, 0.504, 3, 5), played(0.504, 0.9, 3, 7)};
    const auto graced = scoreOf(timelineOf(2.0), close);
    EXPECT_EQ(writtenNoteCount(graced), 2);
    const auto graceChords = chordsOf(graced);
    ASSERT_EQ(graceChords.size(), 2u);
    EXPECT_TRUE(graceChords[0].event->grace);
    EXPECT_EQ(graceChords[0].event->notes[0].fret, 5);
    EXPECT_EQ(graceChords[1].at, quarter);
    EXPECT_EQ(graceChords[1].event->notes[0].fret, 7);
}

TEST(TabScore, FretsCountFromTheCapoAndHarmonicsSitOnANodeThatSoundsTheirPitch)
{
    struct Case
    {
        const char* name;
        int capo;
        int string; // played, 0 = low E
        int note;
        PlayArticulation articulation;
        int writtenString; // 1 = high E
        int writtenFret;
        TabHarmonic harmonic;
        // Non-zero only for the artificial harmonic, where 16 is the fretted 4 plus 12.
        int touched;
    };
    const auto h = PlayArticulation::harmonic;
    const auto n = TabHarmonic::natural;
    // A natural harmonic's fret follows from how far the pitch lies above the open string: 12
    // semitones give fret 12, 19 give fret 19, 24 give fret 24 or 5, and 28 give fret 4. For
    // example 83 over the G string's 55 is 28 up, so fret 4. The last case is fretted at 4 on the
    // D string, 50 + 4 = 54, and sounds an octave higher at 66.
    const Case cases[] = {
        {"capo 2, fifth fret from the nut", 2, 4, 64, PlayArticulation::sustain, 2, 3, TabHarmonic::none, 0},
        {"capo 5, open under the capo", 5, 5, 69, PlayArticulation::sustain, 1, 0, TabHarmonic::none, 0},
        {"octave node", 0, 5, 76, h, 1, 12, n, 0},
        {"B5 played on the high E, at its 19th-fret node", 0, 5, 83, h, 1, 19, n, 0},
        {"E6 played on the high E, at its 24th-fret node", 0, 5, 88, h, 1, 24, n, 0},
        {"D5 played on the G string, at its 19th-fret node", 0, 3, 74, h, 3, 19, n, 0},
        {"B5 over the G string, 28 semitones up: the lowest of its nodes", 0, 3, 83, h, 3, 4, n, 0},
        {"B4 played on the high E: the B string's octave", 0, 5, 71, h, 2, 12, n, 0},
        {"G5 over the G string: the 5th-fret node", 0, 5, 79, h, 3, 5, n, 0},
        {"G#4 over the low E: the 4th-fret node", 0, 5, 68, h, 6, 4, n, 0},
        {"octave node over a capo at 3", 3, 5, 79, h, 1, 12, n, 0},
        {"F#4: no node gives it, an artificial harmonic", 0, 5, 66, h, 4, 4, TabHarmonic::artificial, 16},
    };
    for (const auto& c : cases)
    {
        StringTuning tuning;
        tuning.capo = c.capo;
        // Works back from the wanted pitch to a fret counted from the nut, so `played` arrives at
        // c.note again. With capo 2, 64 - 59 = 5 goes in and 5 - 2 = 3 must be written.
        auto note = played(0.0, 0.4, c.string, c.note - standardOpenNotes[static_cast<size_t>(c.string)]);
        note.articulation = c.articulation;
        const auto score = scoreOf(timelineOf(2.0), {{note}, {}}, tuning);
        const auto chords = chordsOf(score);
        ASSERT_EQ(chords.size(), 1u) << c.name;
        const auto& written = chords[0].event->notes.at(0);
        EXPECT_EQ(written.string, c.writtenString) << c.name;
        EXPECT_EQ(written.fret, c.writtenFret) << c.name;
        EXPECT_EQ(written.harmonic, c.harmonic) << c.name;
        EXPECT_EQ(written.touchedFret, c.touched) << c.name;
        EXPECT_EQ(written.midiNote, c.note) << c.name;
        // For a harmonic the fret is a place to touch, not the pitch that sounds, so the sum holds
        // only for ordinary notes: 59 + 2 + 3 = 64 in the first case.
        if (c.harmonic == TabHarmonic::none)
        {
            // Staff tuning + capo + fret is the sounding pitch.
            EXPECT_EQ(standardOpenNotes[static_cast<size_t>(6 - written.string)] + c.capo + written.fret,
                      c.note)
                << c.name;
        }
    }
}

TEST(TabScore, ARingingNoteKeepsItsLengthAsLetRingAndAKeptStringIsTiedIntoTheNewChord)
{
    // A picked chord: the A-string C3 rings two beats under eighths on the other strings.
    PlayedTake picked;
    // Only the A string is still sounding when the next notes start; the other three end before
    // the following onset. The one expected span therefore runs from 0 to 1.0 s, two quarters.
    picked.notes = {played(0.0, 1.0, 1, 3), played(0.25, 0.45, 2, 2), played(0.5, 0.7, 3, 0),
                    played(0.75, 0.95, 4, 1)};
    const auto ringing = scoreOf(timelineOf(2.0), picked);
    ASSERT_EQ(ringing.parts[0].spans.size(), 1u);
    EXPECT_EQ(ringing.parts[0].spans[0].kind, TabSpan::Kind::letRing);
    EXPECT_EQ(ringing.parts[0].spans[0].start, 0);
    EXPECT_EQ(ringing.parts[0].spans[0].end, 2 * quarter);

    // A smooth change at beat 3: the D string rings on from the first chord into the second.
    PlayedTake change;
    strum(change, 0.0, 1.0, 1, StrokeDirection::down);
    // Added by hand instead of with `strum`, because this chord needs one string that is held and
    // one that is struck.
    change.strokes.push_back({1.0, 2, StrokeDirection::down, 0});
    auto kept = played(1.0, 1.8, 2, 2, 2);
    kept.joinsPrevious = true;
    auto restruck = played(1.03, 1.8, 3, 4, 2);
    change.notes.push_back(kept);
    change.notes.push_back(restruck);
    const auto score = scoreOf(timelineOf(2.0), change);
    // Includes tied-on chords, since the second chord holds the kept D string and would be skipped
    // if that note came first.
    const auto chords = chordsOf(score, true);
    ASSERT_GE(chords.size(), 2u);
    const auto& second = *chords[1].event;
    // The struck note starts at 1.03 s, or 98.9 units, yet the chord belongs at 96, the time of
    // its stroke.
    EXPECT_EQ(chords[1].at, 2 * quarter) << "the new chord starts on its step";
    ASSERT_EQ(second.notes.size(), 2u);
    const auto dString = std::find_if(second.notes.begin(), second.notes.end(),
                                      [](const TabNote& t) { return t.string == 4; });
    ASSERT_NE(dString, second.notes.end());
    EXPECT_TRUE(dString->tieStop);
    bool tiedOut = false;
    // A tie needs both ends: tieStop in the second chord and tieStart on the same string in the
    // first.
    for (const auto& note : chords[0].event->notes)
        tiedOut = tiedOut || (note.string == 4 && note.tieStart);
    EXPECT_TRUE(tiedOut);
    // A string held by a tie must not be marked as let ring as well.
    EXPECT_TRUE(score.parts[0].spans.empty());
}

TEST(TabScore, MarksOfHowItWasPlayed)
{
    PlayedTake take;
    // Beat 1: two palm-muted chords; beat 2: hammer-on; beat 3: slide; beat 4: one loud chord.
    for (int i = 0; i < 2; ++i)
    {
        strum(take, i * 0.25, i * 0.25 + 0.2, static_cast<StrokeId>(i + 1), StrokeDirection::down, 0.01, 3);
        // Marks every note in the take so far, so this loop has to finish before the unmuted notes
        // are added.
        for (auto& note : take.notes)
            note.articulation = PlayArticulation::mute;
    }
    auto from = played(0.5, 0.75, 3, 5);
    auto hammered = played(0.75, 1.0, 3, 7);
    // The articulation sits on the note that is arrived at. The score shows the link on both ends,
    // as toNext on the note before and as fromPrevious on this one.
    hammered.articulation = PlayArticulation::legato;
    auto slid = played(1.0, 1.5, 3, 9);
    slid.articulation = PlayArticulation::slide;
    take.notes.insert(take.notes.end(), {from, hammered, slid});
    strum(take, 1.5, 1.9, 9, StrokeDirection::up, 0.01, 3);
    // The strum just added has three notes, strings 3 to 5, so they are the last three. At 1.0
    // against the 0.7 that `played` sets, only this chord should get an accent.
    for (size_t i = take.notes.size() - 3; i < take.notes.size(); ++i)
        take.notes[i].loudness = 1.0f;

    const auto score = scoreOf(timelineOf(2.0), take);
    const auto& spans = score.parts[0].spans;
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].kind, TabSpan::Kind::palmMute);
    EXPECT_EQ(spans[0].start, 0);
    EXPECT_EQ(spans[0].end, quarter);
    const auto chords = chordsOf(score);
    // Two muted chords, three single notes and the final strum. The indices used below follow this
    // order.
    ASSERT_EQ(chords.size(), 6u);
    EXPECT_EQ(chords[2].event->notes[0].toNext, TabConnection::hammerOn);
    EXPECT_EQ(chords[3].event->notes[0].fromPrevious, TabConnection::hammerOn);
    EXPECT_EQ(chords[3].event->notes[0].toNext, TabConnection::slideUp);
    EXPECT_EQ(chords[5].event->strum, StrokeDirection::up);
    for (size_t i = 0; i < chords.size(); ++i)
        EXPECT_EQ(chords[i].event->accent, i == 5) << "chord " << i;

    const auto xml = musicXmlTab(score);
    for (const char* mark :
         {"<words>P.M.</words>", "<dashes type=\"stop\" number=\"1\"/>",
          "<slur type=\"start\" number=\"3\"/>", "<hammer-on type=\"start\" number=\"3\">H</hammer-on>",
          "<slide type=\"stop\" number=\"3\"/>", "<accent/>", "<down-bow/>", "<up-bow/>",
          "<midi-program>28</midi-program>"})
        EXPECT_TRUE(xml.contains(mark)) << mark;
    const auto text = textTab(score);
    EXPECT_TRUE(text.contains("PM")) << text;
    EXPECT_TRUE(text.contains("h7")) << text;
    EXPECT_TRUE(text.contains("/9")) << text;
    // The row right above the strings names each strum's direction over the column it starts in.
    const auto lines = juce::StringArray::fromLines(text);
    int top = 0;
    // The high E row is the top line of the tab, so the row before it holds the strum letters. The
    // assertion after the loop makes sure there is such a row.
    while (top < lines.size() && !lines[top].startsWith("e|"))
        ++top;
    ASSERT_GT(top, 0) << text;
    const auto& strums = lines[top - 1];
    // Two down strums and one up; the three single notes get no letter.
    EXPECT_EQ(strums.removeCharacters(" "), "DDU") << text;
    for (int column = 0; column < strums.length(); ++column)
        EXPECT_TRUE(strums[column] == ' ' || lines[top][column] == '2')
            << "a strum letter over its chord at " << column << ": " << text;
}

TEST(TabScore, TimeSignatureChangesMakeTheirBarsAndTheLastChordIsCutAtTheEndWithoutATie)
{
    // 3.5 s is seven quarters, exactly a 4/4 bar followed by a 3/4 bar.
    auto timeline = timelineOf(3.5);
    // A meter's place is given in quarters, not seconds: 4.0 is the start of the second bar, at
    // 2.0 s.
    timeline.meters = {MeterPoint{0.0, 4, 4}, MeterPoint{4.0, 3, 4}};
    PlayedTake take;
    strum(take, 0.0, 0.5, 1, StrokeDirection::down);
    strum(take, 2.0, 9.0, 2, StrokeDirection::down); // rings far into the tail
    const auto score = scoreOf(timeline, take);
    const auto& measures = score.parts[0].measures;
    // The second chord is held until 9.0 s, but the notes must stop with the timeline. There is no
    // third bar, so the last notes must not start a tie either.
    ASSERT_EQ(measures.size(), 2u);
    EXPECT_EQ(measures[0].length, 4 * quarter);
    EXPECT_EQ(measures[1].beats, 3);
    EXPECT_EQ(measures[1].length, 3 * quarter);
    EXPECT_TRUE(measures[1].meterChanges);
    for (const auto& note : measures[1].events.back().notes)
        EXPECT_FALSE(note.tieStart);
    const auto xml = musicXmlTab(score);
    EXPECT_TRUE(xml.contains("<beats>3</beats>"));
    EXPECT_TRUE(textTab(score).contains("3/4"));
}

} // namespace rasmet::notation
