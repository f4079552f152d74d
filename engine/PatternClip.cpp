/*
 * Walks the pattern cell by cell and writes the notes each step would strike, with times in
 * seconds from the start of the pass. Each cell's time goes into one shared StrokeRequest, the
 * stroke code turns that into timed events, and `add` stores them as notes. `sounding` remembers
 * the open note of each string, so that the next strike or a damp can shorten it.
 */
#include "engine/PatternClip.h"

#include "engine/EngineConfig.h"
#include "engine/StrokeNotes.h"
#include "engine/StrumLaws.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rasmet
{
namespace
{
constexpr double clipRate = 48000.0;
constexpr double mutedNoteSeconds = 0.06;
} // namespace

PatternClip patternClip(const PatternSteps& steps, const ChordShape& shape,
                        const PerformanceSettings& settings, double tempo, int numerator, int denominator)
{
    PatternClip clip;
    // The finite test comes first because a clamp would let a NaN through.
    const double bpm = std::clamp(std::isfinite(tempo) ? tempo : 100.0, 30.0, 300.0);
    const double secondsPerQuarter = 60.0 / bpm;
    const auto& rhythm = settings.rhythm;
    const int cellsPerBar = gridCellsPerBar(rhythm.grid, numerator, denominator);
    const int bars = std::clamp(rhythm.bars, minPatternBars, maxPatternBars);
    const double barQuarters = std::clamp(numerator, 1, 64) * 4.0 / std::clamp(denominator, 1, 64);
    const double cellQuarters = gridCellQuarters(rhythm.grid);
    const double swing = std::clamp(static_cast<double>(rhythm.swing), 0.0, maxSwingPercent / 100.0);
    // One bar of 6/8 is 6 x 4 / 8 = 3 quarters, so at 120 BPM it lasts 1.5 s. `add` needs this
    // length for its cut-off and its default note end.
    clip.lengthSeconds = bars * barQuarters * secondsPerQuarter;

    EngineRandom random;
    StrokeId stroke = 0;
    std::array<int, guitarStringCount> sounding{};
    sounding.fill(-1);
    const auto end = [&](int string, double seconds)
    {
        auto& index = sounding[static_cast<std::size_t>(string)];
        if (index >= 0)
        {
            auto& note = clip.notes[static_cast<std::size_t>(index)];
            // An end only ever moves earlier: a muted note from 1.0 to 1.06 s keeps its end when
            // the string is struck at 1.5 s. The max covers a note of a slow strum that starts
            // after the strike or damp that ends it; its length becomes zero.
            note.endSeconds = std::max(note.startSeconds, std::min(note.endSeconds, seconds));
        }
        index = -1;
    };
    const auto add = [&](const NoteEvent& e)
    {
        const double start = static_cast<double>(e.time) / clipRate;
        // A late strum note past the end of the pass is dropped before it can cut the one sounding
        // on its string.
        if (start >= clip.lengthSeconds)
            return;
        end(e.string, start);
        ClipNote note;
        note.startSeconds = start;
        note.endSeconds = e.muted ? start + mutedNoteSeconds : clip.lengthSeconds;
        note.string = e.string;
        note.fret = e.note - shape.openNotes[static_cast<std::size_t>(e.string)];
        note.note = e.note;
        note.velocity = e.velocity;
        note.stroke = e.stroke;
        note.direction = e.direction;
        sounding[static_cast<std::size_t>(e.string)] = static_cast<int>(clip.notes.size());
        clip.notes.push_back(note);
    };

    StrokeRequest request;
    request.human = settings.human;
    request.strumMs = settings.strumMs;
    request.sampleRate = clipRate;
    request.pickStepFrames = arpeggiatorStepLength(clipRate, bpm, settings.division);
    request.pickPattern = settings.pattern;
    for (int bar = 0; bar < bars; ++bar)
        for (int cell = 0; cell < cellsPerBar; ++cell)
        {
            double quarters = bar * barQuarters + cell * cellQuarters;
            // With cells of 0.5 quarters and a swing of 0.5, cell 1 moves from 0.5 to 0.75. The
            // cap keeps a late cell just before the next bar line. Odd and even are counted from
            // each bar's start, for the hand's direction too.
            if (cell % 2 == 1)
                quarters = std::min(quarters + swing * cellQuarters, (bar + 1) * barQuarters - 1.0e-6);
            request.now = std::llround(quarters * secondsPerQuarter * clipRate);
            const auto action = stepAction(steps.at(bar * cellsPerBar + cell), cell % 2 == 0, shape);
            request.velocity = settings.velocity * action.strength;
            switch (action.kind)
            {
            case StepAction::Kind::strum:
            case StepAction::Kind::pick:
            {
                request.direction = action.direction;
                request.pick = action.kind == StepAction::Kind::pick;
                request.muted = action.muted;
                request.stroke = ++stroke;
                std::array<NoteEvent, 10> notes;
                const int count = strokeNotes(shape, request, random, notes);
                for (int i = 0; i < count; ++i)
                    add(notes[static_cast<std::size_t>(i)]);
                break;
            }
            case StepAction::Kind::pluck:
            {
                request.stroke = ++stroke;
                if (NoteEvent e; pluckNote(shape, action.string, request, random, e))
                    add(e);
                break;
            }
            case StepAction::Kind::damp:
                for (int s = 0; s < guitarStringCount; ++s)
                    end(s, static_cast<double>(request.now) / clipRate);
                break;
            case StepAction::Kind::none:
                break;
            }
        }
    // Spread strokes can overlap, so notes may be out of start order. Sorting has to wait until
    // here because `sounding` holds indices into the list.
    std::stable_sort(clip.notes.begin(), clip.notes.end(),
                     [](const ClipNote& a, const ClipNote& b) { return a.startSeconds < b.startSeconds; });
    return clip;
}

} // namespace rasmet
