/*
 * Repeats a script by copying its events once per pass and shifting them: times in seconds by the
 * pass period, song positions by the beats one pass covers.
 */
#include "corvel-render/ScriptPasses.h"

namespace rasmet::render
{

double passPeriodSeconds(const RenderScript& once)
{
    // A MIDI event after the stated length stretches the pass, so it cannot fall into the next
    // one.
    double length = once.lengthSeconds;
    for (const auto& event : once.midi)
        length = juce::jmax(length, event.seconds);
    return length + once.beatsPerBar * 60.0 / once.tempo.front().bpm;
}

RenderScript chainPasses(const RenderScript& once, int passes)
{
    if (passes <= 1)
        return once;

    const double bar = once.beatsPerBar * 60.0 / once.tempo.front().bpm;
    const double period = passPeriodSeconds(once);
    // The song position runs on through the gap at the tempo the pass ended with.
    const auto& last = once.tempo.back();
    // For 10 s at a steady 120 bpm in 4/4, the bar is 2 s, the period 12 s and a pass covers 24
    // beats.
    const double beatsPerPass = last.ppq + (period - last.seconds) * last.bpm / 60.0;

    RenderScript chained;
    chained.beatsPerBar = once.beatsPerBar;
    chained.stepBeats = once.stepBeats;
    chained.chords = once.chords; // positions inside one pass
    chained.tempo.clear();
    chained.meters.clear();
    for (int pass = 0; pass < passes; ++pass)
    {
        const double offset = pass * period;
        if (pass > 0)
        {
            // Goes in ahead of the pass's own controls, so the sound change precedes a control at
            // the same time.
            TimedControl start;
            start.seconds = offset;
            start.kind = TimedControl::Kind::Pass;
            start.pass = pass;
            chained.controls.push_back(start);
        }
        for (auto control : once.controls)
        {
            control.seconds += offset;
            chained.controls.push_back(control);
        }
        for (auto event : once.midi)
        {
            event.seconds += offset;
            chained.midi.push_back(event);
        }
        for (auto meter : once.meters)
        {
            meter.ppq += pass * beatsPerPass;
            chained.meters.push_back(meter);
        }
        for (auto point : once.tempo)
        {
            point.seconds += offset;
            point.ppq += pass * beatsPerPass;
            chained.tempo.push_back(point);
        }
    }
    // No gap follows the last pass: two passes of 12 s less a 2 s bar make 22 s.
    chained.lengthSeconds = passes * period - bar;
    return chained;
}

} // namespace rasmet::render
