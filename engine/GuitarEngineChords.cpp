/*
 * Turns chords into timed string notes, and carries ringing strings over from one chord to the
 * next. A chord key resolves its shape first, then decides the fate of the old chord's notes, then
 * updates the chord state, and last hands over to the rhythm player, a strum or the arpeggiator.
 * Strums and picks go into the shared event queue rather than straight to the voices. With chord
 * recognition, several held keys are reduced to one chord key, and notes and voices are relabelled
 * when that key changes, since a release finds them by key and channel.
 */
#include "engine/GuitarEngine.h"

#include "harmony/VoicingSearch.h"
#include "samples/Recording.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{
namespace
{
std::size_t at(int index) noexcept
{
    return static_cast<std::size_t>(index);
}

// A string the shape leaves out (negative fret) gives -1, which matches no MIDI note. Fret 3 on an
// open note of 40 gives 43.
int noteOf(const ChordShape& shape, int s) noexcept
{
    const int fret = shape.frets[at(s)];
    return fret >= 0 ? fret + shape.openNotes[at(s)] : -1;
}
} // namespace

void GuitarEngine::strumChord(int direction, bool pickChord, int note, int channel, int skipMask) noexcept
{
    strum(direction, pickChord, note, channel, skipMask, current.velocity,
          beginStroke(strokeDirection(direction, pickChord)));
}

StrokeDirection GuitarEngine::strokeDirection(int direction, bool pick) noexcept
{
    return strokeDirectionOf(direction, pick);
}

StrokeId GuitarEngine::beginStroke(StrokeDirection direction) noexcept
{
    if (++lastStroke == 0) // 0 names no stroke; a wrap after four billion strokes skips it
        ++lastStroke;
    voiceLayer.recordStroke(lastStroke, direction);
    return lastStroke;
}

void GuitarEngine::strum(int direction, bool pick, int key, int channel, int skipMask, float velocity,
                         StrokeId stroke, bool muted) noexcept
{
    // The shape is looked up at the moment of the strum, so chordKeyOn publishes its key before
    // calling here.
    const ChordShape shape = currentChordShape();
    StrokeRequest request = strokeRequest(key, channel, velocity, stroke);
    request.direction = direction;
    request.pick = pick;
    request.muted = muted;
    // Bit s stands for string s, in the form smoothChange returns: strings already carried into
    // the chord are not struck again.
    request.skipMask = skipMask;
    std::array<NoteEvent, 10> notes;
    const int count = strokeNotes(shape, request, random, notes);
    for (int i = 0; i < count; ++i)
        queue.push(notes[static_cast<std::size_t>(i)]);
}

StrokeRequest GuitarEngine::strokeRequest(int key, int channel, float velocity,
                                          StrokeId stroke) const noexcept
{
    StrokeRequest r;
    r.velocity = velocity;
    r.human = current.human;
    r.strumMs = current.strumMs;
    r.sampleRate = voiceLayer.sampleRate();
    r.pickStepFrames = stepLength();
    r.pickPattern = current.pattern;
    r.now = clock();
    r.key = key;
    r.channel = channel;
    r.stroke = stroke;
    return r;
}

