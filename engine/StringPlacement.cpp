/*
 * Gives each note of a batch a string, or drops it, by trying the reachable strings for one note
 * after another. `visit` passes the used strings and the running cost down by value, while
 * `strings` and `frets` are shared scratch rows that each depth overwrites. `leaf` scores a
 * finished hand and copies it when it places more notes, or as many at a lower total.
 */
#include "engine/StringPlacement.h"

#include <cmath>
#include <cstdlib>

namespace rasmet
{
namespace
{
struct PlacementSearch
{
    const PlacementRequest& request;
    std::array<int, engineConfig::maxBatch> strings{};
    std::array<int, engineConfig::maxBatch> frets{};
    std::array<int, engineConfig::maxBatch> best{};
    int bestPlaced = -1;
    double bestTotal = 1.0e12;

    void visit(int depth, int placed, unsigned usedStrings, double cost) noexcept
    {
        const int n = request.count;
        // Even placing all the notes that remain could not match the best count.
        if ((n - depth) + placed < bestPlaced)
            return;
        // With no room left to place more than the best, a branch that already costs as much can
        // only tie, and ties keep the earlier leaf.
        if ((n - depth) + placed == bestPlaced && cost >= bestTotal)
            return;
        if (depth == n)
        {
            leaf(placed, cost);
            return;
        }
        const int note = request.notes[static_cast<std::size_t>(depth)];
        for (int s = 0; s < engineConfig::stringCount; ++s)
        {
            if ((usedStrings & (1u << s)) != 0)
                continue;
            const int fret = note - request.openNotes[static_cast<std::size_t>(s)];
            if (fret < request.capo || fret > engineConfig::highestFret)
                continue;
            strings[static_cast<std::size_t>(depth)] = s;
            frets[static_cast<std::size_t>(depth)] = fret;
            // With base fret 5, fret 7 on a free string costs 2 * 0.8 + 7 * 0.15 = 2.65. Pruning
            // by cost needs this never to be negative, so penalties must be zero or more.
            const double added = request.stringPenalty[static_cast<std::size_t>(s)] +
                                 std::abs(fret - request.baseFret) * 0.8 + fret * 0.15;
            visit(depth + 1, placed + 1, usedStrings | (1u << s), cost + added);
        }
        // Dropping the note is tried last; -1 overwrites the string the loop left here.
        strings[static_cast<std::size_t>(depth)] = -1;
        visit(depth + 1, placed, usedStrings, cost);
    }

    void leaf(int placed, double cost) noexcept
    {
        int lowest = 1000;
        int highest = 0;
        for (int i = 0; i < request.count; ++i)
        {
            if (strings[static_cast<std::size_t>(i)] < 0)
                continue;
            const int fret = frets[static_cast<std::size_t>(i)];
            if (fret > 0 && fret < lowest)
                lowest = fret;
            if (fret > highest)
                highest = fret;
        }
        // Open strings do not widen the hand: frets 0, 2 and 4 give a spread of 2 and add 12 * 2 *
        // 2 = 48.
        const int spread = lowest == 1000 ? 0 : highest - lowest;
        const double total = 12.0 * spread * spread + cost;
        if (placed > bestPlaced || (placed == bestPlaced && total < bestTotal))
        {
            bestPlaced = placed;
            bestTotal = total;
            best = strings;
        }
    }
};
} // namespace

std::array<int, engineConfig::maxBatch> placeOnStrings(const PlacementRequest& request) noexcept
{
    PlacementSearch search{request, {}, {}, {}, -1, 1.0e12};
    search.best.fill(-1);
    search.strings.fill(-1);
    if (request.count > 0 && request.count <= engineConfig::maxBatch)
        search.visit(0, 0, 0u, 0.0);
    for (int i = request.count; i < engineConfig::maxBatch; ++i)
        search.best[static_cast<std::size_t>(i)] = -1;
    return search.best;
}

} // namespace rasmet
