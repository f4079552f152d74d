/*
 * Finds which stored chord shapes can be played on a given tuning and capo, and picks one by index
 * or by closeness to a note. Library shapes run through the bass filter and then fitShape, which
 * moves each played pitch onto the target strings or rejects the shape. getShape counts the
 * survivors first and then walks the same list again to the wanted one, so counting and picking
 * must share one filter. shapeNear builds on getShape and falls back to a scored search.
 */
#include "harmony/VoicingSearch.h"

#include <cmath>

namespace rasmet
{
namespace
{
constexpr int highestFret(int string) noexcept
{
    return (string == 0 || string == 5) ? 19 : 18;
}

bool passesBass(const ChordShape& shape, int bassFilter) noexcept
{
    return bassFilter < 0 || shape.bassPitchClass == bassFilter;
}

// Averages the MIDI notes of the played strings, so shapes with different string counts can be
// compared by height. Muted strings are left out, and a shape with none played gives 0.
float meanPitch(const ChordShape& shape, int shift) noexcept
{
    int sum = 0;
    int played = 0;
    for (size_t s = 0; s < guitarStringCount; ++s)
        if (shape.frets[s] >= 0)
        {
            sum += shape.frets[s] + shape.openNotes[s] + shift;
            ++played;
        }
    return played > 0 ? static_cast<float>(sum) / static_cast<float>(played) : 0.0f;
}

// Calls visit(fitted) for each shape of the list that passes the bass filter and fits without a shift,
// in list order, until visit returns false.
template <typename Visit>
void forEachFitting(const ChordLibrary& library, int root, int quality, int bassFilter,
                    const StringTuning& tuning, Visit&& visit) noexcept
{
    // Without a shift the sounding pitches stay, so the stored bass decides the filter before fitting.
    for (const auto& shape : library.shapes(root, quality))
    {
        if (!passesBass(shape, bassFilter))
            continue;
        if (auto fitted = fitShape(shape, tuning, 0))
            if (!visit(*fitted))
                return;
    }
}

int pitchClassOf(int note) noexcept
{
    // The second modulo lifts a negative remainder: -1 gives -1, then 11.
    return ((note % 12) + 12) % 12;
}
} // namespace

int playedStringCount(const ChordShape& shape) noexcept
{
    int played = 0;
    for (const int f : shape.frets)
        played += f >= 0 ? 1 : 0;
    return played;
}

std::optional<ChordShape> fitShape(const ChordShape& shape, const StringTuning& tuning, int shift) noexcept
{
    ChordShape result = shape;
    result.openNotes = tuning.openNotes;
    int lowest = 128;
    int minFret = 100;
    int maxFret = 0;

    for (size_t s = 0; s < guitarStringCount; ++s)
    {
        const int f = shape.frets[s];
        if (f < 0)
            continue;
        // Fret plus old open note is the sounding pitch; taking off the new open note gives the
        // new fret. Fret 3 on a string at 40, retuned to 38, becomes fret 5.
        const int moved = f + shape.openNotes[s] + shift - tuning.openNotes[s];
        if (moved < tuning.capo || moved > highestFret(static_cast<int>(s)))
            return std::nullopt;
        result.frets[s] = moved;
        lowest = std::min(lowest, moved + tuning.openNotes[s]);
        // Notes at the capo need no finger, so they stay out of the span check.
        if (moved > tuning.capo)
        {
            minFret = std::min(minFret, moved);
            maxFret = std::max(maxFret, moved);
        }
    }

    // 100 survives only when no string is fretted above the capo.
    if (minFret == 100)
        result.baseFret = tuning.capo;
    else
    {
        // Four neighbouring frets pass, such as 5 to 8; 5 to 9 does not.
        if (maxFret - minFret > 3)
            return std::nullopt;
        result.baseFret = minFret;
    }
    result.bassPitchClass = pitchClassOf(lowest);
    return result;
}

int countShapes(const ChordLibrary& library, int root, int quality, int bassFilter,
                const StringTuning& tuning) noexcept
{
    int count = 0;
    forEachFitting(library, root, quality, bassFilter, tuning,
                   [&count](const ChordShape&)
                   {
                       ++count;
                       return true;
                   });
    return count;
}

ChordShape getShape(const ChordLibrary& library, int root, int quality, int voicing, int bassFilter,
                    const StringTuning& tuning) noexcept
{
    const int count = countShapes(library, root, quality, bassFilter, tuning);
    if (count == 0)
        return ChordShape::empty(tuning.openNotes);

    // With 5 shapes, voicing 7 gives 2 and -1 gives 4, the last one.
    const int wanted = (count + voicing % count) % count;
    ChordShape chosen = ChordShape::empty(tuning.openNotes);
    int index = 0;
    forEachFitting(library, root, quality, bassFilter, tuning,
                   [&](const ChordShape& fitted)
                   {
                       if (index++ != wanted)
                           return true;
                       chosen = fitted;
                       return false;
                   });
    return chosen;
}

ChordShape shapeNear(const ChordLibrary& library, int note, int quality, int voicing, int bassFilter,
                     const StringTuning& tuning) noexcept
{
    const int root = pitchClassOf(note);
    const ChordShape chosen = getShape(library, root, quality, voicing, bassFilter, tuning);
    // Notes 48 to 59 give no shift and 64 gives 12. Whole octaves keep the pitch classes, so the
    // bass filter still holds after the move.
    const int shift = (note / 12) * 12 - 48;
    const int chosenStrings = playedStringCount(chosen);

    if (chosenStrings > 0)
        if (auto moved = fitShape(chosen, tuning, shift))
            return *moved;

    const float target = chosenStrings > 0 ? meanPitch(chosen, shift) : static_cast<float>(note);
    ChordShape best = ChordShape::empty(tuning.openNotes);
    float bestCost = 1.0e9f;
    forEachFitting(library, root, quality, bassFilter, tuning,
                   [&](const ChordShape& fitted)
                   {
                       // A semitone of mean pitch costs 10 and a string only 0.35, so the string
                       // count decides just between shapes of nearly equal height. On equal cost
                       // the earlier shape stays.
                       const float cost =
                           10.0f * std::abs(meanPitch(fitted, 0) - target) +
                           0.35f * static_cast<float>(std::abs(playedStringCount(fitted) - chosenStrings));
                       if (cost < bestCost)
                       {
                           bestCost = cost;
                           best = fitted;
                       }
                       return true;
                   });
    return best;
}

} // namespace rasmet
