#include "engine/EngineRig.h"
#include "engine/PlayRecordQueue.h"
#include "rhythm/PatternText.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace rasmet;
using rasmet::test::EngineRig;

namespace
{
constexpr int eighth = 14400; // frames of an eighth at 100 bpm, 48 kHz

// The tiny guitar in Chord keys mode with the rhythm player on, without a host: the pattern runs
// from the first key at 100 bpm. Blocks of 480 frames; `at` runs before each frame renders.
struct RhythmRig : EngineRig
{
    explicit RhythmRig(const char* steps = "D.DU.UDU")
    {
        settings.midiMode = MidiMode::chordKeys;
        settings.rhythm.on = true;
        settings.tempo = 100.0;
        apply();
        engine.setRhythmPattern(readPatternText(steps).steps);
        engine.attachPlayRecords(&records);
    }

    void play(
        int frames, const std::function<void(std::int64_t)>& at = [](std::int64_t) {})
    {
        for (int f = 0; f < frames; ++f)
        {
            const auto now = engine.clock();
            if (now % 480 == 0)
            {
                apply();
                engine.followSong(song);
            }
            at(now);
            engine.renderFrame(&left, &right);
            output.push_back(left);
            PlayRecord r;
            while (records.pop(r))
                played.push_back(r);
        }
    }

    std::vector<PlayRecord> starts() const
    {
        std::vector<PlayRecord> found;
        for (const auto& r : played)
            if (r.kind == PlayRecord::Kind::start)
                found.push_back(r);
        return found;
    }
    // The frames strokes began on.
    std::vector<std::int64_t> strokeFrames() const
    {
        std::vector<std::int64_t> frames;
        for (const auto& r : played)
            if (r.kind == PlayRecord::Kind::stroke)
                frames.push_back(r.frame);
        return frames;
    }

    PlayRecordQueue records{1 << 14};
    std::vector<PlayRecord> played;
    SongPosition song; // no host
};
} // namespace

TEST(RhythmEngine, ChordKeysPlayThePatternAndStopAtTheStepAfterTheRelease)
{
    for (const bool latch : {false, true})
    {
        SCOPED_TRACE(latch ? "latched" : "not latched");
        RhythmRig rig;
        rig.settings.rhythm.latch = latch;
        rig.play(8 * eighth,
                 [&](std::int64_t t)
                 {
                     if (t == 0)
                         rig.noteOn(48); // C: x 3 2 0 1 0
                     if (t == 3 * eighth + 100)
                         rig.noteOff(48);
                 });
        const std::vector<std::int64_t> untilRelease{0, 2 * eighth, 3 * eighth};
        const std::vector<std::int64_t> latched{0,          2 * eighth, 3 * eighth,
                                                5 * eighth, 6 * eighth, 7 * eighth};
        EXPECT_EQ(rig.strokeFrames(), latch ? latched : untilRelease);

        // A down strum from the A string, an up strum from the high E; the key's release leaves them
        // ringing until the next step.
        const auto starts = rig.starts();
        ASSERT_GE(starts.size(), 15u);
        EXPECT_EQ(starts[0].frame, 0);
        EXPECT_EQ(starts[0].string, 1);
        EXPECT_EQ(starts[0].direction, StrokeDirection::down);
        EXPECT_EQ(starts[10].frame, 3 * eighth);
        EXPECT_EQ(starts[10].string, 5);
        EXPECT_EQ(starts[10].direction, StrokeDirection::up);
        // Every voice still sounding at the stop is released there (the tiny guitar's high strings
        // may have died away already).
        int releasedAtStop = 0;
        for (const auto& r : rig.played)
            if (r.kind == PlayRecord::Kind::end && r.cause == VoiceEndCause::release)
            {
                EXPECT_EQ(r.frame, 4 * eighth);
                ++releasedAtStop;
            }
        if (latch)
            EXPECT_EQ(releasedAtStop, 0);
        else
            EXPECT_GE(releasedAtStop, 4);
    }
}

TEST(RhythmEngine, StepsStrikeTheirStringsWithTheirStrength)
{
    RhythmRig rig(">DdXBA12-");
    rig.play(8 * eighth,
             [&](std::int64_t t)
             {
                 if (t == 0)
                     rig.noteOn(48, 64);
             });
    const auto starts = rig.starts();
    // Five strings for each of the three strums, then one string for each of the next four steps.
    ASSERT_EQ(starts.size(), 3u * 5u + 4u);
    const auto& accented = starts[0];
    const auto& soft = starts[5];
    EXPECT_EQ(accented.string, 1);
    EXPECT_EQ(soft.string, 1);
    EXPECT_NEAR(soft.loudness / accented.loudness, 0.5f / 1.25f, 1.0e-5f);
    // The key's velocity through the pick strength of 0.78 (100/127 passes it as it is).
    EXPECT_NEAR(accented.loudness, 64.0f / 100.0f * 0.78f * 1.25f * (1.0f - 0.023f), 1.0e-5f);

    // The chucka: a muted down strum (its cell is even), dark and short.
    for (int i = 10; i < 15; ++i)
    {
        EXPECT_EQ(starts[static_cast<size_t>(i)].articulation, PlayArticulation::mute);
        EXPECT_EQ(starts[static_cast<size_t>(i)].direction, StrokeDirection::down);
    }
    EXPECT_EQ(starts[10].frame, 2 * eighth);

    // Bass, alternate bass, string 1 (high E) and string 2 (B), each on its step.
    const int strings[] = {1, 2, 5, 4};
    for (int i = 0; i < 4; ++i)
    {
        const auto& pluck = starts[static_cast<size_t>(15 + i)];
        EXPECT_EQ(pluck.string, strings[i]);
        EXPECT_EQ(pluck.frame, (3 + i) * eighth);
        EXPECT_EQ(pluck.direction, StrokeDirection::pick);
    }

    // The stop damps whatever rings.
    int damped = 0;
    for (const auto& r : rig.played)
        if (r.kind == PlayRecord::Kind::end && r.frame == 7 * eighth)
            ++damped;
    EXPECT_GE(damped, 1);
    EXPECT_TRUE(rig.voices().empty());
}

TEST(RhythmEngine, HoldingTheParameterChordPlaysAsTheStrumButtonsOnTheSteps)
{
    // The renderer's chart and the editor's audition hold the parameter chord; their strums must be
    // the strum buttons' exactly, humanising draws included.
    RhythmRig held;
    EngineRig buttons;
    for (auto* rig : {static_cast<EngineRig*>(&held), &buttons})
    {
        rig->settings.human = 0.3f;
        rig->settings.midiMode = MidiMode::notes;
        rig->apply();
    }
    held.settings.rhythm.on = true;
    const int frames = 16 * eighth;
    held.play(frames,
              [&](std::int64_t t)
              {
                  if (t == 0)
                      held.engine.holdRhythm(true);
              });

    const char* steps = "D.DU.UDU";
    for (int f = 0; f < frames; ++f)
    {
        if (f % eighth == 0)
        {
            const char step = steps[(f / eighth) % 8];
            if (step != '.')
                buttons.engine.strumChord(step == 'U' ? -1 : +1, false, -1, 1, 0);
        }
        buttons.render(1);
    }
    ASSERT_EQ(held.output.size(), buttons.output.size());
    EXPECT_TRUE(held.output == buttons.output);
    EXPECT_GT(*std::max_element(held.output.begin(), held.output.end()), 0.01f);
}
