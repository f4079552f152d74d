#pragma once

#include "common/ParameterIds.h"
#include "common/ParameterValues.h"
#include "core/EditorEvent.h"
#include "engine/EngineObservables.h"
#include "harmony/ChordShape.h"
#include "harmony/StringTuning.h"
#include "rhythm/PatternRecord.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace rasmet
{

class ChordLibrary;
class CorvelProcessor;
class GuitarPresets;
class SampleLibrary;
class TuningStore;
class UserPatterns;
namespace notation
{
class TakeRecorder;
}

// The processor as the editor sees it: parameters by Param (each resolved once, read lock-free),
// play events, the guitar and chord it plays, the engine's observables as one read-only record of
// atomic words, the pages kept in the state, and the stores the editor's dialogs use. The editor
// never touches the engine.
//
// Message thread only.
class EditorFacade
{
public:
    explicit EditorFacade(CorvelProcessor& processor) noexcept;

    // Parameters: real-unit values, the host objects for attachments, and writes as one gesture each.
    float value(Param p) const noexcept { return values.get(p); }
    int integer(Param p) const noexcept { return values.integer(p); }
    bool on(Param p) const noexcept { return values.on(p); }
    const ParameterValues& parameterValues() const noexcept { return values; }
    juce::RangedAudioParameter& parameter(Param p) const noexcept;
    void set(Param p, float realValue);

    bool post(const EditorEvent& event) noexcept;

    // The guitar: the family index by priority of the switches, and its sample library slot.
    int guitarFamily() const noexcept;
    int sampleSetIndex() const noexcept;
    void selectGuitarFamily(int family);

    // The chord: the tuning with capo, the shape the strum buttons play, the chord-string switches,
    // and the root and key shown (a chord key played from MIDI leads until a chord is chosen here).
    StringTuning tuning() const noexcept;
    ChordShape chordShape() const noexcept;
    bool stringEnabled(int string) const noexcept;
    int chordRoot() const noexcept;
    int chordKey() const noexcept;
    void clearChordKey() noexcept;

    // Written by the audio thread: the engine's observables, the output peak and the tempo in use.
    const EngineObservables& engine() const noexcept { return observables; }
    float outputMeter() const noexcept;
    double tempo() const noexcept;

    // Editor pages kept in the state document.
    int performancePage() const noexcept;
    void setPerformancePage(int page) noexcept;
    int fxPage() const noexcept;
    void setFxPage(int page) noexcept;

    void applyFactorySound(int sound);
    void applyEffectPreset(int section, int preset);
    void applyPedalPreset(int model, int preset);
    void applyTuning(int index);

    // The record switch's take (see CorvelProcessor): start, stop, and what was recorded.
    void startTake();
    void stopTake();
    bool takeRunning() const noexcept;
    void collectTake();
    const notation::TakeRecorder& takeRecorder() const noexcept;

    // The rhythm player: its pattern (steps in the state, grid, length and swing as parameters),
    // the editor's hold over the parameter chord, the cell played last (-1 while silent), the
    // song's time signature as the host last gave it (4/4 without one), the user's patterns, and
    // the pattern over the chord as a per-string MIDI file.
    PatternRecord rhythmPattern() const;
    juce::String setRhythmPattern(const PatternRecord& pattern, bool withFeel);
    void holdRhythm(bool hold) noexcept;
    bool rhythmHeld() const noexcept;
    int rhythmCell() const noexcept;
    std::pair<int, int> songTimeSignature() const noexcept;
    UserPatterns& userPatterns() noexcept;
    juce::MemoryBlock rhythmPatternMidiFile() const;

    SampleLibrary& sampleLibrary() noexcept;
    TuningStore& tuningStore() noexcept;
    GuitarPresets& userPresets() noexcept;
    const ChordLibrary& chordLibrary() const noexcept;

private:
    CorvelProcessor& processor;
    const ParameterValues& values;
    const EngineObservables& observables;
};

} // namespace rasmet
