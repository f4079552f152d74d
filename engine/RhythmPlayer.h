#pragma once

#include "engine/PerformanceSettings.h"
#include "engine/SongPosition.h"
#include "rhythm/RhythmPattern.h"

#include <atomic>
#include <cstdint>
#include <limits>

namespace rasmet
{

// The rhythm player's clock: which pattern step falls on which frame of the engine's clock, and
// whether the player plays at all. While the host plays, steps sit on its grid (its quarter-note
// position, bar start and time signature, read once per block, each step on the frame nearest to
// its time); without a playing host the grid starts at the first chord, at the instrument's tempo.
// It decides when; the guitar engine plays what each step asks for.
//
// Audio thread only: fixed state, no allocation, no locks. `shownCell` is an atomic word for the
// editor's step grid.
class RhythmPlayer
{
public:
    // Where the chord the steps play comes from.
    enum class Source : std::uint8_t
    {
        none,      // not playing
        keys,      // chord keys (or a recognised chord) on the keyboard
        parameters // the chord of the parameters, held by the editor or the renderer
    };

    // A step that is due now.
    struct Due
    {
        PatternStep step;
        int patternCell = 0;  // the cell of the pattern it plays
        bool handDown = true; // the strumming hand moves down on this cell (the even cells)
        bool ends = false;    // the player stops on this step instead of playing it
        Source source = Source::none;
    };

    static constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max();
    // A chord that comes this late after a step still plays that step, at once: a chord played a
    // touch behind the beat lands on it.
    static constexpr double catchSeconds = 0.03;

    // Holds the default factory pattern until it is given another.
    RhythmPlayer();

    void prepare(double sampleRate) noexcept;
    void setPattern(const PatternSteps& steps) noexcept { pattern = steps; }
    const PatternSteps& steps() const noexcept { return pattern; }

    // Once per block, before its frames: the song's position at `clock`, the settings and the tempo.
    void follow(const SongPosition& song, const RhythmSettings& settings, double tempo,
                std::int64_t clock) noexcept;

    // A chord to play arrived at `clock`: the first one starts the player, later ones change the
    // chord (at the next step, or at once by the settings).
    void chordArrived(Source source, std::int64_t clock) noexcept;
    // The chord was let go: the player stops at the next step.
    void requestStop() noexcept;
    void stop() noexcept;

    Source source() const noexcept { return playingFrom; }
    bool playing() const noexcept { return playingFrom != Source::none; }
    bool stopPending() const noexcept { return stopping; }
    std::int64_t nextFrame() const noexcept;

    // The step due at `clock` (call while clock >= nextFrame()); moves on to the following one.
    Due take(std::int64_t clock) noexcept;

    // The pattern cell played last, -1 while the player is silent.
    int shownCell() const noexcept { return shown.load(std::memory_order_relaxed); }

private:
    struct Cell
    {
        std::int64_t bar = 0;
        int index = 0;
        bool operator==(const Cell& o) const noexcept { return bar == o.bar && index == o.index; }
    };

    // The grid of one block: a reference point on the clock and in the song, and the bar layout.
    struct Grid
    {
        std::int64_t refClock = 0;
        double refPpq = 0.0;
        double framesPerQuarter = 24000.0;
        double barStart = 0.0; // quarter-note position of bar `barIndex`
        std::int64_t barIndex = 0;
        double barQuarters = 4.0;
        double cellQuarters = 0.5;
        int cellsPerBar = 8;
        double swing = 0.0;

        double ppqAt(std::int64_t clock) const noexcept;
        std::int64_t frameOf(const Cell& cell) const noexcept;
    };

    Grid gridFor(const RhythmSettings& settings, double tempo) const noexcept;
    Cell firstAtOrAfter(std::int64_t clock) const noexcept;
    Cell following(const Cell& c) const noexcept;
    Cell preceding(const Cell& c) const noexcept;
    int patternCellOf(const Cell& c) const noexcept;
    void moveTo(const Cell& c) noexcept;
    void reposition(std::int64_t clock) noexcept;
    void playAtOnce(const Cell& cell, const PatternStep& step, std::int64_t clock) noexcept;
    void advanceFreeBars() noexcept;

    PatternSteps pattern;
    double rate = 48000.0;
    RhythmSettings settings;
    double tempoNow = 100.0;
    int numerator = 4;
    int denominator = 4;
    Grid grid;
    bool onHostGrid = false; // the grid follows the host's position (else it runs free)
    bool hasGrid = false;

    Source playingFrom = Source::none;
    bool stopping = false;
    Cell next;
    std::int64_t nextAt = never;

    // A step played off the grid, at once: a late or immediate chord.
    bool immediatePending = false;
    Cell immediateCell;
    PatternStep immediateStep;
    std::int64_t immediateAt = 0;

    bool firedAny = false;
    Cell lastFired;
    std::int64_t lastFiredAt = 0;
    PatternStep lastFiredStep;

    std::atomic<int> shown{-1};
};

} // namespace rasmet
