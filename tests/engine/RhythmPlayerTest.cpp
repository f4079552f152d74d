#include "engine/RhythmPlayer.h"
#include "rhythm/PatternText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace rasmet;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;

struct Fired
{
    std::int64_t frame;
    int cell;
    StepKind kind;
    bool ends;
    bool operator==(const Fired& o) const
    {
        return frame == o.frame && cell == o.cell && kind == o.kind && ends == o.ends;
    }
};

std::ostream& operator<<(std::ostream& out, const Fired& f)
{
    return out << "{" << f.frame << ", cell " << f.cell << ", kind " << static_cast<int>(f.kind)
               << (f.ends ? ", ends" : "") << "}";
}

// A scripted host: the position it reports at the start of each block, and what the player is told
// at given frames. The player is driven as the engine drives it: the block's position first, then
// frame by frame the events of the frame before its due steps.
struct Script
{
    // The song at the start of block b (starting at `frame`); sets the tempo of the block.
    std::function<SongPosition(int block, std::int64_t frame, double& tempo)> song;
    std::function<void(RhythmPlayer&, std::int64_t frame)> at = [](RhythmPlayer&, std::int64_t) {};
    RhythmSettings settings;
    juce::String steps = "D.DU.UDU";
    int blocks = 200;
};

std::vector<Fired> drive(const Script& script)
{
    RhythmPlayer player;
    player.prepare(rate);
    player.setPattern(readPatternText(script.steps).steps);
    std::vector<Fired> fired;
    for (int b = 0; b < script.blocks; ++b)
    {
        const std::int64_t start = static_cast<std::int64_t>(b) * blockSize;
        double tempo = 120.0;
        const auto song = script.song(b, start, tempo);
        player.follow(song, script.settings, tempo, start);
        for (std::int64_t t = start; t < start + blockSize; ++t)
        {
            script.at(player, t);
            while (player.playing() && t >= player.nextFrame())
            {
                const auto due = player.take(t);
                fired.push_back({t, due.patternCell, due.step.kind, due.ends});
            }
        }
    }
    return fired;
}

// A host playing at a steady tempo from `ppq` at frame 0, in 4/4.
SongPosition steadyHost(std::int64_t frame, double bpm, double startPpq, int numerator = 4)
{
    SongPosition s;
    s.known = true;
    s.playing = true;
    s.ppq = startPpq + static_cast<double>(frame) / rate * bpm / 60.0;
    s.hasTimeSignature = true;
    s.numerator = numerator;
    s.denominator = 4;
    s.hasBarStart = true;
    s.barStartPpq = std::floor(s.ppq / numerator + 1.0e-9) * numerator;
    return s;
}

auto startAt(std::int64_t frame, RhythmPlayer::Source source = RhythmPlayer::Source::keys)
{
    return [frame, source](RhythmPlayer& p, std::int64_t t)
    {
        if (t == frame)
            p.chordArrived(source, t);
    };
}
} // namespace

TEST(RhythmPlayer, StartedMidBarPlaysTheStepThatBarPositionCallsFor)
{
    Script script;
    script.song = [](int, std::int64_t f, double& tempo)
    {
        tempo = 120.0;
        return steadyHost(f, 120.0, 1.25); // a quarter after beat 2
    };
    script.at = startAt(0);
    script.blocks = 100; // one second: 24000 frames a quarter
    const auto fired = drive(script);
    const std::vector<Fired> expected{{6000, 3, StepKind::up, false},
                                      {18000, 4, StepKind::rest, false},
                                      {30000, 5, StepKind::up, false},
                                      {42000, 6, StepKind::down, false}};
    EXPECT_EQ(fired, expected);
}

TEST(RhythmPlayer, StaysOnTheHostGridThroughLoopsJumpsAndTempoChanges)
{
    Script script;
    // Two beats at 120, the loop back to the bar start, a jump to the second eighth of beat one,
    // then the tempo halves on beat two.
    script.song = [](int b, std::int64_t f, double& tempo)
    {
        tempo = 120.0;
        if (b < 100)
            return steadyHost(f, 120.0, 0.0);
        if (b < 150)
            return steadyHost(f - 48000, 120.0, 0.0);
        if (b < 175)
            return steadyHost(f - 72000, 120.0, 0.75);
        tempo = 60.0;
        auto s = steadyHost(f - 84000, 60.0, 1.25);
        return s;
    };
    script.at = startAt(0);
    script.blocks = 225;
    const auto fired = drive(script);
    const std::vector<Fired> expected{
        {0, 0, StepKind::down, false},     {12000, 1, StepKind::rest, false},
        {24000, 2, StepKind::down, false}, {36000, 3, StepKind::up, false},
        {48000, 0, StepKind::down, false}, {60000, 1, StepKind::rest, false},
        {78000, 2, StepKind::down, false}, // the jump lands at 0.75: beat two comes a quarter later
        {96000, 3, StepKind::up, false},   // at 60 bpm from ppq 1.25: the and of two is a quarter away
    };
    EXPECT_EQ(fired, expected);
}

