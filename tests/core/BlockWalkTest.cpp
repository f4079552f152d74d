#include "core/BlockWalk.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace rasmet;

namespace
{
struct RecordingHandler
{
    std::vector<std::pair<int, int>> spans;
    std::vector<int> resetsBeforeFrame;
    std::vector<std::pair<int, int>> midiAtFrame; // (frame about to render, note)
    int nextFrame = 0;

    void processEffects(int start, int end) { spans.emplace_back(start, end); }
    void resetEffects() { resetsBeforeFrame.push_back(nextFrame); }
    void handleMidi(const juce::MidiMessage& m) { midiAtFrame.emplace_back(nextFrame, m.getNoteNumber()); }
    void renderFrames(int, int end) { nextFrame = end; }

    struct BentRun
    {
        int start, end, channel;
        std::vector<std::pair<int, int>> points; // (frame from start, wheel value)
    };
    std::vector<BentRun> bentRuns;
    void renderFramesBending(int start, int end, int channel, const PitchBendPoint* points, int count)
    {
        BentRun run{start, end, channel, {}};
        for (int k = 0; k < count; ++k)
            run.points.emplace_back(points[k].frame, points[k].value);
        bentRuns.push_back(run);
        nextFrame = end;
    }
};
} // namespace

TEST(BlockWalk, StopKeySplitsTheEffectSpansAtItsSample)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, 0.5f), 10);
    midi.addEvent(juce::MidiMessage::noteOn(1, 29, 0.5f), 100);
    RecordingHandler handler;
    walkBlock(midi, 512, handler);

    ASSERT_EQ(handler.spans.size(), 2u);
    EXPECT_EQ(handler.spans[0], std::make_pair(0, 100));
    EXPECT_EQ(handler.spans[1], std::make_pair(100, 512));
    ASSERT_EQ(handler.resetsBeforeFrame.size(), 1u);
    EXPECT_EQ(handler.resetsBeforeFrame[0], 100);
    ASSERT_EQ(handler.midiAtFrame.size(), 2u);
    EXPECT_EQ(handler.midiAtFrame[0], std::make_pair(10, 60));
    EXPECT_EQ(handler.midiAtFrame[1], std::make_pair(100, 29));
}

TEST(BlockWalk, ResetPointsAndSkippedEvents)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::allSoundOff(1), 0);
    midi.addEvent(juce::MidiMessage::noteOff(1, 29), 20);      // a note-off of the stop key is no reset point
    midi.addEvent(juce::MidiMessage::noteOn(1, 29, 0.0f), 30); // velocity 0 is a note-off
    const juce::uint8 sysex[] = {0xf0, 0x7d, 0x01, 0x02, 0xf7};
    midi.addEvent(sysex, 5, 40);                               // more than three bytes: skipped
    midi.addEvent(juce::MidiMessage::noteOn(1, 64, 0.5f), 64); // beyond the block: never seen
    RecordingHandler handler;
    walkBlock(midi, 64, handler);

    ASSERT_EQ(handler.spans.size(), 2u);
    EXPECT_EQ(handler.spans[0], std::make_pair(0, 0));
    EXPECT_EQ(handler.spans[1], std::make_pair(0, 64));
    EXPECT_EQ(handler.midiAtFrame.size(), 3u);
}

// Bends of one channel with nothing else between them render as one run with the bend as a lane;
// any other message, a bend of another channel or the block's end closes the run, and of two bends
// at one frame the later holds.
TEST(BlockWalk, RunsOfBendsOfOneChannelRenderAsLanes)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 9000), 0); // before the first frame: handled
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 9100), 5);
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 9200), 6);
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 9300), 6);
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 9400), 9);
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, 0.5f), 20);
    midi.addEvent(juce::MidiMessage::pitchWheel(2, 100), 30);
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 200), 31);
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 300), 600); // beyond the block: skipped
    RecordingHandler handler;
    walkBlock(midi, 64, handler);

    // Handled one by one: the bend at the first frame, the note, and the bend that starts a frame.
    ASSERT_EQ(handler.midiAtFrame.size(), 3u);
    EXPECT_EQ(handler.midiAtFrame[1], std::make_pair(20, 60));
    EXPECT_EQ(handler.midiAtFrame[2].first, 31);
    ASSERT_EQ(handler.bentRuns.size(), 2u);
    const auto& first = handler.bentRuns[0];
    EXPECT_EQ(first.start, 0);
    EXPECT_EQ(first.end, 20);
    EXPECT_EQ(first.channel, 1);
    const std::vector<std::pair<int, int>> points{{5, 9100}, {6, 9300}, {9, 9400}};
    EXPECT_EQ(first.points, points);
    EXPECT_EQ(handler.bentRuns[1].start, 20);
    EXPECT_EQ(handler.bentRuns[1].end, 31);
    EXPECT_EQ(handler.bentRuns[1].channel, 2);
    EXPECT_EQ(handler.bentRuns[1].points, (std::vector<std::pair<int, int>>{{10, 100}}));
    EXPECT_EQ(handler.nextFrame, 64);
}
