#pragma once

#include "rhythm/PatternRecord.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace rasmet
{

// The pattern in the instrument state: an optional "RHYTHM" child of the document with the
// pattern's "name", "style" and "steps" (its grid, length and swing are parameters). Message thread
// (or whichever thread the host saves and restores on).

// Replaces any "RHYTHM" child of `tree` with the pattern's.
void writeRhythmElement(juce::ValueTree& tree, const PatternRecord& pattern);

// The document's pattern with the grid, length and swing left as given in `feel`; nothing when the
// document has no "RHYTHM" child or one that does not read (too long, bad steps, a name that is no
// name). The child is taken out of the tree either way: the parameter tree never holds it.
std::optional<PatternRecord> takeRhythmElement(juce::ValueTree& tree, const PatternRecord& feel,
                                               bool& present);

} // namespace rasmet
