/*
 * Turns the notes and strokes of one pass into chords on a rhythmic grid. Notes are gathered by
 * stroke or by closeness in time, a subdivision is chosen for each quarter that holds an onset,
 * and the group times are then rounded to it. The caller's BeatGrids is filled on the way and
 * later places note ends, chord symbols and tempo marks too, so grouping has to run before those
 * are quantised. Groups point into the caller's notes, which must outlive them.
 */
#include "notation/OnsetGroups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace rasmet::notation
{
namespace
{
// Notes of their own starting this close together on different strings are one chord: a MIDI
// chord, a chord played by hand.
constexpr double chordWindowSeconds = 0.012;
// Subdivisions of a quarter, coarsest first: straight and triplet, down to sixty-fourths.
constexpr std::array<int, 8> candidateGrids{1, 2, 3, 4, 6, 8, 12, 16};
constexpr int finestGrid = 16;
// An onset may sit this share of a grid step away from its grid line.
constexpr double gridTolerance = 0.2;
// An onset this close before a quarter belongs to it.
constexpr double quarterLead = 1.0 / 64.0;

bool isStrum(StrokeDirection direction)
{
    return direction == StrokeDirection::down || direction == StrokeDirection::up;
}

int stringsOf(const OnsetGroup& group)
{
    int mask = 0;
    for (const auto* note : group.notes)
        mask |= 1 << note->string;
    return mask;
}

// The lead shifts the boundary: 3.99 belongs to quarter 4 with offset -0.01, so offsets run from
// -1/64 to just under 63/64.
int quarterOf(double ppq)
{
    return static_cast<int>(std::floor(ppq + quarterLead));
}

// Works in three steps: notes tied to a strum go by stroke id, the loose rest go by time, and
// neighbours from both are then merged where they can be one chord.
std::vector<OnsetGroup> formGroups(const std::vector<const PlayedNote*>& notes,
                                   const std::vector<const PlayedStroke*>& strokes)
{
    std::map<StrokeId, const PlayedStroke*> strokeById;
    for (const auto* stroke : strokes)
        strokeById[stroke->stroke] = stroke;

    std::vector<OnsetGroup> groups;
    std::map<StrokeId, std::size_t> strumGroups;
    std::vector<const PlayedNote*> loose;
    for (const auto* note : notes)
    {
        const auto found = strokeById.find(note->stroke);
        const auto* stroke = found == strokeById.end() ? nullptr : found->second;
        // A stroke id alone is not enough: a note that neither joins nor has a down or up
        // direction, its own or its stroke's, is grouped by time.
        const bool byStroke = note->stroke != 0 && (note->joinsPrevious || isStrum(note->direction) ||
                                                    (stroke != nullptr && isStrum(stroke->direction)));
        if (!byStroke)
        {
            loose.push_back(note);
            continue;
        }
        // The map keeps an index, not a reference, because the vector may reallocate as groups are
        // added.
        auto [entry, isNew] = strumGroups.try_emplace(note->stroke, groups.size());
        if (isNew)
        {
            OnsetGroup group;
            group.seconds = stroke != nullptr ? stroke->seconds : note->startSeconds;
            group.strum = stroke != nullptr ? stroke->direction : note->direction;
            if (!isStrum(group.strum))
                group.strum = StrokeDirection::none;
            groups.push_back(group);
        }
        auto& group = groups[entry->second];
        group.seconds = std::min(group.seconds, note->startSeconds);
        group.notes.push_back(note);
    }

    std::stable_sort(loose.begin(), loose.end(),
                     [](const PlayedNote* a, const PlayedNote* b)
                     { return a->startSeconds < b->startSeconds; });
    // Strum groups lie before this index and are not extended here; only groups opened by this
    // loop are.
    std::size_t firstLoose = groups.size();
    for (const auto* note : loose)
    {
        if (groups.size() > firstLoose)
        {
            auto& last = groups.back();
            // The window counts from the group's first note and doesn't slide: onsets at 0, 10 and
            // 20 ms give a pair and a new group. A string already in use also starts a new group,
            // as it can't sound two notes at once.
            if (note->startSeconds - last.seconds <= chordWindowSeconds &&
                (stringsOf(last) & (1 << note->string)) == 0)
            {
                last.notes.push_back(note);
                continue;
            }
        }
        OnsetGroup group;
        group.seconds = note->startSeconds;
        group.notes.push_back(note);
        groups.push_back(group);
    }

    std::stable_sort(groups.begin(), groups.end(),
                     [](const OnsetGroup& a, const OnsetGroup& b) { return a.seconds < b.seconds; });
    // A picked first string and the strings a chord change kept ringing begin one chord.
    std::vector<OnsetGroup> merged;
    for (auto& group : groups)
    {
        if (!merged.empty())
        {
            auto& last = merged.back();
            // Two strums stay separate however close they are, since each has its own direction to
            // write.
            const bool bothStrums = isStrum(last.strum) && isStrum(group.strum);
            if (!bothStrums && group.seconds - last.seconds <= chordWindowSeconds &&
                (stringsOf(last) & stringsOf(group)) == 0)
            {
                last.notes.insert(last.notes.end(), group.notes.begin(), group.notes.end());
                if (isStrum(group.strum))
                    last.strum = group.strum;
                continue;
            }
        }
        merged.push_back(std::move(group));
    }
    return merged;
}

struct GridFit
{
    bool apart = true;
    double worstError = 0.0;
};

// Offsets must ascend. Two onsets that round to the same line make the fit not apart; the error is
// in quarters.
GridFit fitGrid(const std::vector<double>& offsets, int grid)
{
    GridFit fit;
    long previous = std::numeric_limits<long>::min();
    for (double offset : offsets)
    {
        const long line = std::lround(offset * grid);
        fit.worstError = std::max(fit.worstError, std::abs(offset - static_cast<double>(line) / grid));
        fit.apart = fit.apart && line > previous;
        previous = line;
    }
    return fit;
}

int chooseGrid(const std::vector<double>& offsets)
{
    // The coarsest grid that keeps the onsets apart and close; then, for onsets nothing keeps apart
    // (they become grace chords), the coarsest that keeps them close; then the closest.
    for (bool apart : {true, false})
        for (int grid : candidateGrids)
        {
            const auto fit = fitGrid(offsets, grid);
            if ((fit.apart || !apart) && fit.worstError <= gridTolerance / grid)
                return grid;
        }
    // Reached when no grid is close enough even with shared lines. If none keeps the onsets apart
    // either, the finest stays.
    int closest = finestGrid;
    double closestError = std::numeric_limits<double>::max();
    for (int grid : candidateGrids)
        if (const auto fit = fitGrid(offsets, grid); fit.apart && fit.worstError < closestError)
        {
            closest = grid;
            closestError = fit.worstError;
        }
    return closest;
}
} // namespace

int BeatGrids::gridOf(int quarter) const
{
    const auto found = grids.find(quarter);
    return found == grids.end() ? 1 : found->second;
}

// Takes the larger of the two grids, not a common multiple, so a triplet quarter keeps its thirds
// when `finest` is 2. With grid 4, 2.5 gives 2 * 48 + 2 * 12 = 120. The grid must divide 48 for
// the step to be exact.
int BeatGrids::quantise(double ppq, int finest) const
{
    const int quarter = quarterOf(ppq);
    const int grid = std::max(gridOf(quarter), finest);
    const long line = std::lround((ppq - quarter) * grid);
    return std::max(0, quarter * unitsPerQuarter + static_cast<int>(line) * (unitsPerQuarter / grid));
}

std::vector<OnsetGroup> groupOnsets(const std::vector<const PlayedNote*>& notes,
                                    const std::vector<const PlayedStroke*>& strokes,
                                    const std::vector<TempoPoint>& tempo, BeatGrids& grids)
{
    auto groups = formGroups(notes, strokes);
    std::map<int, std::vector<double>> offsetsByQuarter;
    for (auto& group : groups)
    {
        group.ppq = std::max(ppqAtSeconds(tempo, group.seconds), 0.0);
        const int quarter = quarterOf(group.ppq);
        offsetsByQuarter[quarter].push_back(group.ppq - quarter);
    }
    for (const auto& [quarter, offsets] : offsetsByQuarter)
        grids.set(quarter, chooseGrid(offsets));
    for (auto& group : groups)
        group.position = grids.quantise(group.ppq);

    // Groups still together lead as grace chords into the fullest of them (the later of equals).
    for (std::size_t i = groups.size(); i-- > 1;)
        if (groups[i - 1].position > groups[i].position)
            groups[i - 1].position = groups[i].position;
    for (std::size_t first = 0; first < groups.size();)
    {
        std::size_t end = first + 1;
        while (end < groups.size() && groups[end].position == groups[first].position)
            ++end;
        // With `>=` the later of equally full groups wins. The rotation puts it last in its run
        // and keeps the order of the others: sizes 1, 3, 2 become 1, 2, 3, the first two as
        // graces.
        std::size_t main = first;
        for (std::size_t i = first; i < end; ++i)
            if (groups[i].notes.size() >= groups[main].notes.size())
                main = i;
        std::rotate(groups.begin() + static_cast<std::ptrdiff_t>(main),
                    groups.begin() + static_cast<std::ptrdiff_t>(main + 1),
                    groups.begin() + static_cast<std::ptrdiff_t>(end));
        for (std::size_t i = first; i + 1 < end; ++i)
            groups[i].grace = true;
        first = end;
    }
    return groups;
}

} // namespace rasmet::notation
