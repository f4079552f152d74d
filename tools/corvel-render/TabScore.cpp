/*
 * Turns the played notes, timed in seconds, into a tab score of measures counted in whole
 * divisions of a quarter note. buildTabScore first settles one grid, one bar length and one
 * measure count for all passes, so that their parts line up. Each pass then goes through
 * chordSpans, which gathers notes into chords, connectMoves, which links slides and legato notes,
 * and cutIntoMeasures, which splits the chords at bar lines and marks. Positions count from the
 * start of the piece until that last step makes them relative to their measure. The tempo map must
 * hold at least one point, as its first entry is read without a check.
 */
#include "corvel-render/TabScore.h"

#include "corvel-render/TempoMap.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace rasmet::render
{
namespace
{
constexpr int straightDivisions = 8; // 1/32 notes
constexpr int tripletDivisions = 12; // 1/16 triplets on a grid of two
constexpr int tripletGrid = 2;
// Triplet timing must fit clearly better than straight timing to be written as triplets.
constexpr double tripletPreference = 0.5;
// Room for the humanised spread and jitter of a strum beyond its nominal time.
constexpr double strumSpreadAllowance = 1.1;
constexpr double strumJitterSeconds = 0.004;
// A strum never reaches the next chart step.
constexpr double strumShareOfStep = 0.75;

// One step is units / divisions of a quarter note, so {12, 2} steps by a sixth of a quarter and
// {8, 1} by an eighth of one.
struct Grid
{
    int divisions = 2;
    int units = 1;
    bool triplets = false;
};

double onsetError(const std::vector<double>& ppqs, double step)
{
    double error = 0.0;
    for (double ppq : ppqs)
        error += std::abs(ppq - std::round(ppq / step) * step);
    return error;
}

Grid chooseGrid(const RenderScript& once, const std::vector<PlayedNote>& notes)
{
    if (once.stepBeats > 0.0)
    {
        // Finds the smallest division count that makes the chart step a whole number of divisions.
        // A step of 0.5 gives 2 divisions and 1 unit; a step of 2/3 fails at 1 and 2, then gives 3
        // divisions and 2 units. If nothing up to 48 fits, the onsets decide below, as they do
        // without a chart step.
        for (int d = 1; d <= 48; ++d)
        {
            const double units = once.stepBeats * d;
            if (std::abs(units - std::round(units)) < 1.0e-6)
            {
                const double perQuarter = 1.0 / once.stepBeats;
                return {d, static_cast<int>(std::lround(units)),
                        std::abs(perQuarter - std::round(perQuarter)) > 1.0e-6};
            }
        }
    }
    std::vector<double> ppqs;
    for (const auto& note : notes)
        ppqs.push_back(ppqAtSeconds(once.tempo, note.startSeconds));
    const double straight = onsetError(ppqs, 1.0 / straightDivisions);
    const double triplet = onsetError(ppqs, static_cast<double>(tripletGrid) / tripletDivisions);
    // The comparison is strict, so when both errors are zero, as with no notes or with onsets
    // right on the beats, straight timing is chosen.
    if (triplet < straight * tripletPreference)
        return {tripletDivisions, tripletGrid, true};
    return {straightDivisions, 1, false};
}

int toUnits(double ppq, const Grid& grid)
{
    // Rounds to whole steps first and scales back afterwards, so the result is a multiple of
    // grid.units. On {12, 2}, 0.35 quarters is 2.1 steps, which rounds to 2 and gives position 4.
    return static_cast<int>(std::lround(ppq * grid.divisions / grid.units)) * grid.units;
}

// A chord as played, at its quantised position, until it ends.
struct Span
{
    int start = 0;
    int end = 0;
    std::vector<TabNote> notes;
    std::vector<double> endPpqs;
};

TabNote tabNote(const PlayedNote& played)
{
    TabNote note;
    note.string = 6 - played.string;
    note.fret = played.fret;
    note.midiNote = played.note;
    note.articulation = played.articulation;
    return note;
}

// Keeps at most one note per string in a span, with notes and endPpqs matched by index.
void addOrReplace(Span& span, const TabNote& note, double endPpq)
{
    for (std::size_t i = 0; i < span.notes.size(); ++i)
        if (span.notes[i].string == note.string)
        {
            span.notes[i] = note; // the later note chokes the earlier one
            span.endPpqs[i] = endPpq;
            return;
        }
    span.notes.push_back(note);
    span.endPpqs.push_back(endPpq);
}

// Needs the notes in order of their start times, because each one is compared only with the latest
// span. A note that does not join that span opens a new one.
std::vector<Span> chordSpans(const RenderScript& once, const std::vector<const PlayedNote*>& notes,
                             const Grid& grid, double strumWindow, int totalUnits)
{
    // Strums: chord notes within the strum window of the first, one per string.
    std::vector<Span> spans;
    double groupStart = -1.0;
    bool groupIsStrum = false;
    for (const auto* played : notes)
    {
        const auto note = tabNote(*played);
        const double startPpq = ppqAtSeconds(once.tempo, played->startSeconds);
        const double endPpq = ppqAtSeconds(once.tempo, played->endSeconds);
        const int position = toUnits(startPpq, grid);
        bool joins = false;
        if (!spans.empty())
        {
            auto& last = spans.back();
            // The window is measured from the note that opened the group and does not move along
            // with later ones: with a window of 0.08 s, notes at 0, 0.05 and 0.09 s leave the
            // third outside. A second note on a string already used also counts as a new stroke.
            const bool inStrum = groupIsStrum && played->chordNote &&
                                 played->startSeconds - groupStart <= strumWindow &&
                                 std::none_of(last.notes.begin(), last.notes.end(),
                                              [&](const TabNote& n) { return n.string == note.string; });
            // Notes that round to the position of the last span join it whether or not they belong
            // to a strum, since one position holds one chord.
            joins = inStrum || last.start == position;
        }
        if (joins)
        {
            addOrReplace(spans.back(), note, endPpq);
            continue;
        }
        Span span;
        span.start = position;
        addOrReplace(span, note, endPpq);
        spans.push_back(std::move(span));
        groupStart = played->startSeconds;
        groupIsStrum = played->chordNote;
    }

    for (std::size_t i = 0; i < spans.size(); ++i)
    {
        auto& span = spans[i];
        // A chord lasts at least one step, so that a very short note still shows, and runs to its
        // longest note unless the next chord cuts it. Starting at 4 with a note ending at 7 and
        // the next chord at 6, it ends at 6.
        int end = span.start + grid.units;
        for (double ppq : span.endPpqs)
            end = std::max(end, toUnits(ppq, grid));
        if (i + 1 < spans.size())
            end = std::min(end, spans[i + 1].start);
        span.end = std::min(end, totalUnits);
        // Comes after the ends have been read, because it reorders notes but not endPpqs, and the
        // two no longer match by index. The result runs from string 6 down to string 1.
        std::sort(span.notes.begin(), span.notes.end(),
                  [](const TabNote& a, const TabNote& b) { return a.string > b.string; });
    }
    // A span is left without length when the one after it starts no later than it does; such a
    // span is dropped.
    spans.erase(std::remove_if(spans.begin(), spans.end(), [](const Span& s) { return s.end <= s.start; }),
                spans.end());
    return spans;
}

// Slides and legato moves join a note to the one before it on the same string.
void connectMoves(std::vector<Span>& spans)
{
    for (std::size_t i = 1; i < spans.size(); ++i)
        for (auto& note : spans[i].notes)
        {
            if (note.articulation != PlayArticulation::slide && note.articulation != PlayArticulation::legato)
                continue;
            // Walks back from the span just before, past chords that do not use this string, to
            // the nearest one that does. The link is stored on both notes; if there is no earlier
            // note on the string, neither gets one.
            for (std::size_t j = i; j-- > 0;)
            {
                auto before = std::find_if(spans[j].notes.begin(), spans[j].notes.end(),
                                           [&](const TabNote& n) { return n.string == note.string; });
                if (before == spans[j].notes.end())
                    continue;
                const bool rising = note.midiNote > before->midiNote;
                const auto kind = note.articulation == PlayArticulation::slide
                                      ? (rising ? TabConnection::slideUp : TabConnection::slideDown)
                                      : (rising ? TabConnection::hammerOn : TabConnection::pullOff);
                before->toNext = kind;
                note.fromPrevious = kind;
                break;
            }
        }
}

std::vector<TabMeasure> cutIntoMeasures(const std::vector<Span>& spans,
                                        const std::vector<TabHarmony>& harmonies,
                                        const std::vector<TabTempo>& tempos, int barUnits, int measureCount)
{
    // Every chord symbol and tempo change becomes a cut, so that an event begins exactly where the
    // mark stands. The set sorts them and merges marks at the same position.
    std::set<int> marks;
    for (const auto& h : harmonies)
        marks.insert(h.position);
    for (const auto& t : tempos)
        marks.insert(t.position);

    std::vector<TabMeasure> measures(static_cast<std::size_t>(measureCount));
    for (const auto& h : harmonies)
    {
        auto mark = h;
        // With bars of 8 units, position 18 goes to measure 2 at position 2. Positions must be
        // below barUnits * measureCount, which buildTabScore sees to, or the measure index would
        // run past the end.
        mark.position = h.position % barUnits;
        measures[static_cast<std::size_t>(h.position / barUnits)].harmonies.push_back(mark);
    }
    for (const auto& t : tempos)
    {
        auto mark = t;
        mark.position = t.position % barUnits;
        measures[static_cast<std::size_t>(t.position / barUnits)].tempos.push_back(mark);
    }

    std::size_t next = 0;
    const int total = barUnits * measureCount;
    int t = 0;
    while (t < total)
    {
        const int barEnd = (t / barUnits + 1) * barUnits;
        // upper_bound looks strictly after t. The bar end, the end of a sounding span and the
        // start of a coming one also lie after t, so each piece has a length and the loop moves
        // forward.
        auto mark = marks.upper_bound(t);
        int pieceEnd = std::min(barEnd, mark == marks.end() ? total : *mark);
        TabEvent event;
        event.position = t % barUnits;
        while (next < spans.size() && spans[next].end <= t)
            ++next;
        if (next < spans.size() && spans[next].start <= t)
        {
            const auto& span = spans[next];
            pieceEnd = std::min(pieceEnd, span.end);
            event.notes = span.notes;
            for (auto& note : event.notes)
            {
                // With bars of 8 units, a span from 6 to 10 becomes a piece from 6 to 8 with
                // tieStart and one from 8 to 10 with tieStop. The notes are copies, so clearing a
                // link on one piece leaves the span intact for the next.
                note.tieStop = t > span.start;
                note.tieStart = pieceEnd < span.end;
                if (note.tieStop)
                    note.fromPrevious = TabConnection::none;
                if (note.tieStart)
                    note.toNext = TabConnection::none;
            }
        }
        else if (next < spans.size())
            pieceEnd = std::min(pieceEnd, spans[next].start);
        event.duration = pieceEnd - t;
        measures[static_cast<std::size_t>(t / barUnits)].events.push_back(std::move(event));
        t = pieceEnd;
    }
    return measures;
}
} // namespace

TabScore buildTabScore(const RenderScript& once, const std::vector<PassGuitar>& passes,
                       const std::vector<PlayedNote>& notes)
{
    TabScore score;
    const auto grid = chooseGrid(once, notes);
    score.divisions = grid.divisions;
    score.gridUnits = grid.units;
    score.triplets = grid.triplets;
    score.beats = once.timeNumerator;
    score.beatType = once.timeDenominator;
    // A bar must be a whole number of divisions. With one division per quarter, 7/8 would give 28
    // / 8 = 3.5, so the bar is counted in quarter notes instead; with two divisions it is 56 / 8 =
    // 7 and the signature stays.
    if ((score.beats * 4 * score.divisions) % score.beatType != 0)
    {
        score.beats = once.beatsPerBar;
        score.beatType = 4;
    }
    score.barUnits = score.beats * 4 * score.divisions / score.beatType;

    int lastUnits = toUnits(ppqAtSeconds(once.tempo, once.lengthSeconds), grid);
    // A note starting at or after the nominal length still gets room for one step.
    for (const auto& note : notes)
        lastUnits =
            std::max(lastUnits, toUnits(ppqAtSeconds(once.tempo, note.startSeconds), grid) + grid.units);
    // Rounds up to full bars: 17 units in bars of 8 make 3 measures. An empty input still gives
    // one.
    const int measureCount = std::max(1, (lastUnits + score.barUnits - 1) / score.barUnits);
    const int totalUnits = measureCount * score.barUnits;

    std::vector<TabHarmony> harmonies;
    for (const auto& chord : once.chords)
        if (const int at = toUnits(chord.ppq, grid); at < totalUnits)
            harmonies.push_back({at, chord});
    std::vector<TabTempo> tempos;
    for (const auto& point : once.tempo)
    {
        const int at = toUnits(point.ppq, grid);
        if (at >= totalUnits)
            break;
        // When two tempo points round to the same position, the later one wins. The break above
        // relies on the points being in order of position.
        if (!tempos.empty() && tempos.back().position == at)
            tempos.back().bpm = point.bpm;
        else
            tempos.push_back({at, point.bpm});
    }

    const double stepSeconds = once.stepBeats > 0.0 ? once.stepBeats * 60.0 / once.tempo.front().bpm : 0.0;
    int columns = score.barUnits;
    for (std::size_t p = 0; p < passes.size(); ++p)
    {
        std::vector<const PlayedNote*> passNotes;
        for (const auto& note : notes)
            if (note.pass == static_cast<int>(p))
                passNotes.push_back(&note);
        // A strum time of 0.07 s gives a window of 0.081 s. A chart step of 0.25 beats at 240 BPM
        // lasts 0.0625 s and caps that at about 0.047 s. The step length is taken from the first
        // tempo point for the whole piece.
        double window = passes[p].strumSeconds * strumSpreadAllowance + strumJitterSeconds;
        if (stepSeconds > 0.0)
            window = std::min(window, stepSeconds * strumShareOfStep);
        auto spans = chordSpans(once, passNotes, grid, window, totalUnits);
        connectMoves(spans);
        // Looks for the widest column that still puts each chord start and chord symbol on a
        // column edge. Starting from barUnits keeps the columns in step with the bars, so
        // positions from the start of the piece can be used: bars of 32 with chords at 8 and 12
        // give columns of 4.
        for (const auto& span : spans)
            columns = std::gcd(columns, span.start);
        score.parts.push_back({passes[p].name, passes[p].tuning,
                               cutIntoMeasures(spans, harmonies, tempos, score.barUnits, measureCount)});
    }
    for (const auto& h : harmonies)
        columns = std::gcd(columns, h.position);
    // A chart keeps one column per step, even where wider columns would fit.
    score.columnUnits = once.stepBeats > 0.0 ? grid.units : std::max(columns, grid.units);
    return score;
}

} // namespace rasmet::render
