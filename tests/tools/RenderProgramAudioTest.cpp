/*
 * Measures rendered WAV files: when sound starts, how long they last and whether repeated renders
 * agree. The fixture gives each test its own home folder and adds the small sample library to each
 * command; a test then runs the renderer, reads the WAV back and, where timing matters, finds the
 * starting frames with onsets() or firstSound(). Times convert to frames at 48 kHz, which the
 * first test confirms for the output. The last test reads only the text of --info.
 */
#include "RenderProgramSupport.h"

#include <gtest/gtest.h>

namespace rasmet::test
{
namespace
{
constexpr double rate = 48000.0;

// Adding the magnitudes lets sound in one channel count and keeps opposite phases from cancelling.
// The buffer must have two channels.
float level(const juce::AudioBuffer<float>& audio, int i)
{
    return std::abs(audio.getSample(0, i)) + std::abs(audio.getSample(1, i));
}

// Frames where sound starts after at least `quietFrames` of near silence.
std::vector<int> onsets(const juce::AudioBuffer<float>& audio, int quietFrames)
{
    const float threshold = 1.0e-3f;
    std::vector<int> found;
    // Starting this far back makes sound at frame 0 an onset: 0 - (-quietFrames - 1) exceeds
    // quietFrames by one.
    int lastLoud = -quietFrames - 1;
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        if (level(audio, i) <= threshold)
            continue;
        if (i - lastLoud > quietFrames)
            found.push_back(i);
        // Moves on with each loud frame, so strings that overlap or follow closely count as one
        // onset.
        lastLoud = i;
    }
    return found;
}

// Gives -1 for silence. The threshold is a hundred times lower than in onsets(), to catch the very
// start of a note rather than its rise.
int firstSound(const juce::AudioBuffer<float>& audio)
{
    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (level(audio, i) > 1.0e-5f)
            return i;
    return -1;
}

void expectOnsetsNear(const std::vector<int>& found, const std::vector<double>& expectedSeconds)
{
    // A recording starts 2 ms ahead of its detected onset and the pluck takes a few ms to rise.
    const int lateness = static_cast<int>(0.015 * rate);
    ASSERT_EQ(found.size(), expectedSeconds.size());
    for (size_t i = 0; i < found.size(); ++i)
    {
        // 0.75 s becomes frame 36000, and with 720 frames of lateness the onset must lie in 36000
        // to 36720; one frame early fails.
        const int expected = static_cast<int>(expectedSeconds[i] * rate);
        EXPECT_GE(found[i], expected) << i;
        EXPECT_LE(found[i], expected + lateness) << i;
    }
}

void writeMidi(const juce::File& file, int noteTick)
{
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote(480);
    juce::MidiMessageSequence track;
    auto on = juce::MidiMessage::noteOn(1, 52, 0.8f);
    on.setTimeStamp(noteTick);
    auto off = juce::MidiMessage::noteOff(1, 52);
    off.setTimeStamp(noteTick + 240);
    track.addEvent(on);
    track.addEvent(off);
    midi.addTrack(track);
    juce::FileOutputStream out(file);
    // The stream opens an existing file at its end, so it is rewound and cut to nothing before
    // writing.
    out.setPosition(0);
    out.truncate();
    midi.writeTo(out);
}

class RenderProgramAudio : public ::testing::Test
{
protected:
    ProgramRun render(juce::StringArray arguments)
    {
        arguments.addArray({"--samples", tinyCoreRoot().getFullPathName()});
        return runRender(arguments, home.folder);
    }
    juce::File file(const char* name) const { return home.folder.getChildFile(name); }

    ScopedFolder home;
};
} // namespace

