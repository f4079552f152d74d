/*
 * Plays notes, chords and strums on an engine rig and checks the records that the engine pushes
 * into an attached PlayRecordQueue. The engine tests attach the queue, trigger the playing, render
 * so that the clock moves on, and then drain the queue and filter the records by kind. Voice ids
 * tie a start to its later end or resume, and stroke ids tie starts and joins to the stroke they
 * belong to. The first test works on the queue alone.
 */
#include "engine/EngineRig.h"
#include "engine/PlayRecordQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using namespace rasmet;
using rasmet::test::EngineRig;
using rasmet::test::TinySampleSet;

namespace
{
// Popping empties the queue, so a test that needs several kinds of record keeps the returned
// vector and filters that; a second drain would see just the records pushed since.
std::vector<PlayRecord> drain(PlayRecordQueue& queue)
{
    std::vector<PlayRecord> records;
    PlayRecord r;
    while (queue.pop(r))
        records.push_back(r);
    return records;
}

// Copies the matches in their original order, so the front is the earliest pushed, and the result
// outlives a temporary passed in, as in ofKind(drain(queue), ...).
std::vector<PlayRecord> ofKind(const std::vector<PlayRecord>& records, PlayRecord::Kind kind)
{
    std::vector<PlayRecord> found;
    for (const auto& r : records)
        if (r.kind == kind)
            found.push_back(r);
    return found;
}
} // namespace

TEST(PlayRecordQueue, AFullRingDropsAndCountsWhileKeepingTheOldestInOrder)
{
    // The requested 3 becomes a capacity of 4, so of the six pushes frames 0 to 3 go in, while 4
    // and 5 are refused and counted.
    PlayRecordQueue queue(3);
    EXPECT_EQ(queue.capacity(), 4u);
    for (int i = 0; i < 6; ++i)
    {
        PlayRecord r;
        r.frame = i;
        EXPECT_EQ(queue.push(r), i < 4) << "push " << i;
    }
    EXPECT_EQ(queue.dropped(), 2u);

    PlayRecord r;
    ASSERT_TRUE(queue.pop(r));
    EXPECT_EQ(r.frame, 0);
    // Frame 6 queues up behind 1, 2 and 3. The drop count is a running total: neither the pops nor
    // this successful push change it.
    r.frame = 6;
    EXPECT_TRUE(queue.push(r)); // a freed slot takes records again
    std::vector<std::int64_t> frames;
    while (queue.pop(r))
        frames.push_back(r.frame);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3, 6}));
    EXPECT_EQ(queue.dropped(), 2u);
}

TEST(PlayRecords, StartsCarryStringFretNoteLoudnessAndFrame)
{
    EngineRig rig;
    // With the capo at 2, string 0 at fret 5 still reports 38 + 5 = 43 and string 4 at fret 3
    // reports 59 + 3 = 62: the capo adds nothing to these notes.
    rig.settings.capo = 2;
    rig.settings.openNotes[0] = 38; // drop D: frets count from the nut of this tuning
    rig.apply();
    PlayRecordQueue queue(64);
    rig.engine.attachPlayRecords(&queue);
    // Moves the clock off zero, so that the expected start frame of 10 cannot be met by a record
    // whose frame was left at 0.
    rig.render(10);
    rig.engine.playFretNote(0, 5, 0.5f);
    rig.engine.playFretNote(4, 3, 1.0f);
    rig.render(1);

    const auto starts = ofKind(drain(queue), PlayRecord::Kind::start);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].frame, 10);
    EXPECT_EQ(starts[0].string, 0);
    EXPECT_EQ(starts[0].fret, 5);
    EXPECT_EQ(starts[0].note, 43);
    EXPECT_FLOAT_EQ(starts[0].loudness, 0.5f);
    EXPECT_EQ(starts[0].articulation, PlayArticulation::sustain);
    EXPECT_EQ(starts[1].string, 4);
    EXPECT_EQ(starts[1].note, 62);
    EXPECT_NE(starts[0].voice, starts[1].voice);
}

