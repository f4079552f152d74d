/*
 * Starts, chokes, steals and fades the voices that play a set's recordings, with separate pools
 * for strings, release noises and gestures. `startVoice` chooses recordings, releases what still
 * sounds on the string, takes a slot, and then reports the start to the record queue and to
 * `observed`. `lastVoice` holds the slot that speaks for each string, or -1. Entry points that
 * change voices call `settle()` first, since frames may already be rendered ahead with the old
 * state. A voice's end is recorded when its fade begins, not when it falls silent.
 */
#include "engine/VoiceEngine.h"

#include "engine/RecordingReads.h"
#include "engine/TransitionLookup.h"
#include "engine/VelocityCurve.h"
#include "samples/SampleSet.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{

// The gesture round-robins and counters are sized by the engine and indexed by a set's gestures.
static_assert(engineConfig::gestureSlotCount == SampleSet::maxGestures);

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double vibratoHz = 5.2;
// Palm damping from which a note counts as palm-muted in what the engine reports.
constexpr float palmMuteLevel = 0.5f;

std::size_t at(int index) noexcept
{
    return static_cast<std::size_t>(index);
}

// Legacy mode cuts the velocity range into equal bands by truncation: 0.5 gives 63 / 32 = layer 1.
// Otherwise 0.5 rounds to 64 and takes the first layer whose threshold is at least 64, or layer 3
// when it lies above all three thresholds.
int dynamicLayer(const SampleSet& set, float velocity, bool legacy) noexcept
{
    if (legacy)
        return std::clamp(static_cast<int>(velocity * 127.0f) / 32, 0, 3);
    const int v = std::clamp(static_cast<int>(std::lround(velocity * 127.0f)), 1, 127);
    for (int i = 0; i < 3; ++i)
        if (v <= set.layerThresholds[at(i)])
            return i;
    return 3;
}
} // namespace

VoiceEngine::VoiceEngine(const PerformanceSettings& performance, const HeldKeys& held,
                         EngineRandom& generator, VoiceObservables& observables) noexcept
    : settings(performance), heldKeys(held), random(generator), observed(observables)
{
    lastVoice.fill(-1);
    prepare(rate);
}

void VoiceEngine::prepare(double sampleRate) noexcept
{
    // Must come before `rate` changes, because frames rendered ahead belong to the old rate.
    settle();
    rate = sampleRate > 0.0 && std::isfinite(sampleRate) ? sampleRate : 48000.0;
    const int rampFrames = static_cast<int>(std::floor(engineConfig::levelRampSeconds * rate));
    for (auto* level : {&microphone, &releaseNoise, &gestureLevel})
        level->setRampSteps(rampFrames);
    followSettings();
    // The targets were just set by `followSettings`; snapping makes playback begin at those levels
    // instead of ramping towards them.
    for (auto* level : {&microphone, &releaseNoise, &gestureLevel})
        level->snap();
    roundRobin.clearAll();
    observed.clearGestureCounts();
    controllers.resetAll();
    pressureCoefficient = static_cast<float>(std::exp(-1.0 / (0.015 * rate)));
    vibratoIncrement = twoPi * vibratoHz / rate;
    frameClock = 0;
    silence();
}

void VoiceEngine::silence() noexcept
{
    settle();
    // The ends must be queued before the pool is cleared. Fading voices are passed over because
    // their end was recorded when the fade began.
    for (int i = 0; i < strings.highWater(); ++i)
        if (!strings[i].isFree() && !strings[i].fading)
            recordEnd(strings[i], VoiceEndCause::stop, frameClock);
    strings.clear();
    releases.clear();
    gestures.clear();
    lastVoice.fill(-1);
    for (int s = 0; s < engineConfig::stringCount; ++s)
        observed.setShownFret(s, -1);
    controllers.clearKeyPressures();
    observed.lastGesture.store(-1, std::memory_order_relaxed);
    observed.lastString.store(-1, std::memory_order_relaxed);
    activeVoices = 0;
    observed.activeVoices.store(0, std::memory_order_relaxed);
}

