#pragma once

#include <vector>

namespace rasmet::notation
{

// A written note value: its type ("quarter", "16th"), a dot, and whether it sits in a triplet.
struct WrittenValue
{
    const char* type = "quarter";
    bool dotted = false;
    bool triplet = false;
    int units = 0; // in units of 48 per quarter note
};

// A duration as tied written values, longest first: straight values (down to the sixty-fourth)
// when `triplet` is false, triplet values (down to the thirty-second triplet) otherwise. Empty when
// the duration is not a whole number of the smallest value.
std::vector<WrittenValue> splitIntoValues(int units, bool triplet);

} // namespace rasmet::notation
