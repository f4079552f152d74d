/*
 * Works out on which frame each pattern step is due and hands the steps out one by one. Each
 * block, follow lays a new grid from the song position or carries the free one on, and puts the
 * next step on its new time. A chord starts the player or asks for a step off the grid; nextFrame
 * then gives the earlier of the two times, and take hands out the step and remembers it, so that a
 * late chord can repeat it.
 */
#include "engine/RhythmPlayer.h"

#include "rhythm/FactoryPatterns.h"
#include "rhythm/PatternText.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{
namespace
{
constexpr int longestSearch = 64; // cells looked at to find a step; a block holds far fewer

double framesPerQuarter(double rate, double tempo) noexcept
{
    // A tempo that is not finite is replaced before the clamp, which would let NaN through. At a
    // rate of 48000 and 120 beats a minute a quarter lasts 24000 frames.
    const double bpm = std::clamp(std::isfinite(tempo) ? tempo : 100.0, 30.0, 300.0);
    return rate * 60.0 / bpm;
}

std::int64_t floorToInt(double x) noexcept
{
    return static_cast<std::int64_t>(std::floor(x));
}
} // namespace

RhythmPlayer::RhythmPlayer()
{
    pattern = readPatternText(factoryPatterns[static_cast<size_t>(defaultFactoryPattern)].steps).steps;
}

double RhythmPlayer::Grid::ppqAt(std::int64_t clock) const noexcept
{
    return refPpq + static_cast<double>(clock - refClock) / framesPerQuarter;
}

std::int64_t RhythmPlayer::Grid::frameOf(const Cell& c) const noexcept
{
    const double bar = barStart + static_cast<double>(c.bar - barIndex) * barQuarters;
    double q = bar + c.index * cellQuarters;
    if ((c.index & 1) != 0)
        q = std::min(q + swing * cellQuarters,
                     bar + barQuarters - 1.0e-6); // a swung last part cell stays in its bar
    return refClock + std::llround((q - refPpq) * framesPerQuarter);
}

void RhythmPlayer::prepare(double sampleRate) noexcept
{
    rate = sampleRate > 0.0 && std::isfinite(sampleRate) ? sampleRate : 48000.0;
    stop();
    hasGrid = false;
    onHostGrid = false;
}

// Fills in layout and tempo only; the caller sets the reference point and the bar start. 6/8 gives
// 6 * 4 / 8 = 3 quarters a bar.
RhythmPlayer::Grid RhythmPlayer::gridFor(const RhythmSettings& s, double tempo) const noexcept
{
    Grid g;
    g.framesPerQuarter = framesPerQuarter(rate, tempo);
    g.barQuarters = numerator * 4.0 / denominator;
    g.cellQuarters = gridCellQuarters(s.grid);
    g.cellsPerBar = gridCellsPerBar(s.grid, numerator, denominator);
    g.swing = std::clamp(static_cast<double>(s.swing), 0.0, maxSwingPercent / 100.0);
    return g;
}

