/*
 * Runs one instrument instance for the host. Each audio block gathers the parameters and the
 * host's song position, hands them to the engine together with what other threads have asked for
 * since the last block, then walks the MIDI while the engine renders into the buffer and the
 * effects process it in place. Requests cross to the audio thread through atomics, the event queue
 * and the pattern mailbox, so they take effect at a block's start. The other methods write
 * parameters as host gestures, save and restore the state document, and derive the tuning, chord
 * shape and pattern that the editor shows or exports.
 */
#include "core/CorvelProcessor.h"

#include "common/AppDataPaths.h"
#include "common/InstrumentState.h"
#include "common/ParameterLayout.h"
#include "core/BlockWalk.h"
#include "core/EffectChain.h"
#include "core/GuitarSelection.h"
#include "core/OutputMeter.h"
#include "core/RhythmState.h"
#include "core/SettingsGathering.h"
#include "core/SharedSampleLibrary.h"
#include "core/TailLength.h"
#include "engine/ChordShapeCache.h"
#include "engine/PatternClip.h"
#include "harmony/NoteNames.h"
#include "notation/StringMidiFile.h"
#include "notation/TabScore.h"
#include "presets/FactorySounds.h"
#include "rhythm/FactoryPatterns.h"
#include "rhythm/PatternFile.h"
#include "rhythm/PatternText.h"
#include "samples/SampleLibrary.h"

namespace rasmet
{
namespace
{
// One pointer for the whole process, shared by the instances in it. While it is null, createEditor
// builds the generic editor.
std::atomic<CorvelProcessor::EditorFactory> editorFactory{nullptr};

// The order of the names matters: a quality's place in the list is its index in the chord library,
// and currentChordShape passes the parameter's integer on as that index.
HarmonyChoiceNames harmonyChoiceNames(const ChordLibrary& chords)
{
    HarmonyChoiceNames names;
    for (int q = 0; q < chords.qualityCount(); ++q)
        names.qualities.add(chords.qualityName(q));
    for (auto* n : noteNames)
        names.notes.add(n);
    return names;
}
} // namespace

// Lets the preset functions write to a processor through the PresetTarget interface. It holds a
// bare reference, so it must not outlive the processor; the apply methods below build one on the
// stack for a single call.
class CorvelProcessor::PresetWriter : public PresetTarget
{
public:
    explicit PresetWriter(CorvelProcessor& p) : processor(p) {}

