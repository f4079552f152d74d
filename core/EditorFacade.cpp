/*
 * Passes the editor's requests on to the processor, keeping no state of its own. Parameter values
 * and engine observables are read through references bound once at construction; the rest is asked
 * of the processor at each call. Choosing the chord root and applying a tuning do slightly more
 * than forward: the first picks between two sources, the second brings the tuning store and the
 * parameter state together.
 */
#include "core/EditorFacade.h"

#include "core/CorvelProcessor.h"

namespace rasmet
{

// Stores references and no copies, so the processor, its parameter values and its observables must
// all outlive the facade.
EditorFacade::EditorFacade(CorvelProcessor& p) noexcept
    : processor(p), values(p.parameterValues()), observables(p.engineObservables())
{
}

juce::RangedAudioParameter& EditorFacade::parameter(Param p) const noexcept
{
    return processor.hostParameter(p);
}

// The value is in the units `value` returns, such as percent for Param::human, not a normalised
// 0..1 position.
void EditorFacade::set(Param p, float realValue)
{
    processor.setParameterFromEditor(p, realValue);
}

bool EditorFacade::post(const EditorEvent& event) noexcept
{
    return processor.postEditorEvent(event);
}

int EditorFacade::guitarFamily() const noexcept
{
    return processor.guitarFamily();
}

int EditorFacade::sampleSetIndex() const noexcept
{
    return processor.sampleSetIndex();
}

void EditorFacade::selectGuitarFamily(int family)
{
    processor.selectGuitarFamily(family);
}

StringTuning EditorFacade::tuning() const noexcept
{
    return processor.currentTuning();
}

ChordShape EditorFacade::chordShape() const noexcept
{
    return processor.currentChordShape();
}

bool EditorFacade::stringEnabled(int string) const noexcept
{
    return processor.isStringEnabled(string);
}

int EditorFacade::chordRoot() const noexcept
{
    // Pitch class 0 is a valid root, so the test is against -1 and not for a positive number. With
    // a last pitch class of 7 and a root parameter of 2 the result is 7; once the pitch class
    // reads -1 it is 2.
    const int keyRoot = observables.lastChordPitchClass();
    return keyRoot != -1 ? keyRoot : values.integer(Param::root);
}

// Unlike chordRoot there is no parameter to fall back on: the engine's value is returned as it
// stands.
int EditorFacade::chordKey() const noexcept
{
    return observables.lastChordKey();
}

// The observables are const here, so the reset has to go through the processor.
void EditorFacade::clearChordKey() noexcept
{
    processor.clearChordKey();
}

float EditorFacade::outputMeter() const noexcept
{
    return processor.outputMeter();
}

double EditorFacade::tempo() const noexcept
{
    return processor.currentTempo();
}

int EditorFacade::performancePage() const noexcept
{
    return processor.performancePage();
}

void EditorFacade::setPerformancePage(int page) noexcept
{
    processor.setPerformancePage(page);
}

int EditorFacade::fxPage() const noexcept
{
    return processor.fxPage();
}

void EditorFacade::setFxPage(int page) noexcept
{
    processor.setFxPage(page);
}

void EditorFacade::applyFactorySound(int sound)
{
    processor.applyFactorySound(sound);
}

void EditorFacade::applyEffectPreset(int section, int preset)
{
    processor.applyEffectPreset(section, preset);
}

void EditorFacade::applyPedalPreset(int model, int preset)
{
    processor.applyPedalPreset(model, preset);
}

void EditorFacade::applyTuning(int index)
{
    // The index follows the tuning store's own numbering and is passed on unchecked, with the
    // parameter state the store is to work on.
    processor.tuningStore().applyTuning(index, processor.parameterState());
}

void EditorFacade::startTake()
{
    processor.startTake();
}

void EditorFacade::stopTake()
{
    processor.stopTake();
}

bool EditorFacade::takeRunning() const noexcept
{
    return processor.takeRunning();
}

void EditorFacade::collectTake()
{
    processor.collectTake();
}

// Returns a reference and not a copy, so the caller must not keep it beyond the recorder's life.
const notation::TakeRecorder& EditorFacade::takeRecorder() const noexcept
{
    return processor.takeRecorder();
}

// Returned by value: edits to the record have no effect until it goes back through
// setRhythmPattern.
PatternRecord EditorFacade::rhythmPattern() const
{
    return processor.rhythmPattern();
}

juce::String EditorFacade::setRhythmPattern(const PatternRecord& pattern, bool withFeel)
{
    return processor.setRhythmPattern(pattern, withFeel);
}

void EditorFacade::holdRhythm(bool hold) noexcept
{
    processor.holdRhythm(hold);
}

bool EditorFacade::rhythmHeld() const noexcept
{
    return processor.rhythmHeld();
}

int EditorFacade::rhythmCell() const noexcept
{
    return processor.rhythmCell();
}

std::pair<int, int> EditorFacade::songTimeSignature() const noexcept
{
    return processor.songTimeSignature();
}

// A mutable reference, as for the sample library, tuning store and user presets below: changes act
// on the object the processor uses. The chord library alone is handed out as const.
UserPatterns& EditorFacade::userPatterns() noexcept
{
    return processor.userPatterns();
}

juce::MemoryBlock EditorFacade::rhythmPatternMidiFile() const
{
    return processor.rhythmPatternMidiFile();
}

SampleLibrary& EditorFacade::sampleLibrary() noexcept
{
    return processor.sampleLibrary();
}

TuningStore& EditorFacade::tuningStore() noexcept
{
    return processor.tuningStore();
}

GuitarPresets& EditorFacade::userPresets() noexcept
{
    return processor.userPresets();
}

const ChordLibrary& EditorFacade::chordLibrary() const noexcept
{
    return processor.chordLibrary();
}

} // namespace rasmet
