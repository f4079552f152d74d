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