TEST(PlayRecords, EveryWayAVoiceStopsIsReportedOnceWithItsCause)
{
    struct Case
    {
        const char* name;
        VoiceEndCause cause;
        int frames; // recording length
    };
    const Case cases[] = {
        {"choke", VoiceEndCause::choke, 48000}, {"release", VoiceEndCause::release, 48000},
        {"stop", VoiceEndCause::stop, 48000},   {"steal", VoiceEndCause::steal, 48000},
        {"faded", VoiceEndCause::faded, 300},
    };
    for (const auto& c : cases)
    {
        TinySampleSet::Options options;
        // A recording of 48000 frames outlasts what is rendered here, so the voice ends by the
        // cause provoked below; one of 300 runs out during the final render.
        options.frames = c.frames;
        EngineRig rig(options);
        PlayRecordQueue queue(1024);
        rig.engine.attachPlayRecords(&queue);
        rig.noteOn(45);
        rig.render(100);
        // Choke, release and stop are triggered with no render in between, so their end must carry
        // exactly this frame. A steal comes some renders later and a fade when the recording runs
        // out, so those two are not held to it.
        const std::int64_t at = rig.engine.clock();
        if (c.cause == VoiceEndCause::choke)
            rig.engine.playFretNote(rig.engine.voiceObservables().lastString.load(), 7, 0.5f);
        else if (c.cause == VoiceEndCause::release)
            rig.noteOff(45);
        else if (c.cause == VoiceEndCause::stop)
            rig.engine.allNotesOff();
        else if (c.cause == VoiceEndCause::steal)
        {
            // Other strings only: choked voices keep their slots while they fade, so the pool fills.
            const int first = rig.engine.voiceObservables().lastString.load();
            // With first = 4 the strings run 5, 0, 1, 2, 3 and then again one fret higher. String
            // 4 is left out, as a new note there would end the first voice by choke instead of
            // steal.
            for (int i = 0; i < engineConfig::stringVoiceCount; ++i)
            {
                rig.engine.playFretNote((first + 1 + i % 5) % 6, 1 + i / 5, 0.5f);
                rig.render(1);
            }
        }
        rig.render(400);

        const auto records = drain(queue);
        const auto starts = ofKind(records, PlayRecord::Kind::start);
        ASSERT_FALSE(starts.empty()) << c.name;
        // The choke and steal cases start further voices, which may end too; the id of the
        // earliest start keeps their ends out of the count.
        const auto first = starts.front().voice;
        std::vector<PlayRecord> ends;
        for (const auto& r : ofKind(records, PlayRecord::Kind::end))
            if (r.voice == first)
                ends.push_back(r);
        // One end per voice, even though a choked voice goes on fading in its slot after its end
        // was reported.
        ASSERT_EQ(ends.size(), 1u) << c.name;
        EXPECT_EQ(ends[0].cause, c.cause) << c.name;
        if (c.cause == VoiceEndCause::faded)
        {
            EXPECT_GT(ends[0].frame, 200) << c.name; // where the recording ran out
        }
        else if (c.cause != VoiceEndCause::steal)
        {
            EXPECT_EQ(ends[0].frame, at) << c.name;
        }
        EXPECT_EQ(queue.dropped(), 0u);
    }
}

TEST(PlayRecords, AChordChangeThatKeepsAReleasedStringRingingResumesIt)
{
    EngineRig rig;
    rig.settings.midiMode = MidiMode::chordKeys;
    rig.settings.legato = true;
    rig.settings.strumMs = 0.0f;
    rig.apply();
    PlayRecordQueue queue(256);
    rig.engine.attachPlayRecords(&queue);
    rig.noteOn(48); // C x32010
    rig.render(2000);
    // No frame is rendered between this release and the next key, so a voice's end and its resume
    // can both carry frame 2000, which is why the check below uses <= and not <.
    rig.noteOff(48); // released: every string reports an end
    rig.noteOn(57);  // A x02210 keeps the D string's E and the open high E
    rig.render(2000);

    const auto records = drain(queue);
    const auto resumes = ofKind(records, PlayRecord::Kind::resume);
    // Without this, an empty list would let the loop pass with nothing checked.
    EXPECT_FALSE(resumes.empty());
    for (const auto& r : resumes)
    {
        bool ended = false;
        for (const auto& e : ofKind(records, PlayRecord::Kind::end))
            ended = ended || (e.voice == r.voice && e.frame <= r.frame);
        EXPECT_TRUE(ended) << "a resume follows the voice's end";
    }
}

TEST(PlayRecords, NothingIsReportedOnceDetached)
{
    EngineRig rig;
    PlayRecordQueue queue(16);
    rig.engine.attachPlayRecords(&queue);
    rig.engine.attachPlayRecords(nullptr);
    rig.noteOn(45);
    rig.render(10);
    PlayRecord r;
    EXPECT_FALSE(queue.pop(r));
}

