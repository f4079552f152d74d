#pragma once

#include "common/ParameterValues.h"
#include "core/EditorEvent.h"
#include "core/EditorEventQueue.h"
#include "core/LatestRecord.h"
#include "core/PlayClock.h"
#include "engine/GuitarEngine.h"
#include "harmony/ChordLibrary.h"
#include "harmony/StringTuning.h"
#include "harmony/TuningStore.h"
#include "notation/TakeRecorder.h"
#include "presets/EffectPresets.h"
#include "presets/GuitarPresets.h"
#include "presets/UserPatterns.h"
#include "rhythm/PatternRecord.h"
#include "rhythm/RhythmPattern.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace rasmet
{

class EffectChain;
class SampleLibrary;
struct SampleSet;

// The plug-in instance the host creates: owns the parameters, the guitar engine and the effect
// engines, and wires them together in the audio callback. It does none of their work itself.
//
// Threads: processBlock, prepareToPlay and releaseResources run on the audio thread, which alone
// touches the engine and the effect engines. The editor reaches the audio thread only through the
// event queue, the reset flag, parameter values and the atomic observables below.
class CorvelProcessor : public juce::AudioProcessor
{
public:
    explicit CorvelProcessor(juce::File presetFolder = {});
    ~CorvelProcessor() override;

    // The plug-in binary installs its editor here; without one, the framework's generic editor is used.
    using EditorFactory = juce::AudioProcessorEditor* (*)(CorvelProcessor&);
    static void setEditorFactory(EditorFactory factory) noexcept;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return "Default"; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    //==============================================================================
    // Message thread.
    bool postEditorEvent(const EditorEvent& event) noexcept;
    // A parameter set to a real-unit value as one host change gesture; an unknown ID does nothing.
    void setParameterFromEditor(Param parameter, float value);
    void setParameterFromEditor(const juce::String& parameterId, float value);
    // The host parameter object, resolved once at construction.
    juce::RangedAudioParameter& hostParameter(Param parameter) const noexcept
    {
        return *hostParameters[static_cast<size_t>(parameter)];
    }
    float getParameterValue(const juce::String& parameterId) const noexcept;
    bool isStringEnabled(int string) const noexcept;
    int guitarFamily() const noexcept;
    int sampleSetIndex() const noexcept;
    void selectGuitarFamily(int family);
    static juce::StringArray guitarModelNames();
    StringTuning currentTuning() const noexcept;

    // The chord the strum buttons play now (the last chord key's, else the parameters'), every string
    // kept: the editor draws switched-off strings dimmed instead of hiding them.
    ChordShape currentChordShape() const noexcept;

    // The rhythm player's pattern: what the player plays, saved in the state. `setRhythmPattern`
    // takes the steps (and, with `withFeel`, writes the pattern's grid, length and swing into their
    // parameters as a preset does); bad steps change nothing and give the reason. Any thread the host
    // saves and restores on; the audio thread only ever sees whole patterns.
    PatternRecord rhythmPattern() const;
    juce::String setRhythmPattern(const PatternRecord& pattern, bool withFeel);
    // Any thread: while held, the player plays the chord of the parameters (the strum buttons' chord)
    // whenever the keys are not playing it; let go, it stops at its next step. A Stop lets go.
    void holdRhythm(bool hold) noexcept { rhythmHoldRequested.store(hold, std::memory_order_relaxed); }
    bool rhythmHeld() const noexcept { return rhythmHoldRequested.load(std::memory_order_relaxed); }
    // The current pattern over the current chord, one pass at the tempo and in the time signature in
    // use, as a per-string MIDI file (channel 1 = high E ... 6 = low E): what the editor hands a host
    // by drag and drop.
    juce::MemoryBlock rhythmPatternMidiFile() const;
    UserPatterns& userPatterns() noexcept { return patterns; }
    // The time signature the host's play head gave last, 4/4 before one came.
    std::pair<int, int> songTimeSignature() const noexcept
    {
        const int packed = songMeter.load(std::memory_order_relaxed);
        return {packed >> 8, packed & 255};
    }
    // The pattern cell the player played last, -1 while it is silent.
    int rhythmCell() const noexcept { return engine.rhythmCell(); }
    // The chord named from the keys (chord recognition), if one is.
    bool namedChord(ChordSymbol& chord) const noexcept { return engine.namedChord(chord); }

    // Built-in sounds and presets, written as parameters with change gestures. Numbers outside
    // their tables do nothing.
    static juce::StringArray factorySoundNames();
    static const std::vector<EffectPreset>& effectPresets(int section);
    static const std::array<PedalPreset, pedalPresetsPerModel>& pedalPresets(int model);
    void applyFactorySound(int sound);
    void applyEffectPreset(int section, int preset);
    void applyPedalPreset(int model, int preset);

    // Observables for the editor, each a single atomic word.
    float outputMeter() const noexcept { return meter.load(std::memory_order_relaxed); }
    double currentTempo() const noexcept { return tempo.load(std::memory_order_relaxed); }
    juce::int64 blockCount() const noexcept { return blockCounter.load(std::memory_order_relaxed); }
    // The fret a string sounds now, -1 while it is silent.
    int liveFret(int string) const noexcept;
    // Pitch class and MIDI note of the chord key last played, -1 when none.
    int chordKeysRoot() const noexcept { return engine.lastChordPitchClass(); }
    int chordKey() const noexcept { return engine.lastChordKey(); }
    // A chord chosen in the editor replaces the chord key's: shown at once, played from the next block.
    void clearChordKey() noexcept;
    // The engine's observables, in one record of atomic words.
    const EngineObservables& engineObservables() const noexcept { return engine.observables(); }
    // The gesture started last (-1 before the first) and how often each gesture has started.
    int lastGesture() const noexcept;
    std::int64_t gestureTriggerCount(int gesture) const noexcept;

    // Editor page indices, kept in the state document; stored as given, read back by the editor.
    int fxPage() const noexcept { return fxPageIndex.load(std::memory_order_relaxed); }
    void setFxPage(int page) noexcept { fxPageIndex.store(page, std::memory_order_relaxed); }
    int performancePage() const noexcept { return performancePageIndex.load(std::memory_order_relaxed); }
    void setPerformancePage(int page) noexcept
    {
        performancePageIndex.store(page, std::memory_order_relaxed);
    }
    // Dynamics mode of documents saved before velocity layers were remapped.
    bool legacyDynamics() const noexcept { return legacyDynamicsMode.load(std::memory_order_relaxed); }
    void setLegacyDynamics(bool legacy) noexcept
    {
        legacyDynamicsMode.store(legacy, std::memory_order_relaxed);
    }

    juce::AudioProcessorValueTreeState& parameterState() noexcept { return parameters; }
    const ParameterValues& parameterValues() const noexcept { return values; }
    SampleLibrary& sampleLibrary() noexcept { return *samples; }
    GuitarPresets& userPresets() noexcept { return presets; }
    TuningStore& tuningStore() noexcept { return tunings; }
    const ChordLibrary& chordLibrary() const noexcept { return chords; }

    // Audio thread (and tests that drive it): the engine and the last settings it was given. The
    // editor reads engineObservables() instead.
    const GuitarEngine& guitarEngine() const noexcept { return engine; }
    GuitarEngine& guitarEngine() noexcept { return engine; }
    // Offline tools: what the engine plays goes into `records` (null detaches), from the next block
    // on, with timing records of the music's clock. Attach or detach only between blocks.
    void attachPlayRecords(PlayRecordQueue* records) noexcept
    {
        recordQueue.store(records, std::memory_order_release);
    }

    // The take of the record switch. Message thread. Starting forgets the previous take; what the
    // instrument plays is recorded from the next block on, at most an hour of it.
    void startTake();
    void stopTake();
    bool takeRunning() const noexcept { return takeOn; }
    // Moves what was played since the last call into the take, stopping it at its limit; a timer of
    // the processor calls it ten times a second while the take runs, editor or not.
    void collectTake();
    const notation::TakeRecorder& takeRecorder() const noexcept { return takes; }

    // Tests and benchmarks: the engine plays this set instead of the library's (null: the library's).
    void overrideSampleSet(const SampleSet* set) noexcept
    {
        sampleSetOverride.store(set, std::memory_order_release);
    }

    // Tests: hands the pending editor events to the callback in order, as the next block would,
    // without performing them. Never while an audio thread runs.
    template <typename Callback>
    void takeEditorEventsForTesting(Callback&& callback)
    {
        events.drain(std::forward<Callback>(callback));
    }

    // Asks the next block to start from silence (state restore, a Stop that found the queue full).
    void requestReset() noexcept { resetRequested.store(true, std::memory_order_release); }
    bool resetPending() const noexcept { return resetRequested.load(std::memory_order_acquire); }

private:
    void performEditorEvent(const EditorEvent& event);
    void resetEffects() noexcept;
    void readPlayHead(PerformanceSettings& settings, SongPosition& song);
    bool runsStandalone() const noexcept { return wrapperType == wrapperType_Standalone; }

    struct BlockHandler;
    class PresetWriter;

    // Members in construction order; destruction runs in reverse.
    TuningStore tunings;

    const ChordLibrary& chords;
    std::shared_ptr<SampleLibrary> samples;
    GuitarEngine engine;
    juce::AudioProcessorValueTreeState parameters;
    ParameterValues values;
    std::array<juce::RangedAudioParameter*, parameterCount> hostParameters{};
    GuitarPresets presets;
    UserPatterns patterns;

    // Editor page indices, kept in the state document.
    std::atomic<int> fxPageIndex{0};
    std::atomic<int> performancePageIndex{0};
    // Dynamics mode of documents saved before velocity layers were remapped.
    std::atomic<bool> legacyDynamicsMode{false};

    std::atomic<float> meter{0.0f};
    std::atomic<double> tempo{100.0};
    std::atomic<juce::int64> blockCounter{0};

    EditorEventQueue events;

    juce::CriticalSection patternLock; // writers of the pattern: the message thread, a host's state calls
    PatternRecord pattern;
    LatestRecord<PatternSteps> patternForAudio;
    std::atomic<bool> rhythmHoldRequested{false};
    std::atomic<int> songMeter{4 << 8 | 4}; // numerator << 8 | denominator
    bool rhythmHoldApplied = false;         // audio thread
    std::atomic<bool> resetRequested{false};
    std::atomic<bool> chordKeyDropRequested{false};
    std::atomic<PlayRecordQueue*> recordQueue{nullptr};
    PlayRecordQueue* attachedRecords = nullptr; // audio thread: what the engine reports into
    PlayClock playClock;
    notation::TakeRecorder takes; // outlives every attachment of its queue
    bool takeOn = false;
    struct TakeCollector : juce::Timer
    {
        explicit TakeCollector(CorvelProcessor& p) : processor(p) {}
        void timerCallback() override { processor.collectTake(); }
        CorvelProcessor& processor;
    };
    TakeCollector takeCollector{*this};
    std::atomic<const SampleSet*> sampleSetOverride{nullptr};

    std::unique_ptr<EffectChain> effects;
    double sampleRate = 48000.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvelProcessor)
};

} // namespace rasmet