    // The value is in real units and each call is a host gesture of its own, so a preset that
    // writes ten parameters makes ten gestures.
    void setParameter(Param parameter, float realValue) override
    {
        processor.setParameterFromEditor(parameter, realValue);
    }
    void selectGuitarFamily(int family) override { processor.selectGuitarFamily(family); }
    void selectFactorySound(int index) override { processor.presets.selectFactorySound(index); }
    void setLegacyDynamics(bool legacy) override { processor.setLegacyDynamics(legacy); }
    void setPerformancePage(int page) override { processor.setPerformancePage(page); }

private:
    CorvelProcessor& processor;
};

// The initialisers depend on the members' order in the header: the engine and the parameter layout
// read the chords, the values and presets read the parameters, and the pattern folder is a sibling
// of the presets' folder. Reordering the members would hand out references to objects that are not
// built yet.
CorvelProcessor::CorvelProcessor(juce::File presetFolder)
    : juce::AudioProcessor(BusesProperties().withOutput("Stereo", juce::AudioChannelSet::stereo(), true)),
      tunings(corvelDataFolder().getChildFile("tunings.json")), chords(ChordLibrary::embedded()),
      samples(acquireSharedSampleLibrary()), engine(chords),
      parameters(*this, nullptr, stateIds::root, createParameterLayout(harmonyChoiceNames(chords))),
      values(parameters), presets(parameters, ".hcorvel", rasmet::factorySoundNames(),
                                  olderSchemaParameterCounts(), std::move(presetFolder)),
      patterns(presets.getProductName(), presets.folder().getSiblingFile("Patterns")),
      effects(std::make_unique<EffectChain>(values))
{
    // parameterIds and the Param enum must share one order, since hostParameter indexes this array
    // by Param. It dereferences the pointer without a test, so each ID needs a parameter in the
    // layout.
    for (size_t i = 0; i < hostParameters.size(); ++i)
    {
        const auto id = parameterIds[i];
        hostParameters[i] = parameters.getParameter(juce::String(id.data(), id.size()));
        jassert(hostParameters[i] != nullptr);
    }
    // The default goes both into the record that is saved and into the mailbox the audio thread
    // reads, so the two start out equal. No lock is needed while the object is still being built.
    pattern = factoryPatternRecord(defaultFactoryPattern);
    patternForAudio.write(readPatternText(pattern.steps).steps);
}

CorvelProcessor::~CorvelProcessor() = default;

void CorvelProcessor::setEditorFactory(EditorFactory factory) noexcept
{
    editorFactory.store(factory);
}

const juce::String CorvelProcessor::getName() const
{
    return "Halvern Corvel";
}

//==============================================================================
void CorvelProcessor::prepareToPlay(double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // An offline render can afford to block until its samples are loaded; a live start must not
    // hold up the host.
    if (isNonRealtime())
        samples->waitForSampleSet(sampleSetIndex());

    sampleRate = newSampleRate;
    engine.prepare(newSampleRate);

    // A host that announces a block size of 0 still gets effects prepared for one sample. The
    // latency the chain returns is reported so that the host can line this track up with the
    // others.
    const int largestBlock = juce::jmax(1, maximumExpectedSamplesPerBlock);
    setLatencySamples(effects->prepare(newSampleRate, largestBlock, values, currentTempo()));
}

void CorvelProcessor::releaseResources()
{
    // Notes and effect tails are both cut, so nothing from before the stop rings on when playback
    // resumes.
    engine.allNotesOff();
    resetEffects();
}

void CorvelProcessor::resetEffects() noexcept
{
    effects->reset();
}

// Fills in just what the host supplies. Without a play head or a position, the settings keep their
// own tempo and the song stays as it was constructed, with `known` not set here.
void CorvelProcessor::readPlayHead(PerformanceSettings& settings, SongPosition& song)
{
    auto* head = getPlayHead();
    if (head == nullptr)
        return;
    const auto position = head->getPosition();
    if (!position.hasValue())
        return;
    // A tempo of zero or less is ignored, so the one from the gathered settings stands.
    if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 0.0)
        settings.tempo = *bpm;
    // In a host the arpeggiator is off while the transport is stopped. The standalone program is
    // exempt, so there it plays without a running transport.
    if (!position->getIsPlaying() && !runsStandalone())
        settings.arp = false;

    song.known = true;
    song.playing = position->getIsPlaying();
    if (const auto ppq = position->getPpqPosition())
        song.ppq = *ppq;
    else
        song.playing = false; // a transport without a position gives the player no grid
    if (const auto bar = position->getPpqPositionOfLastBarStart())
    {
        song.hasBarStart = true;
        song.barStartPpq = *bar;
    }
    if (const auto bars = position->getBarCount())
    {
        song.hasBarCount = true;
        song.barCount = *bars;
    }
    // Both numbers are limited to 64 so that each fits its eight bits of songMeter: 7/8 is stored
    // as 7 * 256 + 8 = 1800, and songTimeSignature unpacks it again. One word keeps a reader from
    // pairing the numerator of one signature with the denominator of another. When the host gives
    // no signature, the last one stays.
    if (const auto signature = position->getTimeSignature();
        signature && signature->numerator > 0 && signature->denominator > 0)
    {
        song.hasTimeSignature = true;
        song.numerator = juce::jlimit(1, 64, signature->numerator);
        song.denominator = juce::jlimit(1, 64, signature->denominator);
        songMeter.store(song.numerator << 8 | song.denominator, std::memory_order_relaxed);
    }
    // Hosts may report loop points while looping is off, so the points count only together with
    // the looping flag.
    if (const auto loop = position->getLoopPoints(); loop && position->getIsLooping())
    {
        song.looping = true;
        song.loopStartPpq = loop->ppqStart;
        song.loopEndPpq = loop->ppqEnd;
    }
}