// The new shape is worked out before any chord state changes, because the legato test compares it
// with chord.lastShape.
void GuitarEngine::chordKeyOn(int pressed, int k, int channel, float keyVelocity, float rawVelocity) noexcept
{
    // The mirror holds the new key just for chordRequest() and is then put back; the change of
    // chord key itself comes later, at publishChord.
    const int shown = chordKeyMirror;
    chordKeyMirror = k; // the request below is the new chord's
    ChordShapeCache::Request request = chordRequest();
    chordKeyMirror = shown;
    const ChordShape shape = chordShapeFor(chordLibrary, request);

    const auto now = clock();
    bool continues = false;
    int keep = 0;
    // Only a strum takes the ringing strings in: a running arpeggio goes on picking past them, and
    // the rhythm player strikes the chord on its own steps.
    const StrokeId stroke = arp.running || current.rhythm.on
                                ? 0
                                : beginStroke(strokeDirection(current.stroke == StrokeKind::strumUp ? -1 : +1,
                                                              current.stroke == StrokeKind::pickChord));
    if (current.rhythm.on)
    {
        // The pattern plays the chord on its steps: nothing is struck or damped here.
    }
    else if (current.legato && chord.active && shape.frets != chord.lastShape.frets)
    {
        // A gap of under 40 ms between chords (1920 frames at 48 kHz) still counts as legato for
        // the arpeggio. A negative releaseTime means no release has been noted.
        const bool recentlyReleased =
            chord.releaseTime >= 0 && now - chord.releaseTime < 0.04 * voiceLayer.sampleRate();
        continues = chord.fromKey && (!chord.keysReleased || recentlyReleased) && arp.running;
        if (continues)
        {
            const double step = stepLength();
            // Skips missed steps while staying on the old grid. With a next step at 1000, a step
            // of 500 and the clock at 2200, it moves to 2500 and stepIndex grows by 3. The step
            // length must be positive for the loop to end. A step due now or one frame ago is left
            // for tickArpeggiator to play.
            while (arp.nextStepTime < static_cast<double>(now - 1))
            {
                arp.nextStepTime += step;
                ++arp.stepIndex;
            }
        }
        // Notes still waiting belong to the old shape and would otherwise sound after the change.
        queue.clear();
        keep = smoothChange(shape, k, channel, stroke);
    }
    else
    {
        // Nothing is carried over here: keep stays 0, so a strum that follows skips no string.
        queue.clear();
    }

    publishChord(k);
    // Counts the physical key, which in the chord zone may differ from the chord key k, because
    // the key-up will name the physical one.
    heldKeys.press(channel, pressed);
    chord.lastShape = shape;
    chord.lastKey = k;
    chord.lastKeyChannel = channel;
    chord.keysReleased = false;
    chord.fromKey = true;
    chord.active = true;
    chord.releaseTime = -1;
    // Kept without the pick strength, since tickArpeggiator applies that setting itself on each
    // step; storing keyVelocity would apply it twice.
    chord.lastKeyVelocity = rawVelocity;

    if (current.rhythm.on)
        rhythm.chordArrived(RhythmPlayer::Source::keys, now);
    else if (!arp.running)
        strum(current.stroke == StrokeKind::strumUp ? -1 : +1, current.stroke == StrokeKind::pickChord, k,
              channel, keep, keyVelocity, stroke);
    else if (!continues)
    {
        // A fresh arpeggio starts at the first string of its order, with its first pick due at
        // once.
        arp.stepIndex = 0;
        arp.nextStepTime = static_cast<double>(now);
    }
}

// Goes through the sounding chord voices and returns a mask of the strings the new chord takes
// over. A voice on a wrong note is damped, a usable one is handed to the new key, and one that
// cannot be taken over stays out of the mask so that a strum strikes its string anew.
int GuitarEngine::smoothChange(const ChordShape& shape, int k, int channel, StrokeId stroke) noexcept
{
    const auto now = clock();
    const double recent = 0.04 * voiceLayer.sampleRate();
    // 18 % of the release time, within 12 to 45 ms: a release of 100 ms gives 18 ms, 50 ms gives
    // 12 and 300 ms gives 45.
    const double changeMs = std::clamp(static_cast<double>(current.releaseMs) * 0.18, 12.0, 45.0);
    // A rise over 5 ms, 1/240 at 48 kHz. The lower bound of one frame keeps the step from
    // exceeding 1.
    const float fadeInStep = 1.0f / static_cast<float>(std::max(0.005 * voiceLayer.sampleRate(), 1.0));
    int mask = 0;
    auto& pool = voiceLayer.stringVoices();
    for (int i = 0; i < pool.highWater(); ++i)
    {
        auto& v = pool[i];
        if (v.isFree() || !v.chordNote)
            continue;
        if (noteOf(shape, v.string) != v.note)
        {
            voiceLayer.releaseVoice(v, changeMs);
            continue;
        }
        // A voice too quiet, or within two frames of its recording's end, would leave the string
        // silent in the new chord.
        const bool audible =
            v.level * v.envelope >= engineConfig::silenceLevel && v.position < v.recording->frameCount - 2;
        const bool justReleased = v.releaseTime >= 0 && now - v.releaseTime < recent;
        // A fading voice is brought back just when its key was let go within the last 40 ms, as
        // happens between two chords played in quick succession.
        if (!voiceLayer.isLastVoiceOn(v) || v.channel != channel || !audible || (v.fading && !justReleased))
            continue;
        // From here on the new key's release ends this voice, and the old key's release no longer
        // finds it.
        v.key = k;
        if (v.fading)
            voiceLayer.recordResume(v);
        if (stroke != 0)
        {
            v.stroke = stroke;
            voiceLayer.recordJoin(v);
        }
        v.fading = false;
        v.keyReleased = false;
        v.releaseTime = -1;
        // The rise starts from the present level, so the sound does not jump. The fadeTo test also
        // catches a voice still at full level whose fade down has been set up.
        if (v.level < 1.0f || v.fadeTo != 1.0f)
        {
            v.fadeFrom = v.level;
            v.fadeTo = 1.0f;
            v.fadeProgress = 0.0f;
            v.fadeStep = fadeInStep;
        }
        mask |= 1 << v.string;
    }
    return mask;
}