TEST_F(RenderProgramAudio, ChartRendersItsLengthWithEveryStrumOnItsStep)
{
    // Blocks of 4096 frames (85 ms): a stroke applied only at block starts would miss its step.
    const auto out = file("chart.wav");
    // Eight steps fill a 2 s bar, 0.25 s each, so the strokes on steps 0, 3 and 5 fall at 0, 0.75
    // and 1.25 s. Frame 36000 lies between the block starts 32768 and 36864, both outside the
    // accepted range. Reverb is off so that the gaps between strokes can fall quiet.
    const auto run = render({"--chart", "| C | Am |", "--pattern", "D..D.U..", "--tempo", "120", "--block",
                             "4096", "--tail", "0.5", "--set", "reverb=0", "--out", out.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains(out.getFullPathName() + ": 4.50 s, peak ")) << run.output;

    const auto wav = readWav(out);
    EXPECT_EQ(wav.sampleRate, rate);
    EXPECT_EQ(wav.bits, 24u);
    EXPECT_EQ(wav.audio.getNumSamples(), static_cast<int>(4.5 * rate));
    EXPECT_GT(wav.audio.getMagnitude(0, wav.audio.getNumSamples()), 0.05f);
    expectOnsetsNear(onsets(wav.audio, static_cast<int>(0.2 * rate)), {0.0, 0.75, 1.25, 2.0, 2.75, 3.25});
}

TEST_F(RenderProgramAudio, StrumTimeSpreadsTheStringsAsTheStrumLawSays)
{
    // C (x 3 2 0 1 0), five strings, strummed down over 250 ms without humanising: string i of n
    // starts 250 ms * (i / (n - 1))^0.86 after the first.
    const auto out = file("strum.wav");
    const auto run =
        render({"--chart", "| C |", "--pattern", "D.......", "--tempo", "60", "--tail", "0", "--set",
                "reverb=0", "--set", "human=0", "--set", "strum=250", "--out", out.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto wav = readWav(out);
    std::vector<double> expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back(0.25 * std::pow(i / 4.0, 0.86));
    // The expected starts are about 0, 76, 138, 195 and 250 ms. The last gap, 55 ms, is the
    // smallest, and each string must fade early enough to leave 10 ms of quiet before the next.
    expectOnsetsNear(onsets(wav.audio, static_cast<int>(0.01 * rate)), expected);
}

TEST_F(RenderProgramAudio, MidiNoteSoundsAtItsExactSample)
{
    // The same note at tick 0 and at tick 1440 (1.5 s at the default 120 BPM, mid-block): its sound
    // must start exactly 72000 frames later, with silence before it.
    const auto early = file("early.mid");
    const auto late = file("late.mid");
    writeMidi(early, 0);
    writeMidi(late, 1440);
    for (const auto* name : {"early", "late"})
    {
        const auto run = render({"--midi", file(name).withFileExtension("mid").getFullPathName(), "--tail",
                                 "0.3", "--out", file(name).withFileExtension("wav").getFullPathName()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    const auto earlyWav = readWav(file("early.wav"));
    const auto lateWav = readWav(file("late.wav"));
    const int earlyStart = firstSound(earlyWav.audio);
    ASSERT_GE(earlyStart, 0);
    EXPECT_LT(earlyStart, static_cast<int>(0.012 * rate)); // the effects' latency is compensated
    // Comparing the two starts with each other cancels the recording's own lead-in, so the match
    // can be exact to the frame.
    EXPECT_EQ(firstSound(lateWav.audio), earlyStart + 72000);
}

TEST_F(RenderProgramAudio, SameInputGivesTheSameBytesInEitherSampleFormat)
{
    const juce::StringArray chart{"--chart", "| C | G/B | Am7 | F |", "--tempo", "140", "--tail", "1"};
    for (const auto* name : {"a.wav", "b.wav"})
    {
        auto arguments = chart;
        arguments.addArray({"--out", file(name).getFullPathName()});
        ASSERT_EQ(render(arguments).exitCode, 0);
    }
    juce::MemoryBlock a, b;
    ASSERT_TRUE(file("a.wav").loadFileAsData(a));
    ASSERT_TRUE(file("b.wav").loadFileAsData(b));
    EXPECT_GT(a.getSize(), 100000u);
    EXPECT_TRUE(a == b);

    auto arguments = chart;
    arguments.addArray({"--bits", "32", "--out", file("float.wav").getFullPathName()});
    ASSERT_EQ(render(arguments).exitCode, 0);
    const auto integer = readWav(file("a.wav"));
    const auto floating = readWav(file("float.wav"));
    EXPECT_TRUE(floating.floatingPoint);
    EXPECT_EQ(floating.bits, 32u);
    ASSERT_EQ(floating.audio.getNumSamples(), integer.audio.getNumSamples());
    float largest = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < integer.audio.getNumSamples(); ++i)
            largest =
                std::max(largest, std::abs(floating.audio.getSample(c, i) - integer.audio.getSample(c, i)));
    // One step of a 24-bit sample, 2 to the power of -23, is the most that the integer conversion
    // may change.
    EXPECT_LE(largest, 1.0f / 8388608.0f);
}

TEST_F(RenderProgramAudio, SeveralSoundsPlayTheInputInTurnAndTheRootCanBeRemembered)
{
    const auto out = file("two.wav");
    const auto run = render({"--chart", "| C |", "--pattern", "D.......", "--tempo", "120", "--tail", "0.5",
                             "--sound", "Archtop Clean", "--sound", "Humbucker Clean", "--remember-samples",
                             "--out", out.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Two passes of one 2 s bar, a bar apart, then the tail.
    const auto wav = readWav(out);
    // Pass one fills 0 to 2 s, the empty bar 2 to 4 s and pass two 4 to 6 s; the 0.5 s tail makes
    // 6.5 s.
    ASSERT_EQ(wav.audio.getNumSamples(), static_cast<int>(6.5 * rate));
    expectOnsetsNear(onsets(wav.audio, static_cast<int>(0.5 * rate)), {0.0, 4.0});

    const auto pathFile = home.folder.getChildFile(".config/Halvern Audio/Halvern Corvel/samples.path");
    EXPECT_EQ(pathFile.loadFileAsString().trim(), tinyCoreRoot().getFullPathName());
}

TEST_F(RenderProgramAudio, InfoReportsRootStatusSlotsLatencyAndTail)
{
    // Low E is MIDI note 40 in standard tuning, so 28 is an octave lower. The tail is then 8 * 2 +
    // 4 * 1.5 + 0.012 = 22.012 s, printed as 22.01.
    const auto run = render({"--info", "--set", "reverbDecay=4", "--set", "tuneLowE=28"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("Sample root:  " + tinyCoreRoot().getFullPathName() + "\n"))
        << run.output;
    EXPECT_TRUE(
        run.output.contains("Library:      Archtop + Humbucker ready / optional banks not installed"));
    // The counts belong to the small test library and the column padding is part of the match, so
    // a change to either needs these lines updated.
    EXPECT_TRUE(run.output.contains("slot 0  Archtop                        loaded, 846 recordings, "))
        << run.output;
    EXPECT_TRUE(run.output.contains("slot 1  Humbucker                      loaded, 323 recordings, "));
    EXPECT_TRUE(run.output.contains("slot 7  SG Lead                        not loaded"));
    EXPECT_TRUE(run.output.contains("Latency:      ")) << run.output;
    // Low string an octave down doubles the 8 s ring-out; reverb adds 4 * 1.5 + 0.012 s.
    EXPECT_TRUE(run.output.contains("Tail:         22.01 s")) << run.output;
}

} // namespace rasmet::test