// The recorder is set up before its queue is attached, so the audio thread cannot write into it
// while it is being reset. Sample rate, tuning and MIDI program are read once, here.
void CorvelProcessor::startTake()
{
    takes.begin(getSampleRate(), currentTuning(), notation::guitarMidiProgram(guitarFamily()));
    takeOn = true;
    attachPlayRecords(&takes.queue());
    takeCollector.startTimerHz(10);
}

// Detaches before the last drain, so that what is already queued still reaches the take. Does
// nothing when no take runs.
void CorvelProcessor::stopTake()
{
    if (!takeOn)
        return;
    attachPlayRecords(nullptr);
    takeOn = false;
    takeCollector.stopTimer();
    takes.drain();
}

// A false result from drain means that the take has reached its limit.
void CorvelProcessor::collectTake()
{
    if (takeOn && !takes.drain())
        stopTake();
}

// Runs inside processBlock before any frame is rendered, so an editor event sounds from the
// block's first sample, whereas MIDI events keep their own positions.
void CorvelProcessor::performEditorEvent(const EditorEvent& event)
{
    switch (event.kind)
    {
    case EditorEvent::FretNote:
        engine.playFretNote(event.index, event.fret, event.velocity);
        break;
    case EditorEvent::StrumDown:
        engine.strumChord(+1, false, -1, 1, 0);
        break;
    case EditorEvent::StrumUp:
        engine.strumChord(-1, false, -1, 1, 0);
        break;
    case EditorEvent::PickChord:
        engine.strumChord(+1, true, -1, 1, 0);
        break;
    case EditorEvent::Stop:
        // The hold must be let go here, because processBlock reads the flag right after draining
        // the events and would otherwise start the player again in this same block.
        rhythmHoldRequested.store(false, std::memory_order_relaxed);
        engine.allNotesOff();
        resetEffects();
        break;
    case EditorEvent::Gesture:
        // A negative filter fits any sample set. Otherwise the gesture plays only while its set is
        // still the selected one: an event made for set 2 is dropped once set 3 is chosen.
        if (event.sampleSetFilter < 0 || event.sampleSetFilter == sampleSetIndex())
            engine.triggerGesture(event.index, event.velocity, 1);
        break;
    default:
        break;
    }
}

// Connects walkBlock to the engine and the effects. `left` and `right` must be channels 0 and 1 of
// `buffer`: the engine writes through the pointers, and the effects then process the same frames
// through the buffer.
struct CorvelProcessor::BlockHandler
{
    CorvelProcessor& processor;
    juce::AudioBuffer<float>& buffer;
    float* left;
    float* right;

    void processEffects(int start, int end) noexcept
    {
        // Empty spans are normal: a stop key at sample 0 asks for [0, 0), and so does a second
        // reset point at the sample of the first.
        if (end <= start)
            return;
        processor.effects->process(buffer, start, end - start);
    }
    void resetEffects() noexcept { processor.resetEffects(); }
    void handleMidi(const juce::MidiMessage& message) { processor.engine.handleMidi(message); }
    void renderFrames(int start, int end) noexcept
    {
        processor.engine.renderFrames(left + start, right + start, end - start);
    }
    void renderFramesBending(int start, int end, int channel, const PitchBendPoint* points,
                             int count) noexcept
    {
        // The pointers are moved on by `start`, so the points can pass unchanged: in a run that
        // begins at frame 64, a bend at frame 96 has the point frame 32.
        processor.engine.renderFramesBending(left + start, right + start, end - start, channel, points,
                                             count);
    }
};

void CorvelProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    // Clearing comes before the channel test, so a buffer with fewer than two channels goes back
    // silent instead of with old contents.
    buffer.clear();
    if (buffer.getNumChannels() < 2)
        return;

    const int slot = sampleSetIndex();
    // prepareToPlay has waited already, but the selected set can change in the middle of a render.
    // The null test avoids a wait when the set is there.
    if (isNonRealtime() && samples->getSampleSet(slot) == nullptr)
        samples->waitForSampleSet(slot);

    auto settings = gatherPerformanceSettings(values, legacyDynamicsMode.load(std::memory_order_relaxed));
    SongPosition song;
    readPlayHead(settings, song);
    // Published for currentTempo, which the tail length, the effects' preparation and the exported
    // MIDI file use.
    tempo.store(settings.tempo, std::memory_order_relaxed);
    HostClock clock;
    clock.playing = song.playing;
    clock.beat = song.ppq;
    clock.tempo = settings.tempo;
    if (song.hasTimeSignature)
    {
        clock.meterNumerator = song.numerator;
        clock.meterDenominator = song.denominator;
    }
    // -1 tells the clock that the host gave no bar start.
    clock.barStart = song.hasBarStart ? song.barStartPpq : -1.0;
    clock.looping = song.looping;
    clock.loopStart = song.loopStartPpq;
    clock.loopEnd = song.loopEndPpq;
    // The acquire pairs with the release in attachPlayRecords. The engine is told only when the
    // pointer changes, and the rest of the block uses the audio thread's own copy, so engine and
    // clock report into the same queue.
    if (auto* records = recordQueue.load(std::memory_order_acquire); records != attachedRecords)
    {
        engine.attachPlayRecords(records);
        attachedRecords = records;
    }
    // Must come before rendering, while the engine's clock and the host's position both still
    // describe the block's first frame.
    playClock.update(attachedRecords, engine.clock(), clock, sampleRate);

    engine.applySettings(settings);
    // The plain load spares most blocks the costlier exchange, which then takes the request
    // exactly once.
    if (chordKeyDropRequested.load(std::memory_order_relaxed) &&
        chordKeyDropRequested.exchange(false, std::memory_order_acq_rel))
        engine.dropChordKey();
    if (patternForAudio.take())
        engine.setRhythmPattern(patternForAudio.latest());
    engine.followSong(song);
    const auto* override = sampleSetOverride.load(std::memory_order_acquire);
    engine.setSampleSet(override != nullptr ? override : samples->getSampleSet(slot));

    effects->applySettings(values, settings.tempo);

    // A reset also discards the waiting editor events, so that notes asked for before it do not
    // sound after it.
    if (resetRequested.exchange(false, std::memory_order_acq_rel))
    {
        engine.allNotesOff();
        resetEffects();
        events.discardAll();
    }
    else
    {
        events.drain([this](const EditorEvent& event) { performEditorEvent(event); });
    }
    // A hold outlasts resets (a state restore, a renderer's next pass): it plays again at once.
    const bool hold = rhythmHoldRequested.load(std::memory_order_relaxed);
    if (hold && !engine.rhythmPlayer().playing())
        engine.holdRhythm(true);
    else if (!hold && rhythmHoldApplied)
        engine.holdRhythm(false);
    // Remembers the hold for the next block, so that letting go calls holdRhythm(false) once and
    // not in every block without a hold.
    rhythmHoldApplied = hold;

    const int numSamples = buffer.getNumSamples();
    // clear() marked the buffer as empty, and the engine writes through raw pointers that cannot
    // lift the mark. With the mark still set, getMagnitude would give 0 whatever the samples hold.
    buffer.setNotClear();
    BlockHandler handler{*this, buffer, buffer.getWritePointer(0), buffer.getWritePointer(1)};
    walkBlock(midi, numSamples, handler);

    // Measured after the effects, as the louder of the two channels. The meter is written nowhere
    // else, so a separate load and store lose no update.
    const float peak = buffer.hasBeenCleared() ? 0.0f
                                               : juce::jmax(buffer.getMagnitude(0, 0, numSamples),
                                                            buffer.getMagnitude(1, 0, numSamples));
    meter.store(nextMeterValue(meter.load(std::memory_order_relaxed), peak, numSamples, sampleRate),
                std::memory_order_relaxed);

    // The plug-in declares no MIDI output, so the input events must not travel on to the host.
    midi.clear();
    blockCounter.fetch_add(1, std::memory_order_relaxed);
}

