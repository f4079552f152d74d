/*
 * Breaks a duration into written note values by repeatedly taking the largest one that still fits,
 * from a straight or a triplet table.
 */
#include "notation/WrittenValue.h"

#include <array>

namespace rasmet::notation
{
namespace
{
// Longest first. A quarter note is 48 units.
const std::array<WrittenValue, 13> straightValues{{
    {"whole", true, false, 288},
    {"whole", false, false, 192},
    {"half", true, false, 144},
    {"half", false, false, 96},
    {"quarter", true, false, 72},
    {"quarter", false, false, 48},
    {"eighth", true, false, 36},
    {"eighth", false, false, 24},
    {"16th", true, false, 18},
    {"16th", false, false, 12},
    {"32nd", true, false, 9},
    {"32nd", false, false, 6},
    {"64th", false, false, 3},
}};

const std::array<WrittenValue, 4> tripletValues{{
    {"quarter", false, true, 32},
    {"eighth", false, true, 16},
    {"16th", false, true, 8},
    {"32nd", false, true, 4},
}};

// Needs the table sorted longest first. In the straight table 60 units give a quarter (48) and a
// 16th (12); 50 leave 2 over, so the result is empty rather than a shortened duration. A value may
// repeat: 576 gives two dotted wholes.
template <typename Values>
std::vector<WrittenValue> split(int units, const Values& values)
{
    std::vector<WrittenValue> pieces;
    for (const auto& value : values)
        while (units >= value.units)
        {
            pieces.push_back(value);
            units -= value.units;
        }
    if (units != 0)
        return {};
    return pieces;
}
} // namespace

std::vector<WrittenValue> splitIntoValues(int units, bool triplet)
{
    if (units <= 0)
        return {};
    return triplet ? split(units, tripletValues) : split(units, straightValues);
}

} // namespace rasmet::notation