void VoiceEngine::followSettings() noexcept
{
    const float microphoneTarget = std::clamp(settings.microphone, 0.0f, 1.0f);
    const float releaseNoiseTarget = std::clamp(settings.releaseNoise, 0.0f, 1.0f);
    const float gestureTarget = std::clamp(settings.gestureLevel, 0.0f, 1.0f);
    const double palm = std::clamp(static_cast<double>(settings.palm), 0.0, 1.0);
    // One-pole coefficient for a corner that falls from 7800 Hz with the palm off to 1800 Hz with
    // it fully on.
    const float tone = static_cast<float>(std::exp(-twoPi * ((1.0 - palm) * 6000.0 + 1800.0) / rate));
    const float shade = std::clamp(settings.palm, 0.0f, 1.0f) * 0.82f;
    // Frames rendered ahead used the old values: the voices settle before any of them changes. The
    // settings every block hands over are mostly the same, and then nothing settles.
    if (microphoneTarget != microphone.targetValue() || releaseNoiseTarget != releaseNoise.targetValue() ||
        gestureTarget != gestureLevel.targetValue() || tone != toneCoefficient || shade != palmShade)
        settle();
    microphone.setTarget(microphoneTarget);
    releaseNoise.setTarget(releaseNoiseTarget);
    gestureLevel.setTarget(gestureTarget);
    toneCoefficient = tone;
    palmShade = shade;
}

// True only when a valid set was replaced and its voices were sent into a fade. A first set, or
// one that follows null or an invalid set, returns false and leaves voices and counters as they
// are.
bool VoiceEngine::setSampleSet(const SampleSet* newSet) noexcept
{
    if (newSet == set)
        return false;
    settle();
    const bool replacing = set != nullptr && set->valid;
    set = newSet;
    if (!replacing)
        return false;

    const float gestureStep =
        1.0f / static_cast<float>(std::max(engineConfig::setChangeFadeMs * 0.001 * rate, 1.0));
    for (int i = 0; i < gestures.highWater(); ++i)
        if (!gestures[i].isFree())
            gestures[i].levelStep = gestureStep;
    roundRobin.gestures.fill(0);
    observed.clearGestureCounts();
    observed.lastGesture.store(-1, std::memory_order_relaxed);
    // Fading voices keep their pointers to the old set's recordings, as do running gestures and
    // release noises, so those recordings must stay alive until they have all ended.
    for (int i = 0; i < strings.highWater(); ++i)
        if (!strings[i].isFree())
        {
            // Marks the noise as spent, so that a later `releaseVoice` on this voice cannot start
            // a release noise from the old set.
            strings[i].releaseNoiseDone = true;
            fadeOut(strings[i], engineConfig::setChangeFadeMs, VoiceEndCause::stop);
        }
    lastVoice.fill(-1);
    for (int s = 0; s < engineConfig::stringCount; ++s)
        observed.setShownFret(s, -1);
    roundRobin.clearNotes();
    return true;
}

// Null for a string out of range, one with no voice, or one whose voice has ended while its slot
// is still noted here. The voice returned may already be fading, so callers that need a sounding
// one must check.
StringVoice* VoiceEngine::lastVoiceOn(int string) noexcept
{
    settle();
    if (string < 0 || string >= engineConfig::stringCount || lastVoice[at(string)] < 0)
        return nullptr;
    auto& voice = strings[lastVoice[at(string)]];
    return voice.isFree() ? nullptr : &voice;
}

// Compares addresses, so `voice` must be the pool's own element; a copy never matches.
bool VoiceEngine::isLastVoiceOn(const StringVoice& voice) noexcept
{
    settle();
    const int slot = lastVoice[at(std::clamp(voice.string, 0, engineConfig::stringCount - 1))];
    return slot >= 0 && &strings[slot] == &voice;
}