double CorvelProcessor::getTailLengthSeconds() const
{
    return tailLengthSeconds(values, currentTempo());
}

//==============================================================================
juce::AudioProcessorEditor* CorvelProcessor::createEditor()
{
    if (auto factory = editorFactory.load())
        return factory(*this);
    return new juce::GenericAudioProcessorEditor(*this);
}

void CorvelProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    // Everything that is not a parameter is added to this copy, so saving leaves the live state
    // alone.
    auto tree = parameters.copyState();
    stampStateDocument(tree, {legacyDynamics(), fxPage(), performancePage()});
    presets.writePresetInfo(tree);
    writeRhythmElement(tree, rhythmPattern());
    writeStateBlock(tree, destData);
}

void CorvelProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // Data that cannot be read returns here, before anything has changed.
    auto tree = readStateBlock(data, sizeInBytes);
    if (!tree.isValid())
        return;
    // Tells a document without a pattern from one whose pattern cannot be read; the returned
    // optional is empty in both cases.
    bool hasPattern = false;
    const auto restoredPattern = takeRhythmElement(tree, {}, hasPattern);
    const auto flags = upgradeStateDocument(tree, parameterDefaults(parameters));
    setLegacyDynamics(flags.legacyDynamics);
    setFxPage(flags.fxPage);
    setPerformancePage(flags.performancePage);
    {
        // The plug-in wrappers hold this lock around processBlock, so the new parameters and the
        // reset request arrive between two blocks and no block plays old notes with restored
        // settings.
        const juce::ScopedLock lock(getCallbackLock());
        parameters.replaceState(tree);
        requestReset();
    }
    presets.readPresetInfo(tree);
    // A document from before the player plays the default pattern; an unreadable one keeps ours.
    if (restoredPattern)
        setRhythmPattern(*restoredPattern, false);
    else if (!hasPattern)
        setRhythmPattern(factoryPatternRecord(defaultFactoryPattern), false);

    // A render that follows a restore in the host must find the restored guitar's samples.
    if (!runsStandalone() && juce::MessageManager::existsAndIsCurrentThread())
        samples->waitForSampleSet(sampleSetIndex());
}

bool CorvelProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // A disabled input bus and one with no channels both count as no input.
    const auto input = layouts.getMainInputChannelSet();
    const bool noInput = input.isDisabled() || input.size() == 0;
    return noInput && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==============================================================================
bool CorvelProcessor::postEditorEvent(const EditorEvent& event) noexcept
{
    if (events.push(event))
        return true;
    // A Stop must not get lost when the queue is full, so it becomes a reset request for the next
    // block. Other events are refused, and the caller learns it from the false result.
    if (event.kind == EditorEvent::Stop)
    {
        requestReset();
        return true;
    }
    return false;
}

void CorvelProcessor::setParameterFromEditor(Param p, float value)
{
    auto& parameter = hostParameter(p);
    // The begin and end calls let a host record the change as one automation move; the host itself
    // takes values from 0 to 1, hence the conversion.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(parameter.convertTo0to1(value));
    parameter.endChangeGesture();
}

void CorvelProcessor::setParameterFromEditor(const juce::String& parameterId, float value)
{
    if (const int index = parameterIndexOf(parameterId.toRawUTF8()); index >= 0)
        setParameterFromEditor(static_cast<Param>(index), value);
}

void CorvelProcessor::clearChordKey() noexcept
{
    // Only the key that is shown can be cleared from here. The one the engine plays belongs to the
    // audio thread, which drops it when it finds the flag.
    engine.clearShownChordKey();
    chordKeyDropRequested.store(true, std::memory_order_release);
}

float CorvelProcessor::getParameterValue(const juce::String& parameterId) const noexcept
{
    const int index = parameterIndexOf(parameterId.toRawUTF8());
    // An unknown ID reads as 0, which callers cannot tell from a parameter set to 0.
    return index >= 0 ? values.get(static_cast<Param>(index)) : 0.0f;
}

bool CorvelProcessor::isStringEnabled(int string) const noexcept
{
    // The range test must stay first, since it guards the array index after it.
    return string >= 0 && string < guitarStringCount &&
           values.on(stringSwitchParams[static_cast<size_t>(string)]);
}