TEST(RhythmPlayer, FollowsTimeSignatureChangesAndLongerPatterns)
{
    Script script;
    script.settings.bars = 2;
    script.steps = "D.D.D.D. UUUUUU"; // a 4/4 bar, then a 3/4 bar
    // Bar 0 in 4/4, then 3/4 from ppq 4.
    script.song = [](int, std::int64_t f, double& tempo)
    {
        tempo = 120.0;
        auto s = steadyHost(f, 120.0, 0.0);
        if (s.ppq >= 4.0 - 1.0e-9)
        {
            s.numerator = 3;
            s.barStartPpq = 4.0 + std::floor((s.ppq - 4.0) / 3.0 + 1.0e-9) * 3.0;
            s.hasBarCount = true;
            s.barCount = 1 + static_cast<std::int64_t>(std::floor((s.ppq - 4.0) / 3.0 + 1.0e-9));
        }
        return s;
    };
    script.at = startAt(0);
    script.blocks = 550; // 5.5 s: 11 quarters
    const auto fired = drive(script);
    ASSERT_GE(fired.size(), 8u + 6u + 6u);
    // Bar 1 (3/4) holds six eighths from frame 96000; as the pattern's second bar it plays from
    // cell 6 (a 3/4 bar of the pattern has six cells).
    EXPECT_EQ(fired[8], (Fired{96000, 6, StepKind::down, false})); // "D." again: cells wrap the text
    EXPECT_EQ(fired[13].frame, 96000 + 5 * 12000);
    // Bar 2 starts at ppq 7: the pattern's first bar again.
    EXPECT_EQ(fired[14], (Fired{168000, 0, StepKind::down, false}));
}

TEST(RhythmPlayer, SwingMovesEverySecondStepLater)
{
    for (const auto& [swing, offBeat] : {std::pair{0.5f, 18000}, std::pair{1.0f / 3.0f, 16000}})
    {
        Script script;
        script.settings.swing = swing;
        script.steps = "DUDU";
        script.song = [](int, std::int64_t f, double& tempo)
        {
            tempo = 120.0;
            return steadyHost(f, 120.0, 0.0);
        };
        script.at = startAt(0);
        script.blocks = 60;
        const auto fired = drive(script);
        ASSERT_GE(fired.size(), 3u);
        EXPECT_EQ(fired[0].frame, 0);
        EXPECT_EQ(fired[1].frame, offBeat);
        EXPECT_EQ(fired[2].frame, 24000);
    }
}

TEST(RhythmPlayer, WithoutAPlayingHostRunsFromTheFirstChordAtTheTempo)
{
    Script script;
    script.song = [](int b, std::int64_t, double& tempo)
    {
        tempo = b < 100 ? 100.0 : 150.0;
        SongPosition stopped;
        stopped.known = true; // a stopped host
        return stopped;
    };
    script.at = startAt(1000);
    script.blocks = 150;
    const auto fired = drive(script);
    ASSERT_GE(fired.size(), 5u);
    // 14400 frames an eighth at 100 bpm; from frame 48000 an eighth is 9600 frames.
    EXPECT_EQ(fired[0], (Fired{1000, 0, StepKind::down, false}));
    EXPECT_EQ(fired[1].frame, 15400);
    EXPECT_EQ(fired[3].frame, 44200);
    EXPECT_EQ(fired[4].frame, 48000 + 7067); // (14400 - 3800) frames at 100 bpm left, at 150
}

TEST(RhythmPlayer, AChordChangesAtTheNextStepOrAtOnce)
{
    const auto host = [](int, std::int64_t f, double& tempo)
    {
        tempo = 120.0;
        return steadyHost(f, 120.0, 0.0);
    };
    // Next step: a chord 250 ms into beat two waits for its and; one 10 ms late plays its step then.
    Script next;
    next.song = host;
    next.blocks = 100;
    next.at = [](RhythmPlayer& p, std::int64_t t)
    {
        if (t == 30000 || t == 36480)
            p.chordArrived(RhythmPlayer::Source::keys, t);
    };
    EXPECT_EQ(drive(next),
              (std::vector<Fired>{{36000, 3, StepKind::up, false}, {36480, 3, StepKind::up, false}}));

    // At once: the stroke of the cell the chord falls in, a down strum on a rest.
    Script atOnce = next;
    atOnce.settings.change = RhythmChordChange::atOnce;
    atOnce.at = [](RhythmPlayer& p, std::int64_t t)
    {
        if (t == 18000 || t == 30000)
            p.chordArrived(RhythmPlayer::Source::keys, t);
    };
    EXPECT_EQ(drive(atOnce), (std::vector<Fired>{{18000, 1, StepKind::down, false},
                                                 {24000, 2, StepKind::down, false},
                                                 {30000, 2, StepKind::down, false},
                                                 {36000, 3, StepKind::up, false}}));
}

TEST(RhythmPlayer, LettingGoStopsAtTheNextStep)
{
    Script script;
    script.song = [](int, std::int64_t f, double& tempo)
    {
        tempo = 120.0;
        return steadyHost(f, 120.0, 0.0);
    };
    script.at = [](RhythmPlayer& p, std::int64_t t)
    {
        if (t == 0)
            p.chordArrived(RhythmPlayer::Source::keys, t);
        if (t == 13000)
            p.requestStop();
    };
    script.blocks = 100;
    EXPECT_EQ(drive(script), (std::vector<Fired>{{0, 0, StepKind::down, false},
                                                 {12000, 1, StepKind::rest, false},
                                                 {24000, 2, StepKind::rest, true}}));
}
