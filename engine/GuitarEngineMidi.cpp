/*
 * Routes MIDI messages to the chord, note and controller code, and works out what ends when a key
 * or the pedal comes up. Note-ons are tried as gesture keys first, then as control keys, chord
 * keys and plain notes. A key-up marks its voices as released even while the pedal or "let ring"
 * holds them, and releaseSustained later uses those marks to end them. The count of held keys and
 * the chord state, shared with the chord code, decide whether a key-up ends a chord.
 */
#include "engine/GuitarEngine.h"

#include "common/MidiMap.h"
#include "engine/PitchBend.h"
#include "samples/SampleSet.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rasmet
{
// The floor of 0.008, about 1/127, keeps the softest key from becoming silent. A velocity of 127
// at full strength would give 1.27 and is cut to 1.
float GuitarEngine::playedVelocity(int midiVelocity, float settingsVelocity) const noexcept
{
    // A pick strength of 100 (of 127) passes the key velocity through.
    return std::clamp(static_cast<float>(midiVelocity) / 127.0f * settingsVelocity / (100.0f / 127.0f),
                      0.008f, 1.0f);
}

bool GuitarEngine::holdsNotes(int channel) noexcept
{
    // The const view reads the pedal without settling the voices, which taking the channel for
    // writing would do.
    return current.ring || std::as_const(voiceLayer).channels()[channel].sustain;
}

void GuitarEngine::handleMidi(const juce::MidiMessage& m) noexcept
{
    // JUCE reports channel 0 for messages that have no channel, while channels are counted from 1
    // here.
    const int channel = std::clamp(m.getChannel(), 1, engineConfig::channelCount);
    // Both are controller messages, so they must be caught before the isController branch. They
    // stop everything, whichever channel they arrive on.
    if (m.isAllNotesOff() || m.isAllSoundOff())
    {
        allNotesOff();
        return;
    }

    // Velocity 0 is left for isNoteOff(true) below, which treats such a note-on as a release.
    const bool noteOn = m.isNoteOn(); // velocity above 0
    if (noteOn && current.gestureKeys)
        if (const auto* set = voiceLayer.sampleSet(); set != nullptr && set->gestureCount > 0)
        {
            const int count = std::min(set->gestureCount, SampleSet::maxGestures);
            for (int g = 0; g < count; ++g)
                if (set->gestures[static_cast<std::size_t>(g)].key == m.getNoteNumber())
                {
                    voiceLayer.triggerGesture(g, playedVelocity(m.getVelocity(), current.velocity), channel);
                    return;
                }
        }

    // Changing a controller settles the voices (VoiceEngine::channels), so only the messages that
    // change one take the channel for writing.
    if (m.isPitchWheel())
    {
        voiceLayer.channels()[channel].pitchBendRatio = pitchBendRatio(m.getPitchWheelValue());
    }
    else if (m.isChannelPressure())
    {
        voiceLayer.channels()[channel].channelPressure =
            static_cast<float>(m.getChannelPressureValue()) / 127.0f;
    }
    else if (m.isAftertouch())
    {
        voiceLayer.channels()[channel].keyPressure[static_cast<std::size_t>(m.getNoteNumber() & 127)] =
            static_cast<float>(m.getAfterTouchValue()) / 127.0f;
    }
    else if (m.isController())
    {
        handleController(m.getControllerNumber(), m.getControllerValue(), channel);
    }
    else if (noteOn)
    {
        const int k = m.getNoteNumber();
        const float kv = playedVelocity(m.getVelocity(), current.velocity);
        // Tested before the mode, so these keys work in both modes. The strum belongs to no key
        // (-1) and skips no string (mask 0).
        if (k == midiKey::strumDown || k == midiKey::strumUp || k == midiKey::pickChord)
            strum(k == midiKey::strumUp ? -1 : +1, k == midiKey::pickChord, -1, 1, 0, kv,
                  beginStroke(strokeDirection(k == midiKey::strumUp ? -1 : +1, k == midiKey::pickChord)));
        else if (k == midiKey::stop)
            allNotesOff();
        else if (current.midiMode == MidiMode::chordKeys && !current.chordRecognition)
        {
            // Clears the mark of a recognised chord, so that zoneKeyOn does not later take this
            // one for a chord it can continue.
            chord.recognised = false;
            chordKeyOn(k, k, channel, kv, static_cast<float>(m.getVelocity()) / 127.0f);
        }
        else if (inChordZone(k))
            zoneKeyOn(k, channel, kv, static_cast<float>(m.getVelocity()) / 127.0f);
        else
        {
            // Notes mode, or above the chord zone.
            NoteEvent e;
            // Unlike an arpeggiator note, this one names no string and is not marked as a chord
            // note.
            e.time = clock();
            e.note = k;
            e.key = k;
            e.channel = channel;
            e.velocity = kv;
            queue.push(e);
        }
    }
    else if (m.isNoteOff(true))
    {
        noteOff(m.getNoteNumber(), channel);
    }
}

void GuitarEngine::handleController(int controller, int value, int channel) noexcept
{
    switch (controller)
    {
    case midiController::sustain:
    {
        auto& controls = voiceLayer.channels()[channel];
        // The pedal state is stored first; lifting the pedal then ends what earlier key-ups had
        // left ringing.
        controls.sustain = value >= midiController::sustainDownFrom;
        if (!controls.sustain)
            releaseSustained(channel);
        break;
    }
    case midiController::modWheel:
        voiceLayer.channels()[channel].modWheel = static_cast<float>(value) / 127.0f;
        break;
    case midiController::volume:
    // Both controllers write the same value, so the latest message wins and the two are not
    // multiplied.
    case midiController::expression:
        voiceLayer.channels()[channel].volume = static_cast<float>(value) / 127.0f;
        break;
    case midiController::resetAllControllers:
        // A reset can lift the pedal without a pedal message, so the held notes are let go here as
        // well.
        voiceLayer.channels()[channel].resetControllers();
        releaseSustained(channel);
        break;
    default:
        break;
    }
}

void GuitarEngine::noteOff(int k, int channel) noexcept
{
    voiceLayer.channels()[channel].keyPressure[static_cast<std::size_t>(k & 127)] = 0.0f;
    // A key that was not counted as a chord key, such as one above the split, is released as a
    // plain note.
    const bool chordKey = current.midiMode == MidiMode::chordKeys && heldKeys.count(channel, k) > 0;
    if (chordKey)
    {
        if (inChordZone(k))
        {
            zoneKeyOff(k, channel);
            return;
        }
        // With the same key pressed twice, the first release leaves a count of 1 and the chord
        // goes on.
        if (heldKeys.release(channel, k) > 0)
            return;
    }
    keyLetGo(k, channel, chordKey);
}

void GuitarEngine::keyLetGo(int k, int channel, bool chordKey) noexcept
{
    const auto now = clock();
    if (chordKey)
    {
        // Letting go of an earlier chord's key must not stop the present chord. The time noted
        // here starts the 40 ms in which chordKeyOn still continues the arpeggio.
        if (k == chord.lastKey && channel == chord.lastKeyChannel)
        {
            chord.releaseTime = now;
            // This flag halts the arpeggiator, so under the pedal or "let ring" it goes on
            // picking.
            if (!holdsNotes(channel))
                chord.keysReleased = true;
        }
        if (rhythmFollowsKeys())
        {
            // The pattern's notes ring on to its next step, which stops it (unless latched or held
            // by the pedal).
            if (!heldKeys.any() && !current.rhythm.latch &&
                !std::as_const(voiceLayer).channels()[chord.lastKeyChannel].sustain)
                rhythm.requestStop();
            auto& pool = voiceLayer.stringVoices();
            for (int i = 0; i < pool.highWater(); ++i)
                if (auto& v = pool[i]; !v.isFree() && v.key == k && v.channel == channel && !v.keyReleased)
                {
                    // Marked but not faded, and the first release time is kept if the key has
                    // already been let go.
                    v.keyReleased = true;
                    v.releaseTime = now;
                }
            return;
        }
    }
    const bool hold = holdsNotes(channel);
    // Without a hold, the part of a strum not yet sounded is dropped; with one, the strum
    // finishes.
    if (!hold)
        queue.removeIf([k, channel](const NoteEvent& e) { return e.key == k && e.channel == channel; });

    auto& pool = voiceLayer.stringVoices();
    for (int i = 0; i < pool.highWater(); ++i)
    {
        auto& v = pool[i];
        if (v.isFree() || v.key != k || v.channel != channel)
            continue;
        // Set even when the note is held, since releaseSustained looks for this mark once the
        // pedal comes up.
        v.keyReleased = true;
        v.releaseTime = now;
        if (!hold)
            voiceLayer.releaseVoice(v, current.releaseMs);
    }
}

// Makes up for the releases that keyLetGo put off. The rhythm stop comes before the "let ring"
// test, so the pattern can end although its notes may ring on.
void GuitarEngine::releaseSustained(int channel) noexcept
{
    // The pedal held the pattern going after the keys were let go.
    if (rhythmFollowsKeys() && chord.lastKeyChannel == channel && !heldKeys.any() && !current.rhythm.latch)
        rhythm.requestStop();
    if (current.ring)
        return;
    auto& pool = voiceLayer.stringVoices();
    for (int i = 0; i < pool.highWater(); ++i)
    {
        auto& v = pool[i];
        if (!v.isFree() && v.channel == channel && v.keyReleased)
            voiceLayer.releaseVoice(v, current.releaseMs);
    }
    // Notes of keys still down stay queued, as do those struck for no key (negative key).
    queue.removeIf(
        [this, channel](const NoteEvent& e)
        { return e.chordNote && e.channel == channel && e.key >= 0 && !heldKeys.held(channel, e.key); });
    // Now that nothing holds the chord, the arpeggiator stops as it would have at the key-up.
    if (chord.fromKey && chord.lastKeyChannel == channel && !heldKeys.held(channel, chord.lastKey))
        chord.keysReleased = true;
}

} // namespace rasmet