int CorvelProcessor::guitarFamily() const noexcept
{
    return guitarFamilyOf(values);
}

int CorvelProcessor::sampleSetIndex() const noexcept
{
    return sampleSetIndexOf(values);
}

void CorvelProcessor::selectGuitarFamily(int family)
{
    if (family < 0 || family >= guitarFamilyCount)
        return;
    // A family is spread over several parameters, each written as its own gesture, so guitarFamily
    // may report a family in between until the last write. Choosing sStyleFamily, for example,
    // writes sgLead 0, sStyle 1 and tStyle 0 and leaves guitarModel as it was.
    setParameterFromEditor(Param::sgLead, family == sgLeadFamily ? 1.0f : 0.0f);
    if (family == archtopFamily || family == humbuckerFamily)
    {
        // The numbers of these two families serve directly as values of the guitarModel parameter,
        // so the two numberings must stay in step.
        setParameterFromEditor(Param::guitarModel, static_cast<float>(family));
        setParameterFromEditor(Param::sStyle, 0.0f);
        setParameterFromEditor(Param::tStyle, 0.0f);
    }
    else if (family == sStyleFamily)
    {
        setParameterFromEditor(Param::sStyle, 1.0f);
        setParameterFromEditor(Param::tStyle, 0.0f);
    }
    else if (family == tStyleFamily)
    {
        setParameterFromEditor(Param::tStyle, 1.0f);
    }
    else
    {
        setParameterFromEditor(Param::sStyle, 0.0f);
        setParameterFromEditor(Param::tStyle, 0.0f);
    }
}

juce::StringArray CorvelProcessor::guitarModelNames()
{
    juce::StringArray names;
    for (const char* name : guitarFamilyNames)
        names.add(name);
    return names;
}

juce::StringArray CorvelProcessor::factorySoundNames()
{
    // The namespace is needed: the bare name would find this member and call it without end. The
    // same goes for the preset functions below.
    return rasmet::factorySoundNames();
}

const std::vector<EffectPreset>& CorvelProcessor::effectPresets(int section)
{
    return rasmet::effectPresets(section);
}

const std::array<PedalPreset, pedalPresetsPerModel>& CorvelProcessor::pedalPresets(int model)
{
    return rasmet::pedalPresets(model);
}

void CorvelProcessor::applyFactorySound(int sound)
{
    PresetWriter writer(*this);
    rasmet::applyFactorySound(writer, sound);
}

void CorvelProcessor::applyEffectPreset(int section, int preset)
{
    PresetWriter writer(*this);
    rasmet::applyEffectPreset(writer, section, preset);
}

void CorvelProcessor::applyPedalPreset(int model, int preset)
{
    PresetWriter writer(*this);
    rasmet::applyPedalPreset(writer, model, preset);
}

StringTuning CorvelProcessor::currentTuning() const noexcept
{
    StringTuning tuning;
    // A string whose tuning parameter has no source falls back to its standard open note, and the
    // capo below falls back to 0.
    for (size_t s = 0; s < guitarStringCount; ++s)
        tuning.openNotes[s] = values.source(stringTuningParams[s]) != nullptr
                                  ? values.integer(stringTuningParams[s])
                                  : standardOpenNotes[s];
    tuning.capo = values.source(Param::capo) != nullptr ? values.integer(Param::capo) : 0;
    return tuning;
}

ChordShape CorvelProcessor::currentChordShape() const noexcept
{
    ChordShapeCache::Request request;
    request.key = chordKey();
    request.root = values.integer(Param::root);
    request.quality = values.integer(Param::quality);
    request.voicing = values.integer(Param::voicing);
    // The parameter counts one higher than the request: choice 0 becomes -1 and choice 1 becomes
    // 0.
    request.bass = values.integer(Param::bass) - 1;
    request.tuning = currentTuning();
    // A chord recognised from the keys replaces the request's chord only while there is a chord
    // key. Otherwise the parameters read above decide.
    if (ChordSymbol named; request.key >= 0 && namedChord(named))
        playNamedChord(request, named);
    return chordShapeFor(chords, request);
}