void RhythmPlayer::follow(const SongPosition& song, const RhythmSettings& s, double tempo,
                          std::int64_t clock) noexcept
{
    if (song.hasTimeSignature)
    {
        numerator = std::clamp(song.numerator, 1, 64);
        denominator = std::clamp(song.denominator, 1, 64);
    }
    // Has to come after the time signature is taken, which gridFor reads, and before settings and
    // grid are overwritten below.
    const bool layoutChanged = !hasGrid || s.grid != settings.grid || s.bars != settings.bars ||
                               gridFor(s, tempo).barQuarters != grid.barQuarters;
    const Grid previous = grid;
    const bool wasOnHost = onHostGrid && hasGrid;
    settings = s;
    tempoNow = tempo;
    Grid g = gridFor(s, tempo);

    if (song.known && song.playing && std::isfinite(song.ppq))
    {
        g.refClock = clock;
        g.refPpq = song.ppq;
        // A bar start is taken only if it is not after the position and less than four bars behind
        // it. In 4/4 at position 33 a start of 16 is refused, and floor(33 / 4) * 4 = 32 is used.
        const bool barStartFits = song.hasBarStart && std::isfinite(song.barStartPpq) &&
                                  song.barStartPpq <= song.ppq + 1.0e-6 &&
                                  song.ppq - song.barStartPpq < g.barQuarters * 4.0;
        g.barStart = barStartFits ? song.barStartPpq : std::floor(song.ppq / g.barQuarters) * g.barQuarters;
        g.barIndex = song.hasBarCount ? song.barCount : std::llround(g.barStart / g.barQuarters);
        const double expected = wasOnHost ? previous.ppqAt(clock) : 0.0;
        const double drift = std::abs(song.ppq - expected);
        // Up to two frames of drift still count as going on. The next step is then kept even if
        // its new time falls just before clock, where a fresh search would skip it.
        const bool continuous = wasOnHost && !layoutChanged && drift <= 2.0 / g.framesPerQuarter + 1.0e-9;
        grid = g;
        onHostGrid = true;
        hasGrid = true;
        if (!playing())
            return;
        if (continuous)
            moveTo(next); // the same step, on this block's times
        else
        {
            reposition(clock);
            // A host that only wobbles must not have the step it just played played again.
            if (wasOnHost && firedAny && drift < g.cellQuarters * 0.5 && next == lastFired)
                moveTo(following(next));
        }
        return;
    }

    if (!playing())
    {
        onHostGrid = false;
        hasGrid = false;
        return;
    }
    // Free running: the grid goes on from where it was, at this block's tempo. Coming off the host's
    // grid it keeps the host's bars, so the pattern keeps its place.
    g.refClock = clock;
    // Up to clock the old tempo counts and from there the new one, so a tempo change does not make
    // the position jump.
    g.refPpq = hasGrid ? previous.ppqAt(clock) : 0.0;
    g.barStart = hasGrid ? previous.barStart : 0.0;
    g.barIndex = hasGrid ? previous.barIndex : 0;
    grid = g;
    advanceFreeBars();
    onHostGrid = false;
    hasGrid = true;
    if (layoutChanged)
        reposition(clock);
    else
        moveTo(next);
}

void RhythmPlayer::advanceFreeBars() noexcept
{
    if (grid.refPpq >= grid.barStart + grid.barQuarters)
    {
        const auto bars = floorToInt((grid.refPpq - grid.barStart) / grid.barQuarters);
        grid.barStart += static_cast<double>(bars) * grid.barQuarters;
        grid.barIndex += bars;
    }
}

RhythmPlayer::Cell RhythmPlayer::following(const Cell& c) const noexcept
{
    return c.index + 1 < grid.cellsPerBar ? Cell{c.bar, c.index + 1} : Cell{c.bar + 1, 0};
}

RhythmPlayer::Cell RhythmPlayer::preceding(const Cell& c) const noexcept
{
    return c.index > 0 ? Cell{c.bar, c.index - 1} : Cell{c.bar - 1, grid.cellsPerBar - 1};
}

RhythmPlayer::Cell RhythmPlayer::firstAtOrAfter(std::int64_t clock) const noexcept
{
    const double p = grid.ppqAt(clock);
    const auto bars = floorToInt((p - grid.barStart) / grid.barQuarters);
    const double barStart = grid.barStart + static_cast<double>(bars) * grid.barQuarters;
    const int index = static_cast<int>(
        std::clamp<std::int64_t>(floorToInt((p - barStart) / grid.cellQuarters), 0, grid.cellsPerBar - 1));
    // Starting a cell early and walking forward settles swing and rounding to whole frames, which
    // the straight estimate ignores. With half-quarter cells, no swing and position 1.1 the
    // estimate is cell 2, the walk starts at 1 and ends at cell 3, at 1.5.
    Cell c = preceding(Cell{grid.barIndex + bars, index});
    for (int i = 0; i < longestSearch && grid.frameOf(c) < clock; ++i)
        c = following(c);
    return c;
}

int RhythmPlayer::patternCellOf(const Cell& c) const noexcept
{
    const auto bars = static_cast<std::int64_t>(std::clamp(settings.bars, minPatternBars, maxPatternBars));
    // The remainder keeps the sign of the bar, so bars before 0 need the second step: bar -1 of a
    // two-bar pattern gives -1, then 1.
    const auto bar = ((c.bar % bars) + bars) % bars;
    return static_cast<int>(bar) * grid.cellsPerBar + c.index;
}

void RhythmPlayer::moveTo(const Cell& c) noexcept
{
    // nextAt is worked out on the present grid, so a new grid needs another moveTo even for the
    // same cell.
    next = c;
    nextAt = grid.frameOf(c);
}