// Queues at most one pick per call, and none once chord.keysReleased is set. Shape and order are
// fetched anew for each step, so a changed chord is picked from the next step on.
void GuitarEngine::tickArpeggiator() noexcept
{
    const auto now = clock();
    if (!arp.running || chord.keysReleased || static_cast<double>(now) < arp.nextStepTime)
        return;
    const ChordShape shape = currentChordShape();
    const StringOrder order = pickOrder(shape.frets, shape.openNotes, current.pattern, random);
    if (order.count > 0)
    {
        // stepIndex runs on without wrapping: with four strings in the order, step 6 plays entry
        // 2.
        const int s = order[arp.stepIndex % order.count];
        float v = current.velocity;
        // The same scaling as playedVelocity: a raw velocity of 100/127 gives the set strength
        // unchanged, and 50/127 gives half of it.
        if (chord.fromKey)
            v = std::clamp(current.velocity * chord.lastKeyVelocity / (100.0f / 127.0f), 0.008f, 1.0f);
        const double human = std::clamp(static_cast<double>(current.human), 0.0, 1.0);
        v = std::clamp(static_cast<float>(1.0 + (random.next() - 0.5) * human * 0.12) * v, 0.008f, 1.0f);
        NoteEvent e;
        e.time = now;
        e.string = s;
        e.note = noteOf(shape, s);
        e.key = chord.lastKey;
        e.channel = chord.lastKey >= 0 ? chord.lastKeyChannel : 1;
        e.velocity = v;
        e.chordNote = true;
        e.direction = StrokeDirection::pick;
        e.stroke = beginStroke(e.direction);
        queue.push(e);
    }
    const double step = stepLength();
    ++arp.stepIndex;
    arp.nextStepTime += step;
    // After a long gap the grid restarts from now instead of firing a burst of late picks: due at
    // 1000, step 500, clock at 1800 gives 2300, not 1500.
    if (arp.nextStepTime < static_cast<double>(now))
        arp.nextStepTime = static_cast<double>(now) + step;
}

//==============================================================================
// Chord recognition: the keys below the split form the chord, named by the recognizer; the chord
// key is the zone's lowest key.
bool GuitarEngine::inChordZone(int key) const noexcept
{
    return current.midiMode == MidiMode::chordKeys && current.chordRecognition && key < current.splitKey;
}

void GuitarEngine::zoneKeyOn(int k, int channel, float keyVelocity, float rawVelocity) noexcept
{
    // Must be read before zone.press, after which the zone is never empty.
    const bool continuing = zone.any() && chord.recognised && chord.fromKey;
    zone.press(k);
    ChordSymbol named;
    if (!recognizer.name(zone.pitchClasses(), zone.lowest(), named))
    {
        // A set that names no chord keeps the last one; the key still counts for the release.
        heldKeys.press(channel, k);
        if (continuing && zone.lowest() == k)
            rekeyChord(k);
        return;
    }
    // The same chord with one more key, such as a doubled octave, is not struck again; the key is
    // just counted and may become the chord key.
    if (continuing && named.root == chord.named.root && named.quality == chord.named.quality &&
        named.bass == chord.named.bass)
    {
        heldKeys.press(channel, k);
        if (zone.lowest() == k)
            rekeyChord(k);
        return;
    }
    // The old chord's notes become the new chord's key's, to end with it.
    if (continuing)
        rekeyChord(zone.lowest());
    chord.recognised = true;
    chord.named = named;
    chordKeyOn(k, zone.lowest(), channel, keyVelocity, rawVelocity);
}

void GuitarEngine::zoneKeyOff(int k, int channel) noexcept
{
    heldKeys.release(channel, k);
    zone.release(k);
    if (zone.any())
    {
        // Lifting the lowest key while others stay down passes the chord to the next lowest, so it
        // goes on sounding.
        if (k == chord.lastKey && chord.fromKey)
            rekeyChord(zone.lowest());
        return;
    }
    // The notes carry the chord key and its channel, so these are released rather than the key
    // that happened to come up last.
    if (chord.lastKey >= 0)
        keyLetGo(chord.lastKey, chord.lastKeyChannel, true);
}

void GuitarEngine::rekeyChord(int k) noexcept
{
    // The chord's voices and queued notes follow its key, so that they end with the whole chord.
    const int old = chord.lastKey;
    if (old == k || old < 0)
        return;
    const int channel = chord.lastKeyChannel;
    // Notes of a strum still under way are waiting here and need the new key as much as the voices
    // already sounding.
    queue.forEach(
        [old, k, channel](NoteEvent& e)
        {
            if (e.key == old && e.channel == channel)
                e.key = k;
        });
    auto& pool = voiceLayer.stringVoices();
    for (int i = 0; i < pool.highWater(); ++i)
        if (auto& v = pool[i]; !v.isFree() && v.key == old && v.channel == channel)
            v.key = k;
    chord.lastKey = k;
    publishChord(k);
}

} // namespace rasmet