PatternRecord CorvelProcessor::rhythmPattern() const
{
    const juce::ScopedLock scoped(patternLock);
    auto record = pattern;
    // Grid, length and swing live in parameters and may have moved since the pattern was set, so
    // they replace the stored ones. The limits keep the cast inside the enum.
    record.grid = static_cast<RhythmGrid>(
        juce::jlimit(0, lastChoiceIndex(rhythmGridNames), values.integer(Param::rhythmGrid)));
    record.bars = juce::jlimit(minPatternBars, maxPatternBars, values.integer(Param::rhythmBars));
    record.swingPercent = values.get(Param::rhythmSwing);
    return record;
}

juce::String CorvelProcessor::setRhythmPattern(const PatternRecord& record, bool withFeel)
{
    // Steps and labels are checked before anything is written, so a refused pattern leaves
    // parameters and record untouched. An empty result means success.
    const auto read = readPatternText(record.steps);
    if (!read.ok())
        return read.error;
    if (!isValidPatternLabel(record.name) ||
        (record.style.isNotEmpty() && !isValidPatternLabel(record.style)))
        return "A pattern needs a name of 1 to 64 characters.";
    if (withFeel)
    {
        // Written before the lock is taken, because these calls run host and listener code, which
        // must not happen while patternLock is held.
        setParameterFromEditor("rhythmGrid", static_cast<float>(choiceIndex(record.grid)));
        setParameterFromEditor("rhythmBars",
                               static_cast<float>(juce::jlimit(minPatternBars, maxPatternBars, record.bars)));
        setParameterFromEditor("rhythmSwing", juce::jlimit(0.0f, maxSwingPercent, record.swingPercent));
    }
    // Record and audio steps change under one lock, so two writers cannot leave the name of one
    // pattern with the steps of the other. The text is rebuilt from the parsed steps, which makes
    // the saved pattern the one that plays.
    const juce::ScopedLock scoped(patternLock);
    pattern = record;
    pattern.steps = patternText(read.steps);
    patternForAudio.write(read.steps);
    return {};
}

juce::MemoryBlock CorvelProcessor::rhythmPatternMidiFile() const
{
    const auto record = rhythmPattern();
    const auto settings = gatherPerformanceSettings(values, legacyDynamics());
    // Read once for both the clip and the timeline. If the two used different tempos, the notes'
    // seconds would miss the file's beats: at 120 bpm, a note at 0.5 s is one quarter note in.
    const double bpm = currentTempo();
    const auto shape = currentChordShape();
    const auto [numerator, denominator] = songTimeSignature();
    const auto clip =
        patternClip(readPatternText(record.steps).steps, shape, settings, bpm, numerator, denominator);

    notation::PlayedTake take;
    for (const auto& n : clip.notes)
    {
        notation::PlayedNote note;
        note.startSeconds = n.startSeconds;
        note.endSeconds = n.endSeconds;
        note.string = n.string;
        note.fret = n.fret;
        note.note = n.note;
        note.loudness = n.velocity;
        note.chordNote = true;
        note.stroke = n.stroke;
        note.direction = n.direction;
        take.notes.push_back(note);
    }
    notation::MusicTimeline timeline;
    timeline.tempo = {notation::TempoPoint{0.0, 0.0, bpm}};
    timeline.meters = {notation::MeterPoint{0.0, numerator, denominator}};
    timeline.lengthSeconds = clip.lengthSeconds;
    return notation::stringMidiFile(timeline, take, {{record.name, 0.0}});
}

int CorvelProcessor::liveFret(int string) const noexcept
{
    return engine.voiceObservables().fretShownOn(string);
}

int CorvelProcessor::lastGesture() const noexcept
{
    return engine.voiceObservables().lastGesture.load(std::memory_order_relaxed);
}

std::int64_t CorvelProcessor::gestureTriggerCount(int gesture) const noexcept
{
    return engine.voiceObservables().gestureStarts(gesture);
}

} // namespace rasmet