//==============================================================================
VoiceEngine::Choice VoiceEngine::chooseRecordings(const NoteEvent& e, int tableNote,
                                                  const Recording* transition) noexcept
{
    Choice choice;
    const int s = e.string;
    const int takes = std::clamp(set->sustainTakes, 1, SampleSet::maxSustainTakes);
    // The take counters advance before transitions and harmonics are considered, so a note that
    // plays one of those still moves its table note on to the next take. The dynamic layers share
    // one counter per table note.
    RecordingPair pair;
    if (set->stringMapped)
    {
        const int take = RoundRobin::next(roundRobin.strings[at(s)][at(tableNote)], takes);
        pair.pickup = set->strings[at(s)][at(take)][at(tableNote)];
    }
    else
    {
        const int layer = dynamicLayer(*set, e.velocity, settings.legacyDynamics);
        const int take = RoundRobin::next(roundRobin.sustain[at(tableNote)], takes);
        pair = set->sustain[at(layer)][at(take)][at(tableNote)];
    }

    if (set->releaseTakes >= 1)
    {
        // The release noise is chosen at the start and kept with the voice, whichever recording
        // the note itself ends up playing.
        const int take = RoundRobin::next(roundRobin.release[at(tableNote)],
                                          std::min(set->releaseTakes, SampleSet::maxReleaseTakes));
        choice.releaseRecording = set->release[at(take)][at(tableNote)].pickup;
        choice.releaseMicRecording = set->release[at(take)][at(tableNote)].microphone;
    }

    const auto moveKind = settings.leadArticulation == leadArticulation::slide ? PlayArticulation::slide
                                                                               : PlayArticulation::legato;
    if (transition != nullptr)
    {
        choice.recording = transition;
        choice.articulation = moveKind;
        return choice;
    }
    if (const auto* block = set->articulations.get())
    {
        if (settings.leadArticulation == leadArticulation::harmonic)
        {
            // There is no fallback to the sustain take: an empty table entry gives a null
            // recording, and `startVoice` then refuses the note.
            choice.recording = block->tables[ArticulationBlock::naturalHarmonics][at(tableNote)];
            choice.articulation = PlayArticulation::harmonic;
            return choice;
        }
        const auto* last = lastVoiceOn(s);
        // A move needs two notes without a key or chord on the same string, the earlier one not
        // yet fading. From 64 to 66 is an interval of 2 and may find one; from 64 to 67 finds none
        // and plays the sustain take.
        if (e.key < 0 && !e.chordNote && last != nullptr && !last->fading && last->key < 0 &&
            !last->chordNote)
            if (const auto* move =
                    findTransition(block, settings.leadArticulation, last->note, e.note, tableNote))
            {
                choice.recording = move;
                choice.articulation = moveKind;
                return choice;
            }
    }
    choice.recording = pair.pickup;
    choice.micRecording = pair.microphone;
    return choice;
}

// With no slot free, steals the voice with the lowest serial, which is the one started longest
// ago. The returned slot still holds the old voice's data, so the caller must reset it.
int VoiceEngine::allocateStringVoice() noexcept
{
    int slot = strings.firstFree();
    if (slot < 0)
    {
        slot = 0;
        for (int i = 1; i < StringVoicePool::size; ++i)
            if (strings[i].serial < strings[slot].serial)
                slot = i;
        // The stolen voice no longer speaks for its string.
        if (!strings[slot].fading)
            recordEnd(strings[slot], VoiceEndCause::steal, frameClock);
        const int oldString = strings[slot].string;
        if (lastVoice[at(oldString)] == slot)
        {
            lastVoice[at(oldString)] = -1;
            observed.setShownFret(oldString, -1);
        }
    }
    strings.markUsed(slot);
    return slot;
}

