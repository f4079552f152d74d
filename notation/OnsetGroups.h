#pragma once

#include "notation/MusicTime.h"
#include "notation/PlayedNotes.h"

#include <map>
#include <vector>

namespace rasmet::notation
{

// The notes that begin together in a tab: one strum (by the stroke that started it, at the time it
// began), or notes of their own that start within a few milliseconds on different strings.
struct OnsetGroup
{
    double seconds = 0.0;
    double ppq = 0.0;
    StrokeDirection strum = StrokeDirection::none; // down or up for a strum
    std::vector<const PlayedNote*> notes;
    int position = 0;   // quantised, in units of 48 per quarter
    bool grace = false; // too close to the next group: written as its grace chord
};

// Quarter-note grids: for every quarter (by index from the pass start) the subdivisions chosen for it.
class BeatGrids
{
public:
    static constexpr int unitsPerQuarter = 48;

    int gridOf(int quarter) const;
    void set(int quarter, int grid) { grids[quarter] = grid; }

    // A position in units, on the grid of the quarter it falls in (at least `finest` per quarter).
    int quantise(double ppq, int finest = 1) const;

private:
    std::map<int, int> grids; // quarters without onsets: 1
};

// Groups one pass's notes, chooses each quarter's grid from the group onsets and quantises them;
// groups that still share a position become grace chords of the last of them. In time order.
std::vector<OnsetGroup> groupOnsets(const std::vector<const PlayedNote*>& notes,
                                    const std::vector<const PlayedStroke*>& strokes,
                                    const std::vector<TempoPoint>& tempo, BeatGrids& grids);

} // namespace rasmet::notation
