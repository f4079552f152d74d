#pragma once

#include "common/MidiMap.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace rasmet
{

// True for the events that cut the effect tails at their sample: All Sound Off and a note-on of the
// stop key.
inline bool isEffectResetPoint(const juce::MidiMessage& m) noexcept
{
    return m.isAllSoundOff() || (m.isNoteOn() && m.getNoteNumber() == midiKey::stop);
}

// Walks one block so that every MIDI event reaches the engine at its exact sample, rendering the
// frames between events in runs, and splits the effect processing into spans at every reset point.
//
// The handler provides: processEffects(start, end) for [start, end), resetEffects(),
// handleMidi(const juce::MidiMessage&) and renderFrames(start, end) for [start, end). Events beyond
// the block and events of more than three bytes are skipped; messages are built on the stack.
template <typename Handler>
void walkBlock(const juce::MidiBuffer& midi, int numSamples, Handler& handler)
{
    auto event = midi.cbegin();
    const auto end = midi.cend();
    int splitPoint = 0;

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
        handler.renderFrames(i, next);
        i = next;
    }
    handler.processEffects(splitPoint, numSamples);
}

} // namespace rasmet