TEST(PlayRecords, EveryStrokeIsAnnouncedAndNamesTheVoicesItStartsWithItsDirection)
{
    struct Case
    {
        const char* name;
        int direction;
        bool pick;
        StrokeDirection expected;
    };
    const Case cases[] = {
        {"down", +1, false, StrokeDirection::down},
        {"up", -1, false, StrokeDirection::up},
        {"picked chord", +1, true, StrokeDirection::pick},
    };
    for (const auto& c : cases)
    {
        EngineRig rig;
        // At 48 kHz 140 ms is 6720 frames, but the second stroke follows after 480. Their starts
        // interleave, so only the stroke id can tell which stroke a voice belongs to.
        rig.settings.strumMs = 140.0f; // the strings of a stroke reach well into the next one
        rig.apply();
        PlayRecordQueue queue(256);
        rig.engine.attachPlayRecords(&queue);
        rig.render(5);
        rig.engine.strumChord(c.direction, c.pick, -1, 1, 0);
        rig.render(480);
        rig.engine.strumChord(c.direction, c.pick, -1, 1, 0);
        // Has to last until the second stroke's final string has started, or its count stays below
        // five; the picked chord is given far more frames for this.
        rig.render(c.pick ? 200000 : 9000);

        const auto records = drain(queue);
        const auto strokes = ofKind(records, PlayRecord::Kind::stroke);
        ASSERT_EQ(strokes.size(), 2u) << c.name;
        EXPECT_EQ(strokes[0].frame, 5) << c.name;
        EXPECT_EQ(strokes[1].frame, 485) << c.name;
        // Zero is what notes without a stroke carry, so an announced stroke must have another id.
        EXPECT_NE(strokes[0].stroke, 0u) << c.name;
        EXPECT_NE(strokes[0].stroke, strokes[1].stroke) << c.name;
        std::map<StrokeId, int> voicesOf;
        for (const auto& r : ofKind(records, PlayRecord::Kind::start))
        {
            EXPECT_EQ(r.direction, c.expected) << c.name;
            ++voicesOf[r.stroke];
        }
        // C x32010: five strings each, the first stroke's later strings sounding after the second began.
        EXPECT_EQ(voicesOf[strokes[0].stroke], 5) << c.name;
        EXPECT_EQ(voicesOf[strokes[1].stroke], 5) << c.name;
        EXPECT_EQ(strokes[0].direction, c.expected) << c.name;
    }
}

TEST(PlayRecords, NotesOfTheirOwnAndArpeggioStepsCarryNoSharedStroke)
{
    EngineRig rig;
    PlayRecordQueue queue(256);
    rig.engine.attachPlayRecords(&queue);
    rig.noteOn(45);
    rig.engine.playFretNote(3, 2, 0.5f);
    rig.render(10);
    rig.settings.arp = true;
    rig.apply();
    // One step at the start and one after each 14400 frames make four; the 10 extra frames let the
    // fourth one start.
    rig.render(3 * 14400 + 10); // tempo 100, eighths: a step every 14400 frames

    std::vector<StrokeId> arpeggioStrokes;
    for (const auto& r : ofKind(drain(queue), PlayRecord::Kind::start))
        if (r.chordNote)
        {
            EXPECT_EQ(r.direction, StrokeDirection::pick);
            arpeggioStrokes.push_back(r.stroke);
        }
        else
        {
            EXPECT_EQ(r.stroke, 0u);
            EXPECT_EQ(r.direction, StrokeDirection::none);
        }
    ASSERT_EQ(arpeggioStrokes.size(), 4u);
    EXPECT_EQ(std::set<StrokeId>(arpeggioStrokes.begin(), arpeggioStrokes.end()).size(), 4u)
        << "each step is a stroke of its own";
}

TEST(PlayRecords, ASmoothChordChangeJoinsTheRingingStringsToTheNewStrum)
{
    EngineRig rig;
    rig.settings.midiMode = MidiMode::chordKeys;
    rig.settings.legato = true;
    rig.apply();
    PlayRecordQueue queue(256);
    rig.engine.attachPlayRecords(&queue);
    rig.noteOn(48); // C x32010
    rig.render(6000);
    // Key 48 is still held, so the kept strings have not ended and are reported as joins, not as
    // resumes.
    rig.noteOn(57); // A x02210 keeps the D string's E, the B string's C and the open high E
    rig.render(6000);

    const auto records = drain(queue);
    const auto strokes = ofKind(records, PlayRecord::Kind::stroke);
    ASSERT_EQ(strokes.size(), 2u);
    const auto joins = ofKind(records, PlayRecord::Kind::join);
    std::set<int> joined;
    for (const auto& r : joins)
    {
        EXPECT_EQ(r.stroke, strokes[1].stroke);
        EXPECT_EQ(r.frame, 6000);
        joined.insert(r.string);
    }
    // Both chords have string 2 at fret 2, string 4 at fret 1 and string 5 open.
    EXPECT_EQ(joined, (std::set<int>{2, 4, 5}));
    std::set<int> restruck;
    for (const auto& r : ofKind(records, PlayRecord::Kind::start))
        if (r.stroke == strokes[1].stroke)
            restruck.insert(r.string);
    // String 1 goes from fret 3 to open and string 3 from open to fret 2, so both are struck
    // again; string 0 is in neither chord.
    EXPECT_EQ(restruck, (std::set<int>{1, 3}));
}