void RhythmPlayer::reposition(std::int64_t clock) noexcept
{
    moveTo(firstAtOrAfter(clock));
}

void RhythmPlayer::playAtOnce(const Cell& cell, const PatternStep& step, std::int64_t clock) noexcept
{
    immediatePending = true;
    immediateCell = cell;
    immediateStep = step;
    immediateAt = clock;
}

void RhythmPlayer::chordArrived(Source source, std::int64_t clock) noexcept
{
    const bool atOnce = settings.change == RhythmChordChange::atOnce;
    const Grid layout = gridFor(settings, tempoNow);
    // The shorter of the two limits holds: at a rate of 48000, 120 beats a minute and half-quarter
    // cells it is min(1440, 3000) = 1440 frames.
    const double catchFrames =
        std::min(catchSeconds * rate, 0.25 * layout.cellQuarters * layout.framesPerQuarter);
    // A new chord cancels a stop that is still waiting, so the pattern runs on.
    stopping = false;
    if (!playing())
    {
        playingFrom = source;
        firedAny = false;
        immediatePending = false;
        if (!onHostGrid || !hasGrid)
        {
            // The first chord starts the free grid: its first step sounds now.
            grid = layout;
            grid.refClock = clock;
            onHostGrid = false;
            hasGrid = true;
            moveTo(Cell{0, 0});
            return;
        }
        reposition(clock);
        // The step falls on this very frame and take will hand it out; playing it at once as well
        // would double it.
        if (nextAt == clock)
            return;
        const Cell current = preceding(next);
        const auto& step = pattern.at(patternCellOf(current));
        if (atOnce)
            playAtOnce(current, step.sounds() ? step : PatternStep{StepKind::down}, clock);
        else if (static_cast<double>(clock - grid.frameOf(current)) <= catchFrames && step.sounds())
            playAtOnce(current, step, clock);
        return;
    }

    // Keys take over from the parameters, but not the other way round.
    if (source == Source::keys)
        playingFrom = source;
    if (nextAt == clock)
        return;
    if (atOnce)
    {
        const Cell current = preceding(next);
        const auto& step = pattern.at(patternCellOf(current));
        playAtOnce(current, step.sounds() ? step : PatternStep{StepKind::down}, clock);
    }
    else if (firedAny && lastFiredStep.sounds() && static_cast<double>(clock - lastFiredAt) <= catchFrames)
    {
        // This step was already handed out before the chord came, so it is played again for the
        // new one.
        playAtOnce(lastFired, lastFiredStep, clock);
    }
}

void RhythmPlayer::requestStop() noexcept
{
    if (!playing())
        return;
    stopping = true;
    immediatePending = false;
}

void RhythmPlayer::stop() noexcept
{
    playingFrom = Source::none;
    stopping = false;
    immediatePending = false;
    firedAny = false;
    nextAt = never;
    shown.store(-1, std::memory_order_relaxed);
}

std::int64_t RhythmPlayer::nextFrame() const noexcept
{
    if (!playing())
        return never;
    return immediatePending ? std::min(immediateAt, nextAt) : nextAt;
}

RhythmPlayer::Due RhythmPlayer::take(std::int64_t clock) noexcept
{
    Due due;
    // Read before stop() below resets playingFrom, so that an ending step still names its source.
    due.source = playingFrom;
    Cell cell;
    if (immediatePending && immediateAt <= clock)
    {
        immediatePending = false;
        cell = immediateCell;
        due.step = immediateStep;
    }
    else
    {
        cell = next;
        // Moving on comes before the stop: stop() sets nextAt to never, and a later moveTo would
        // overwrite that. A step played at once leaves next alone, so the grid's own step still
        // follows.
        moveTo(following(next));
        if (stopping)
        {
            due.ends = true;
            due.patternCell = patternCellOf(cell);
            stop();
            return due;
        }
        due.step = pattern.at(patternCellOf(cell));
    }
    due.patternCell = patternCellOf(cell);
    due.handDown = (cell.index & 1) == 0;
    firedAny = true;
    lastFired = cell;
    lastFiredAt = clock;
    lastFiredStep = due.step;
    shown.store(due.patternCell, std::memory_order_relaxed);
    return due;
}

} // namespace rasmet
