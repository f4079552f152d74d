#pragma once

#include "common/MidiMap.h"
#include "engine/PitchBend.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace rasmet
{

// True for the events that cut the effect tails at their sample: All Sound Off and a note-on of the
// stop key.
inline bool isEffectResetPoint(const juce::MidiMessage& m) noexcept
{
    return m.isAllSoundOff() || (m.isNoteOn() && m.getNoteNumber() == midiKey::stop);
}

// The channel (1..16) of a pitch-wheel message, 0 for any other message.
inline int pitchWheelChannel(const juce::MidiMessageMetadata& m) noexcept
{
    return m.numBytes == 3 && (m.data[0] & 0xf0) == 0xe0 ? (m.data[0] & 0x0f) + 1 : 0;
}

// Walks one block so that every MIDI event reaches the engine at its exact sample, rendering the
// frames between events in runs, and splits the effect processing into spans at every reset point.
// A run of pitch-wheel messages of one channel with nothing else between them is rendered as one
// run with the bend as a lane, which gives the same samples (a stream of bends would otherwise cut
// the rendering into single frames).
//
// The handler provides: processEffects(start, end) for [start, end), resetEffects(),
// handleMidi(const juce::MidiMessage&), renderFrames(start, end) for [start, end) and
// renderFramesBending(start, end, channel, points, count), the points' frames relative to start.
// Events beyond the block and events of more than three bytes are skipped; messages are built on
// the stack.
template <typename Handler>
void walkBlock(const juce::MidiBuffer& midi, int numSamples, Handler& handler)
{
    auto event = midi.cbegin();
    const auto end = midi.cend();
    int splitPoint = 0;
    constexpr int maxBends = 128;
    PitchBendPoint bends[maxBends];

    for (int i = 0; i < numSamples;)
    {
        for (; event != end && (*event).samplePosition <= i; ++event)
        {
            const auto metadata = *event;
            if (metadata.numBytes > 3)
                continue;
            const juce::MidiMessage message(metadata.data, metadata.numBytes,
                                            static_cast<double>(metadata.samplePosition));
            if (isEffectResetPoint(message))
            {
                handler.processEffects(splitPoint, i);
                handler.resetEffects();
                splitPoint = i;
            }
            handler.handleMidi(message);
        }
        const int next = event != end ? juce::jlimit(i + 1, numSamples, (*event).samplePosition) : numSamples;
        const int channel =
            event != end && (*event).samplePosition < numSamples ? pitchWheelChannel(*event) : 0;
        if (channel == 0)
        {
            handler.renderFrames(i, next);
            i = next;
            continue;
        }
        // Bends of this channel up to the next other event, or as many as the lane holds.
        int count = 0;
        int until = numSamples;
        for (; event != end; ++event)
        {
            const auto metadata = *event;
            if (metadata.samplePosition >= numSamples)
                break;
            if (metadata.numBytes > 3)
                continue;
            const int frame = metadata.samplePosition - i;
            const bool sameFrame = count > 0 && bends[count - 1].frame == frame;
            if (pitchWheelChannel(metadata) != channel || (count == maxBends && !sameFrame))
            {
                until = metadata.samplePosition;
                break;
            }
            // Of several at one frame, the last is the one that holds from there.
            const int value = metadata.data[1] | (metadata.data[2] << 7);
            if (sameFrame)
                bends[count - 1].value = value;
            else
                bends[count++] = {frame, value};
        }
        handler.renderFramesBending(i, until, channel, bends, count);
        i = until;
    }
    handler.processEffects(splitPoint, numSamples);
}

} // namespace rasmet
