/*
 * Translates host parameters into the plain settings records that the player and the effect
 * engines take. Each gather function builds a fresh record from the current values, turning
 * choices into enums and, for the performance, percentages into fractions. The studio effects read
 * most of their values through pointers resolved beforehand by EffectValueSources::from, which
 * must therefore run first.
 */
#include "core/SettingsGathering.h"

#include "common/ParameterValues.h"
#include "core/GuitarSelection.h"
#include "rhythm/RhythmPattern.h"

#include <algorithm>

namespace rasmet
{
namespace
{
// A missing source reads as 0, which also means off for a switch. Relaxed order is enough because
// each value is used on its own; a set of reads is not one atomic snapshot.
float read(const std::atomic<float>* source) noexcept
{
    return source != nullptr ? source->load(std::memory_order_relaxed) : 0.0f;
}
} // namespace

EffectValueSources EffectValueSources::from(const ParameterValues& values) noexcept
{
    EffectValueSources sources;
    // Each pointer goes to the slot named by the table row, so the order of the table does not
    // matter. The switches below go by position instead: index g must mean the same switch in both
    // arrays.
    for (const auto& row : effectParameterTable)
        sources.rows[static_cast<size_t>(row.row)] = values.source(row.param);
    for (size_t g = 0; g < sources.switches.size(); ++g)
        sources.switches[g] = values.source(effectSwitchParams[g]);
    return sources;
}

// Some settings depend on the guitar family, which is therefore worked out first; for families
// without such a setting its parameter is ignored and a neutral 0 or false is used.
PerformanceSettings gatherPerformanceSettings(const ParameterValues& v, bool legacyDynamics) noexcept
{
    const int family = guitarFamilyOf(v);
    PerformanceSettings s;
    // Cleared first because the loop only sets bits: bit i stands for string i, so strings 0 and 2
    // alone give 5.
    s.stringMask = 0;
    for (size_t i = 0; i < guitarStringCount; ++i)
    {
        s.openNotes[i] = v.integer(stringTuningParams[i]);
        if (v.on(stringSwitchParams[i]))
            s.stringMask |= 1 << i;
    }
    s.capo = v.integer(Param::capo);
    // The cast relies on the enum having the same order as the parameter's choices; the stroke
    // below does too.
    s.midiMode = static_cast<MidiMode>(v.integer(Param::midiMode));
    s.root = v.integer(Param::root);
    s.quality = v.integer(Param::quality);
    s.voicing = v.integer(Param::voicing);
    // Shifts the choice down by one, so choice 0 becomes -1 and choice 1 becomes 0.
    s.bass = v.integer(Param::bass) - 1;
    s.stroke = static_cast<StrokeKind>(v.integer(Param::stroke));
    // Scales 0..127 to 0..1, so 127 gives 1.0 and 64 about 0.5.
    s.velocity = v.get(Param::velocity) / 127.0f;
    s.strumMs = v.get(Param::strum);
    s.human = v.get(Param::human) / 100.0f;
    s.palm = v.get(Param::palm) / 100.0f;
    s.releaseMs = v.get(Param::release);
    // Microphone level applies to the archtop alone, while release noise applies to the humbucker
    // family as well.
    s.microphone = family == archtopFamily ? v.get(Param::microphone) / 100.0f : 0.0f;
    s.releaseNoise =
        family == archtopFamily || family == humbuckerFamily ? v.get(Param::releaseNoise) / 100.0f : 0.0f;
    s.ring = v.on(Param::ring);
    s.arp = v.on(Param::arp);
    s.legato = v.on(Param::legato);
    // The caller's flag has an effect on the archtop only.
    s.legacyDynamics = family == archtopFamily && legacyDynamics;
    s.leadArticulation = family == sgLeadFamily ? v.integer(Param::leadArticulation) : 0;
    s.gestureLevel = v.get(Param::gestureLevel) / 100.0f;
    // The archtop has a gesture key switch of its own; the other families share one.
    s.gestureKeys = family == archtopFamily ? v.on(Param::archtopGestureKeys) : v.on(Param::gestureKeys);
    s.pattern = v.integer(Param::pattern);
    s.division = v.integer(Param::division);
    s.tempo = v.get(Param::tempo);
    s.rhythm.on = v.on(Param::rhythm);
    // Clamped before the cast so that an out-of-range value cannot become an enumerator that does
    // not exist.
    s.rhythm.grid = static_cast<RhythmGrid>(
        std::clamp(v.integer(Param::rhythmGrid), 0, lastChoiceIndex(rhythmGridNames)));
    s.rhythm.bars = std::clamp(v.integer(Param::rhythmBars), minPatternBars, maxPatternBars);
    // The limit is in percent, so clamping has to come before the division.
    s.rhythm.swing = std::clamp(v.get(Param::rhythmSwing), 0.0f, maxSwingPercent) / 100.0f;
    s.rhythm.latch = v.on(Param::rhythmLatch);
    s.rhythm.change = static_cast<RhythmChordChange>(
        std::clamp(v.integer(Param::rhythmChange), 0, lastChoiceIndex(rhythmChordChangeNames)));
    s.chordRecognition = v.on(Param::chordRecognition);
    s.splitKey = std::clamp(v.integer(Param::chordSplit), 0, 127);
    return s;
}

// Values pass through in the parameters' own units; unlike the performance settings, nothing is
// scaled or clamped here, nor for the amplifier.
PedalSettings gatherPedalSettings(const ParameterValues& v) noexcept
{
    PedalSettings s;
    s.enabled = v.on(Param::pedalEnabled);
    s.model = v.integer(Param::pedalModel);
    s.drive = v.get(Param::pedalDrive);
    s.tone = v.get(Param::pedalTone);
    s.level = v.get(Param::pedalLevel);
    s.mix = v.get(Param::pedalMix);
    return s;
}

AmpSettings gatherAmpSettings(const ParameterValues& v) noexcept
{
    AmpSettings s;
    s.type = v.integer(Param::ampType);
    s.gain = v.get(Param::ampGain);
    s.bass = v.get(Param::ampBass);
    s.mid = v.get(Param::ampMid);
    s.treble = v.get(Param::ampTreble);
    s.cabinet = v.get(Param::ampCabinet);
    s.level = v.get(Param::ampLevel);
    return s;
}

StudioEffectSettings gatherStudioSettings(const EffectValueSources& sources, const ParameterValues& v,
                                          double tempo) noexcept
{
    StudioEffectSettings s;
    for (size_t r = 0; r < sources.rows.size(); ++r)
        s.values[r] = read(sources.rows[r]);
    for (size_t g = 0; g < sources.switches.size(); ++g)
        s.switches[g] = read(sources.switches[g]) > 0.5f;
    s.driveType = v.integer(Param::driveType);
    s.modType = v.integer(Param::modType);
    s.reverbType = v.integer(Param::reverbType);
    s.delaySync = v.integer(Param::delaySync);
    // This is the tempo handed in by the caller, whereas the performance settings take theirs from
    // the tempo parameter.
    s.tempo = tempo;
    return s;
}

} // namespace rasmet
