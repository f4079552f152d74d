#pragma once

#include "engine/ChordKeyState.h"
#include "engine/ChordShapeCache.h"
#include "engine/ChordZone.h"
#include "engine/EngineObservables.h"
#include "engine/EngineRandom.h"
#include "engine/HeldKeys.h"
#include "engine/NoteEventQueue.h"
#include "engine/PerformanceSettings.h"
#include "engine/PitchBend.h"
#include "engine/RhythmPlayer.h"
#include "engine/SongPosition.h"
#include "engine/StrokeNotes.h"
#include "engine/StrumLaws.h"
#include "engine/VoiceEngine.h"
#include "harmony/ChordRecognition.h"
#include "harmony/ChordShape.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace rasmet
{

class ChordLibrary;
struct SampleSet;

// The guitar model between MIDI and the recordings. Its performance layer (this class) turns MIDI,
// editor events and chords into timed string notes: notes placed on strings, chord keys, strums,
// picks, the arpeggiator, sustain and "let ring"; its voice layer (VoiceEngine) plays them.
//
// Audio thread only: every call here is allocation-free, lock-free and wait-free. The editor reads
// the observables, each a single atomic word.
class GuitarEngine
{
public:
    explicit GuitarEngine(const ChordLibrary& chords);

    void prepare(double sampleRate);
    void applySettings(const PerformanceSettings& settings) noexcept;
    void setSampleSet(const SampleSet* set) noexcept;
    void handleMidi(const juce::MidiMessage& message) noexcept;
    void playFretNote(int string, int fret, float velocity) noexcept;
    bool triggerGesture(int gesture, float velocity, int channel) noexcept;
    // direction +1 down (low string first), -1 up; note -1 plays the current chord for no key.
    void strumChord(int direction, bool pickChord, int note, int channel, int skipMask) noexcept;
    void allNotesOff() noexcept;

    // The rhythm player. Once per block after the settings: where the host's song is. The pattern
    // is copied in whole. Holding plays the parameter chord through the pattern (the editor's and
    // the renderer's way in; chord keys hold it themselves).
    void followSong(const SongPosition& song) noexcept;
    void setRhythmPattern(const PatternSteps& steps) noexcept { rhythm.setPattern(steps); }
    void holdRhythm(bool hold) noexcept;

    // Overwrites one output sample pair and advances the engine clock by one frame.
    void renderFrame(float* left, float* right) noexcept { renderFrames(left, right, 1); }

    // Overwrites `frames` consecutive output sample pairs, exactly as that many renderFrame calls
    // would, rendering the runs between the engine's own events in one pass.
    void renderFrames(float* left, float* right, int frames) noexcept;
    // renderFrames over frames in which MIDI channel `channel` receives the `count` pitch-wheel
    // messages of `points` (frames relative to `left`, in order, after the first frame): the same as
    // rendering up to each and handling it there, with the bend as a lane of the runs instead.
    void renderFramesBending(float* left, float* right, int frames, int channel, const PitchBendPoint* points,
                             int count) noexcept;

    const PerformanceSettings& settings() const noexcept { return current; }
    ChordShape currentChordShape() noexcept;

    // What other threads read of the engine, in one record of atomic words.
    const EngineObservables& observables() const noexcept { return observed; }
    const VoiceObservables& voiceObservables() const noexcept { return observed.voices; }
    int lastChordPitchClass() const noexcept { return observed.lastChordPitchClass(); }
    int lastChordKey() const noexcept { return observed.lastChordKey(); }

    // Drops the chord key's chord for the parameters' one, as a chord chosen in the editor does.
    void dropChordKey() noexcept;
    // Any thread: shows no chord key until the next is played. Pair it with dropChordKey() at the
    // next block, which drops the engine's own copy.
    void clearShownChordKey() noexcept
    {
        observed.chordKey.store(-1, std::memory_order_relaxed);
        observed.namedChord.store(-1, std::memory_order_relaxed);
    }
    // The chord named from the chord zone's keys (chord recognition), or none.
    bool namedChord(ChordSymbol& named) const noexcept { return observed.named(named); }
    // The pattern cell the rhythm player played last, -1 while it is silent.
    int rhythmCell() const noexcept { return rhythm.shownCell(); }

    // Reports every string voice start and end into `records` (null detaches); see VoiceEngine.
    void attachPlayRecords(PlayRecordQueue* records) noexcept { voiceLayer.attachPlayRecords(records); }

    // Inspection for tests and benchmarks; looking at the voices settles them (see VoiceEngine).
    VoiceEngine& voices() noexcept { return voiceLayer; }
    const NoteEventQueue& pendingNotes() const noexcept { return queue; }
    const RhythmPlayer& rhythmPlayer() const noexcept { return rhythm; }
    std::int64_t clock() const noexcept { return voiceLayer.clock(); }

private:
    // The runs between the engine's own events over `frames` frames: render(offset, length) for each.
    template <typename Render>
    void forEachRun(int frames, Render&& render) noexcept;
    // A new stroke id, reported to the play records; every note the stroke queues carries it.
    StrokeId beginStroke(StrokeDirection direction) noexcept;
    static StrokeDirection strokeDirection(int direction, bool pick) noexcept;
    void strum(int direction, bool pick, int key, int channel, int skipMask, float velocity, StrokeId stroke,
               bool muted = false) noexcept;
    StrokeRequest strokeRequest(int key, int channel, float velocity, StrokeId stroke) const noexcept;
    // `pressed` went down and made `key` the chord key (the same key, or the lowest of a named chord).
    void chordKeyOn(int pressed, int key, int channel, float keyVelocity, float rawVelocity) noexcept;
    void zoneKeyOn(int key, int channel, float keyVelocity, float rawVelocity) noexcept;
    void zoneKeyOff(int key, int channel) noexcept;
    bool inChordZone(int key) const noexcept;
    void rekeyChord(int key) noexcept;
    // A key is up for good (a chord key: no other press of it is held).
    void keyLetGo(int key, int channel, bool chordKey) noexcept;
    int smoothChange(const ChordShape& shape, int key, int channel, StrokeId stroke) noexcept;
    void noteOff(int key, int channel) noexcept;
    void releaseSustained(int channel) noexcept;
    void handleController(int controller, int value, int channel) noexcept;
    void tickArpeggiator() noexcept;
    void tickRhythm() noexcept;
    void playStep(const RhythmPlayer::Due& due) noexcept;
    void dampChord() noexcept;
    void endRhythm(RhythmPlayer::Source source) noexcept;
    void releaseKeyChordNotes(bool onlyUnheld) noexcept;
    bool rhythmFollowsKeys() const noexcept;
    void startDueEvents() noexcept;
    void placeBatch(NoteEvent* batch, int count) noexcept;
    bool startTransition(NoteEvent& event) noexcept;

    void forgetChord() noexcept;
    void publishChord(int key) noexcept;
    void publishNamedChord() noexcept;
    void releaseAllVoices(double ms) noexcept;
    double stepLength() const noexcept;
    float playedVelocity(int midiVelocity, float settingsVelocity) const noexcept;
    bool holdsNotes(int channel) noexcept;
    ChordShapeCache::Request chordRequest() const noexcept;

    const ChordLibrary& chordLibrary;
    EngineObservables observed; // before the voice layer, which writes its part
    PerformanceSettings current;
    HeldKeys heldKeys;
    EngineRandom random;
    VoiceEngine voiceLayer;
    NoteEventQueue queue;
    ChordShapeCache shapes;
    ChordKeyState chord;
    ArpeggiatorState arp;
    RhythmPlayer rhythm;
    ChordRecognizer recognizer;
    ChordZone zone;
    int chordKeyMirror = -1; // the observable chord key, read on the audio thread
    StrokeId lastStroke = 0;
};

} // namespace rasmet