bool VoiceEngine::startVoice(const NoteEvent& e, const Recording* transition) noexcept
{
    settle();
    if (set == nullptr || e.string < 0 || e.string >= engineConfig::stringCount)
        return false;
    const int s = e.string;
    // The fret follows the current tuning, but recordings are looked up as if the string had
    // standard tuning. If its standard open note is 40 and it is tuned to 38, note 40 is fret 2
    // and reads table note 42; the playback rate then brings the pitch back to 40.
    const int fret = e.note - settings.openNotes[at(s)];
    const int tableNote = std::clamp(standardOpenNotes[at(s)] + fret, 0, 127);
    const Choice choice = chooseRecordings(e, tableNote, transition);
    // A refusal here leaves the string's present voice sounding, though the take counters have
    // moved.
    if (choice.recording == nullptr)
        return false;

    // Choking has to wait until the recordings are chosen: the search for a slide or legato passes
    // over a voice that is already fading.
    for (int i = 0; i < strings.highWater(); ++i)
        if (!strings[i].isFree() && strings[i].string == s)
            releaseVoice(strings[i], engineConfig::chokeMs, VoiceEndCause::choke);

    const int slot = allocateStringVoice();
    StringVoice& v = strings[slot];
    v = StringVoice{};
    const Recording& r = *choice.recording;
    v.recording = choice.recording;
    v.micRecording = choice.micRecording;
    v.releaseRecording = choice.releaseRecording;
    v.releaseMicRecording = choice.releaseRecording != nullptr ? choice.releaseMicRecording : nullptr;

    const double human = std::clamp(static_cast<double>(settings.human), 0.0, 1.0);
    // In semitones: with `human` at 1, a draw of 0.7 gives 0.2 * 5 / 100 = 0.01, one cent sharp.
    const double detune = (random.next() - 0.5) * human * 5.0 / 100.0;
    v.position = r.startOffset;
    // Note 66 from a recording rooted at 64 gives 2^(2/12), about 1.122. If it was recorded at
    // 44100 Hz and plays at 48000 Hz, that becomes about 1.031, before detune and the tuning
    // ratio.
    v.rate = std::pow(2.0, (detune + e.note - r.rootNote) / 12.0) * r.sampleRate / rate * r.tuningRatio;
    if (const auto* rel = v.releaseRecording)
        v.releaseRate = std::pow(2.0, (e.note - rel->rootNote) / 12.0) * rel->sampleRate / rate;
    v.velocityGain = velocityCurve(e.velocity) * r.gain * 0.7f;
    v.brightness = static_cast<float>((random.next() - 0.5) * human * 0.2 + e.brightness);
    const double palm = std::clamp(static_cast<double>(settings.palm), 0.0, 1.0);
    // Palm at 0.5 gives 0.25 * 16 = 4, a factor that multiplies up to e^-4, about 0.018, over one
    // second. Palm at 0 gives exactly 1, no decay. For a muted note the smaller factor wins, which
    // is the faster decay.
    v.palmDecay = static_cast<float>(std::exp(-palm * palm * 16.0 / rate));
    if (e.muted)
        v.palmDecay =
            std::min(v.palmDecay, static_cast<float>(std::exp(-engineConfig::mutedDecayPerSecond / rate)));
    v.setGain = set->gain;
    v.string = s;
    v.note = e.note;
    v.key = e.key;
    v.channel = std::clamp(e.channel, 1, engineConfig::channelCount);
    v.chordNote = e.chordNote;
    v.stroke = e.stroke;
    v.direction = e.direction;
    v.serial = ++voiceSerial;
    // A strummed note can start after its key was let go, so such a voice counts as released from
    // its first frame.
    if (e.chordNote && e.key >= 0 && !heldKeys.held(v.channel, e.key))
    {
        v.keyReleased = true;
        v.releaseTime = frameClock;
    }

    lastVoice[at(s)] = slot;
    auto articulation = choice.articulation;
    // Changes only what is reported, not the recording. Slides, legato moves and harmonics keep
    // their own label even under the palm.
    if (articulation == PlayArticulation::sustain &&
        (e.muted || set->mutedStrings || settings.palm >= palmMuteLevel))
        articulation = PlayArticulation::mute;
    recordStart(v, fret, e.velocity, articulation);
    observed.setShownFret(s, fret);
    observed.lastString.store(s, std::memory_order_relaxed);
    observed.voicesStarted.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void VoiceEngine::fadeOut(StringVoice& v, double ms, VoiceEndCause cause) noexcept
{
    const double frames = std::max(ms * rate / 1000.0, 1.0);
    // A new fade may only shorten a running one. At progress 0.75 of a 100-frame fade 25 frames
    // remain: a request for 30 is ignored, while one for 10 starts afresh from the present level.
    if (v.fading && v.fadeStep > 0.0f && frames >= (1.0 - v.fadeProgress) / v.fadeStep)
        return;
    if (!v.fading)
        recordEnd(v, cause, frameClock);
    v.fadeFrom = v.level;
    v.fadeTo = 0.0f;
    v.fadeProgress = 0.0f;
    v.fadeStep = static_cast<float>(1.0 / frames);
    v.fading = true;
}

void VoiceEngine::spawnReleaseNoise(StringVoice& v) noexcept
{
    if (v.releaseNoiseDone)
        return;
    // Set before the checks below, so a voice gets one chance at a release noise even when none
    // starts.
    v.releaseNoiseDone = true;
    if (v.releaseRecording == nullptr || v.level * v.envelope <= engineConfig::silenceLevel)
        return;
    const int slot = releases.firstFree();
    // With the pool full the noise is dropped; nothing is stolen for it.
    if (slot < 0)
        return;
    ReleaseVoice& noise = releases[slot];
    noise.recording = v.releaseRecording;
    noise.micRecording = v.releaseMicRecording;
    noise.position = 0.0;
    noise.step = v.releaseRate;
    // Copies the loudness the note has reached, so a decayed note leaves a quieter noise and the
    // voice can end without affecting it.
    noise.gain = v.envelope * v.velocityGain * v.level * v.setGain;
    noise.channel = v.channel;
    noise.taps = {};
    releases.markUsed(slot);
}

void VoiceEngine::releaseVoice(StringVoice& v, double ms, VoiceEndCause cause) noexcept
{
    settle();
    if (v.isFree())
        return;
    const double frames = std::max(ms * rate / 1000.0, 1.0);
    // The same test as in `fadeOut`, repeated here so that a request it would ignore does not
    // start a release noise either.
    if (v.fading && v.fadeStep > 0.0f && frames >= (1.0 - v.fadeProgress) / v.fadeStep)
        return;
    spawnReleaseNoise(v);
    fadeOut(v, ms, cause);
}

//==============================================================================
namespace
{
// The fields every record of a string voice carries.
PlayRecord voiceRecord(PlayRecord::Kind kind, const StringVoice& v, std::int64_t frame) noexcept
{
    PlayRecord r;
    r.kind = kind;
    r.frame = frame;
    r.voice = v.serial;
    r.string = static_cast<std::int8_t>(v.string);
    // Clamped before narrowing, since a larger value would not fit in eight bits.
    r.note = static_cast<std::int8_t>(std::clamp(v.note, 0, 127));
    r.stroke = v.stroke;
    r.direction = v.direction;
    return r;
}
} // namespace

void VoiceEngine::recordStart(const StringVoice& v, int fret, float loudness,
                              PlayArticulation articulation) noexcept
{
    // A null queue means nobody is listening, and the record is skipped without any effect on the
    // sound.
    auto* queue = recordQueue.load(std::memory_order_acquire);
    if (queue == nullptr)
        return;
    auto r = voiceRecord(PlayRecord::Kind::start, v, frameClock);
    r.loudness = std::clamp(loudness, 0.0f, 1.0f);
    r.fret = static_cast<std::int8_t>(std::clamp(fret, -128, 127));
    r.articulation = articulation;
    r.chordNote = v.chordNote;
    queue->push(r);
}

void VoiceEngine::recordEnd(const StringVoice& v, VoiceEndCause cause, std::int64_t frame) noexcept
{
    auto* queue = recordQueue.load(std::memory_order_acquire);
    if (queue == nullptr)
        return;
    auto r = voiceRecord(PlayRecord::Kind::end, v, frame);
    r.cause = cause;
    queue->push(r);
}

void VoiceEngine::recordResume(const StringVoice& v) noexcept
{
    if (auto* queue = recordQueue.load(std::memory_order_acquire))
        queue->push(voiceRecord(PlayRecord::Kind::resume, v, frameClock));
}

void VoiceEngine::recordJoin(const StringVoice& v) noexcept
{
    if (auto* queue = recordQueue.load(std::memory_order_acquire))
    {
        auto r = voiceRecord(PlayRecord::Kind::join, v, frameClock);
        // The voice stores no fret, so it is worked out again from the note and the present
        // tuning.
        r.fret = static_cast<std::int8_t>(std::clamp(v.note - settings.openNotes[at(v.string)], -128, 127));
        r.chordNote = v.chordNote;
        queue->push(r);
    }
}

void VoiceEngine::recordStroke(StrokeId stroke, StrokeDirection direction) noexcept
{
    if (auto* queue = recordQueue.load(std::memory_order_acquire))
    {
        // A stroke belongs to no single voice, so the voice, string and note fields keep their
        // defaults.
        PlayRecord r;
        r.kind = PlayRecord::Kind::stroke;
        r.frame = frameClock;
        r.stroke = stroke;
        r.direction = direction;
        queue->push(r);
    }
}

bool VoiceEngine::triggerGesture(int g, float velocity, int channel) noexcept
{
    settle();
    if (set == nullptr || g < 0 || g >= std::min(set->gestureCount, SampleSet::maxGestures))
        return false;
    if (!std::isfinite(velocity) || velocity <= 0.0f || channel < 1 || channel > engineConfig::channelCount)
        return false;
    const int slot = gestures.firstFree();
    const auto& gesture = set->gestures[at(g)];
    // Gestures never steal: with the pool full the trigger is refused. Ruling out zero takes also
    // keeps the modulo in `next` from dividing by zero.
    if (slot < 0 || gesture.takeCount <= 0)
        return false;
    const int take =
        RoundRobin::next(roundRobin.gestures[at(g)], std::min(gesture.takeCount, GestureSlot::maxTakes));
    const auto& pair = gesture.takes[at(take)];
    // The counter has already moved, so after a take without a pickup recording the next trigger
    // tries the following one.
    if (pair.pickup == nullptr)
        return false;

    GestureVoice& v = gestures[slot];
    v = GestureVoice{};
    v.recording = pair.pickup;
    v.micRecording = pair.microphone;
    v.position = pair.pickup->startOffset;
    // Gestures keep their recorded pitch; only the sample rates are matched, so 44100 Hz in 48000
    // Hz steps by 0.91875.
    v.step = static_cast<double>(pair.pickup->sampleRate) / rate;
    v.gain = velocityCurve(velocity) * pair.pickup->gain * 0.7f;
    v.channel = channel;
    gestures.markUsed(slot);

    // Relaxed order is enough for plain display values, as long as readers do not use them to tell
    // whether other data is ready.
    observed.lastGesture.store(g, std::memory_order_relaxed);
    observed.gesturesTriggered.fetch_add(1, std::memory_order_relaxed);
    observed.gestureCounts[at(g)].fetch_add(1, std::memory_order_relaxed);
    return true;
}

} // namespace rasmet
