/*
 * Turns settings and queued notes into rendered frames. A block is cut into runs that end where
 * the next queued note, arpeggio step or rhythm step falls; before each run the players tick and
 * due notes start, on the string they carry or on one found by a transition or by placement. Event
 * times count on the engine's clock, which advances as the voice layer renders. The chord key is
 * held in chordKeyMirror for the engine and copied to atomics for other threads.
 */
#include "engine/GuitarEngine.h"

#include "engine/StringPlacement.h"
#include "engine/TransitionLookup.h"
#include "samples/SampleSet.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rasmet
{
namespace
{
std::size_t at(int index) noexcept
{
    return static_cast<std::size_t>(index);
}
} // namespace

GuitarEngine::GuitarEngine(const ChordLibrary& chords)
    : chordLibrary(chords), voiceLayer(current, heldKeys, random, observed.voices), shapes(chords),
      recognizer(chords)
{
    pitchBendRatio(8192); // makes the bend table here, not on the audio thread
    prepare(48000.0);
}

void GuitarEngine::prepare(double sampleRate)
{
    // The voice layer comes first: the rhythm player and the step length computed in allNotesOff
    // both read the sample rate back from it.
    voiceLayer.prepare(sampleRate);
    rhythm.prepare(voiceLayer.sampleRate());
    arp.running = false;
    allNotesOff();
}

void GuitarEngine::allNotesOff() noexcept
{
    voiceLayer.silence();
    queue.clear();
    heldKeys.clear();
    zone.clear();
    rhythm.stop();
    forgetChord();
    arp.stepIndex = 0;
    // Keeps the arpeggiator from shortening runs in forEachRun until something clears the flag, as
    // switching it on in applySettings does.
    chord.keysReleased = true;
    chord.fromKey = false;
    arp.nextStepTime = static_cast<double>(clock()) + stepLength();
}

void GuitarEngine::setSampleSet(const SampleSet* set) noexcept
{
    if (!voiceLayer.setSampleSet(set))
        return;
    // The old set's voices fade out; the chord starts again from the new guitar. An arpeggio that
    // follows the parameter chord goes on, one that follows a key waits for the next key.
    queue.clear();
    heldKeys.clear();
    zone.clear();
    if (rhythm.source() == RhythmPlayer::Source::keys)
        rhythm.stop();
    forgetChord();
    // Reads fromKey before the next line clears it.
    chord.keysReleased = !arp.running || chord.fromKey;
    chord.fromKey = false;
    arp.stepIndex = 0;
    arp.nextStepTime = static_cast<double>(clock()) + stepLength();
}

void GuitarEngine::applySettings(const PerformanceSettings& next) noexcept
{
    // The split key matters only while recognition is on, so moving it with recognition off cuts
    // no notes.
    const bool keysChangeMeaning = next.chordRecognition != current.chordRecognition ||
                                   (next.chordRecognition && next.splitKey != current.splitKey);
    if (next.midiMode != current.midiMode || next.openNotes != current.openNotes ||
        next.capo != current.capo || keysChangeMeaning)
    {
        // Queued notes and held keys were worked out under the old mode, tuning or capo and would
        // be wrong under the new one, so they go and the sounding voices fade.
        queue.clear();
        releaseAllVoices(engineConfig::settingsChangeReleaseMs);
        heldKeys.clear();
        zone.clear();
        if (rhythm.source() == RhythmPlayer::Source::keys)
            rhythm.stop();
        forgetChord();
        chord.fromKey = false;
    }
    // These comparisons need the old settings, so all of them come before current is overwritten.
    const bool chordChanged = next.root != current.root || next.quality != current.quality ||
                              next.voicing != current.voicing || next.bass != current.bass;
    const bool ringReleased = current.ring && !next.ring;
    const bool rhythmSwitchedOff = current.rhythm.on && !next.rhythm.on;
    const bool latchReleased = current.rhythm.latch && !next.rhythm.latch;

    current = next;
    voiceLayer.followSettings();

    if (chordChanged)
    {
        // A changed chord parameter takes over from the last chord key: with the key at -1,
        // chordRequest goes back to the root. This comes before chordArrived so that the rhythm
        // player finds the new chord.
        dropChordKey();
        if (rhythm.source() == RhythmPlayer::Source::parameters &&
            current.rhythm.change == RhythmChordChange::atOnce)
            rhythm.chordArrived(RhythmPlayer::Source::parameters, clock());
    }

    const int mask = current.stringMask;
    // Every block hands its settings over: with every string on, the voices need no look.
    constexpr int everyString = (1 << engineConfig::stringCount) - 1;
    if ((mask & everyString) != everyString)
    {
        auto& pool = voiceLayer.stringVoices();
        for (int i = 0; i < pool.highWater(); ++i)
        {
            auto& v = pool[i];
            // Only chord notes follow the mask; melody notes on a disabled string ring on. Mask
            // 0x3e, for example, has bit 0 clear and releases the chord notes of string 0.
            if (!v.isFree() && v.chordNote && (mask & (1 << v.string)) == 0)
                voiceLayer.releaseVoice(v, engineConfig::disabledStringReleaseMs);
        }
    }
    // Notes without a string yet stay queued; testing for that first also avoids a shift by a
    // negative count.
    queue.removeIf([mask](const NoteEvent& e)
                   { return e.chordNote && e.string >= 0 && (mask & (1 << e.string)) == 0; });

    // The rhythm player, when on, plays the chord keys instead of the arpeggiator.
    const bool arpOn = current.arp && !current.rhythm.on;
    if (arpOn && !arp.running)
    {
        arp.stepIndex = 0;
        chord.keysReleased = false;
        chord.fromKey = false;
        // The first step is due at once rather than a step length from now.
        arp.nextStepTime = static_cast<double>(clock());
    }
    else if (!arpOn && arp.running)
    {
        queue.clear();
    }
    arp.running = arpOn;

    if (rhythmSwitchedOff && rhythm.playing())
    {
        // Key chord notes are released only if keys drove the rhythm; with the parameters as
        // source they are left alone.
        const bool fromKeys = rhythm.source() == RhythmPlayer::Source::keys;
        rhythm.stop();
        if (fromKeys)
            releaseKeyChordNotes(true);
    }
    else if (latchReleased && rhythmFollowsKeys() && !heldKeys.any())
        rhythm.requestStop();

    // A channel whose sustain pedal is down keeps its notes, since the pedal still holds them.
    if (ringReleased)
        for (int channel = 1; channel <= engineConfig::channelCount; ++channel)
            if (!std::as_const(voiceLayer).channels()[channel].sustain)
                releaseSustained(channel);
}

void GuitarEngine::playFretNote(int string, int fret, float velocity) noexcept
{
    // The fret counts from the nut, not from the capo, so frets behind the capo are refused. The
    // finite test is needed because clamp would let a NaN velocity through.
    if (string < 0 || string >= engineConfig::stringCount || fret < current.capo ||
        fret > engineConfig::highestFret || !std::isfinite(velocity))
        return;
    NoteEvent e;
    e.time = clock();
    e.string = string;
    // With an open note of 40, fret 3 gives note 43.
    e.note = current.openNotes[at(string)] + fret;
    e.key = -1;
    e.channel = 1;
    e.velocity = std::clamp(velocity, 0.008f, 1.0f);
    // The note carries its string, so startDueEvents starts it directly and no placement can move
    // it.
    queue.push(e);
}

bool GuitarEngine::triggerGesture(int gesture, float velocity, int channel) noexcept
{
    return voiceLayer.triggerGesture(gesture, velocity, channel);
}

//==============================================================================
template <typename Render>
void GuitarEngine::forEachRun(int frames, Render&& render) noexcept
{
    // Each pass handles what is due now, then renders up to the next event. If the next note is
    // 100 frames away in a block of 512, the first run is at most 100 frames and the note starts
    // exactly on its frame.
    int done = 0;
    while (done < frames)
    {
        // Both players tick before the due events start, so that notes they queue for the current
        // frame sound in this run.
        tickRhythm();
        tickArpeggiator();
        startDueEvents();
        // Nothing starts before the next queued note or arpeggio step.
        std::int64_t run = frames - done;
        const auto now = clock();
        if (!queue.empty())
            run = std::min(run, queue.front().time - now);
        // Step times are fractional and a step is due on the first whole frame at or after its
        // time: 1000.25 ends the run at frame 1001.
        if (arp.running && !chord.keysReleased)
            run = std::min(run, static_cast<std::int64_t>(std::ceil(arp.nextStepTime)) - now);
        if (rhythm.playing())
            run = std::min(run, rhythm.nextFrame() - now);
        // At least one frame keeps the loop moving even if an event is already due; the upper
        // limit also bounds the ratios array in renderFramesBending.
        const int stretch = static_cast<int>(std::clamp<std::int64_t>(run, 1, VoiceEngine::maxStretch));
        render(done, stretch);
        done += stretch;
    }
}

void GuitarEngine::renderFrames(float* left, float* right, int frames) noexcept
{
    forEachRun(frames, [&](int at, int n) { voiceLayer.renderStretch(left + at, right + at, n); });
}

void GuitarEngine::renderFramesBending(float* left, float* right, int frames, int channel,
                                       const PitchBendPoint* points, int count) noexcept
{
    channel = std::clamp(channel, 1, engineConfig::channelCount);
    // Frames before the first message keep the bend the channel already has.
    float ratio = std::as_const(voiceLayer).channels()[channel].pitchBendRatio;
    float ratios[VoiceEngine::maxStretch];
    // Lives outside the lambda because the messages are read on across runs. Their frames count
    // from the block's start and must be in ascending order.
    int next = 0;
    forEachRun(frames,
               [&](int at, int n)
               {
                   // Each frame takes the last message at or before it, as handling them in turn would.
                   for (int f = 0; f < n; ++f)
                   {
                       for (; next < count && points[next].frame <= at + f; ++next)
                           ratio = pitchBendRatio(points[next].value);
                       ratios[f] = ratio;
                   }
                   voiceLayer.renderStretchBending(left + at, right + at, n, channel, ratios);
               });
}

void GuitarEngine::startDueEvents() noexcept
{
    NoteEvent batch[engineConfig::maxBatch];
    int batchSize = 0;
    const auto now = clock();
    while (!queue.empty() && queue.front().time <= now)
    {
        // A copy, since popFront removes the entry before it is used.
        const NoteEvent e = queue.front();
        queue.popFront();
        // Notes with a known string start at once, while the others are gathered so that placement
        // can share the strings out among them. Beyond maxBatch such notes leave the queue without
        // sounding.
        if (e.string >= 0)
            voiceLayer.startVoice(e);
        else if (batchSize < engineConfig::maxBatch)
            batch[batchSize++] = e;
    }
    if (batchSize > 0)
        placeBatch(batch, batchSize);
}

bool GuitarEngine::startTransition(NoteEvent& e) noexcept
{
    // Tries to play the note as a slide or legato from the one held melody note on its channel.
    // False means that nothing was started and the note is unchanged, so placeBatch goes on to
    // place it normally.
    const auto* set = voiceLayer.sampleSet();
    const int kind = current.leadArticulation;
    if (set == nullptr || set->articulations == nullptr ||
        (kind != leadArticulation::slide && kind != leadArticulation::legato))
        return false;
    int eligible = -1;
    for (int s = 0; s < engineConfig::stringCount; ++s)
    {
        const auto* v = voiceLayer.lastVoiceOn(s);
        if (v == nullptr || v->channel != e.channel || v->fading || v->keyReleased || v->chordNote ||
            v->key < 0)
            continue;
        if (eligible >= 0)
            return false; // more than one candidate: no slide between them
        eligible = s;
    }
    if (eligible < 0)
        return false;
    // The new note must lie on the same string: from an open note of 45, note 52 needs fret 7.
    const int fret = e.note - current.openNotes[at(eligible)];
    if (fret < current.capo || fret > engineConfig::highestFret)
        return false;
    const auto* from = voiceLayer.lastVoiceOn(eligible);
    // The last argument is the pitch this fret would have in standard tuning. On a string lowered
    // from 40 to 38, note 43 lies at fret 5 and is looked up as 45.
    const auto* move = findTransition(set->articulations.get(), kind, from->note, e.note,
                                      fret + standardOpenNotes[at(eligible)]);
    if (move == nullptr)
        return false;
    e.string = eligible;
    voiceLayer.startVoice(e, move);
    return true;
}

void GuitarEngine::placeBatch(NoteEvent* batch, int count) noexcept
{
    // Only a lone note may slide; notes that start together are always placed.
    if (count == 1 && startTransition(batch[0]))
        return;

    PlacementRequest request;
    request.count = count;
    for (int i = 0; i < count; ++i)
        request.notes[at(i)] = batch[i].note;
    request.openNotes = current.openNotes;
    request.capo = current.capo;
    // The current chord's position guides the placement; a negative base fret counts as 0.
    request.baseFret = std::max(currentChordShape().baseFret, 0);
    // Strings are graded by what they would cut off: a free or fading one, one still sounding
    // without a held key, and one whose key is down.
    for (int s = 0; s < engineConfig::stringCount; ++s)
    {
        const auto* v = voiceLayer.lastVoiceOn(s);
        if (v == nullptr || v->fading)
            request.stringPenalty[at(s)] = freeStringPenalty;
        else if (v->key >= 0 && !v->keyReleased)
            request.stringPenalty[at(s)] = heldStringPenalty;
        else
            request.stringPenalty[at(s)] = soundingStringPenalty;
    }
    const auto strings = placeOnStrings(request);
    // A note that found no string is left out.
    for (int i = 0; i < count; ++i)
        if (strings[at(i)] >= 0)
        {
            batch[i].string = strings[at(i)];
            voiceLayer.startVoice(batch[i]);
        }
}

//==============================================================================
// The chord state every reset shares: no chord key, no release pending, nothing shown.
void GuitarEngine::forgetChord() noexcept
{
    // fromKey and keysReleased are left to the callers, which set them differently. The recognised
    // flag must fall before publishChord, which reads it.
    chord.active = false;
    chord.releaseTime = -1;
    chord.lastKey = -1;
    chord.recognised = false;
    publishChord(-1);
}

void GuitarEngine::dropChordKey() noexcept
{
    queue.clear();
    publishChord(-1);
    chord.fromKey = false;
    chord.lastKey = -1;
}

void GuitarEngine::publishChord(int key) noexcept
{
    chordKeyMirror = key;
    observed.chordKey.store(key, std::memory_order_relaxed);
    // Comes after the mirror is set, because the named chord is shown only while a chord key is.
    publishNamedChord();
}

void GuitarEngine::publishNamedChord() noexcept
{
    const auto& n = chord.named;
    // Root 4, bass 7 and quality 2 pack to 4 + 128 + 1024 = 1156. The bass is stored plus one so
    // that -1, no bass, becomes 0.
    observed.namedChord.store(
        chordKeyMirror >= 0 && chord.recognised ? n.root | (n.bass + 1) << 4 | n.quality << 9 : -1,
        std::memory_order_relaxed);
}

void GuitarEngine::releaseAllVoices(double ms) noexcept
{
    auto& pool = voiceLayer.stringVoices();
    for (int i = 0; i < pool.highWater(); ++i)
        if (!pool[i].isFree())
            voiceLayer.releaseVoice(pool[i], ms);
}

double GuitarEngine::stepLength() const noexcept
{
    return arpeggiatorStepLength(voiceLayer.sampleRate(), current.tempo, current.division);
}

ChordShapeCache::Request GuitarEngine::chordRequest() const noexcept
{
    ChordShapeCache::Request r;
    // A key of 0 or more replaces the root, while quality, voicing and bass still come from the
    // parameters.
    r.key = chordKeyMirror;
    r.root = current.root;
    r.quality = current.quality;
    r.voicing = current.voicing;
    r.bass = current.bass;
    // Must follow the assignments above, as it overwrites key, root, quality and bass; the voicing
    // remains the parameter's.
    if (chordKeyMirror >= 0 && chord.recognised)
        playNamedChord(r, chord.named);
    r.tuning.openNotes = current.openNotes;
    r.tuning.capo = current.capo;
    r.stringMask = current.stringMask;
    return r;
}

ChordShape GuitarEngine::currentChordShape() noexcept
{
    return shapes.shapeFor(chordRequest());
}

} // namespace rasmet
