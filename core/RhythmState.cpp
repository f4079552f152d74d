/*
 * Saves a rhythm pattern as a child element of the state tree and takes it out again on restore.
 * Writing stores only the name, style and steps; reading fills in the remaining fields from the
 * caller's record and rejects the element if its labels or steps do not validate.
 */
#include "core/RhythmState.h"

#include "common/InstrumentState.h"
#include "rhythm/PatternFile.h"
#include "rhythm/PatternText.h"

namespace rasmet
{
namespace
{
const juce::Identifier nameId{"name"};
const juce::Identifier styleId{"style"};
const juce::Identifier stepsId{"steps"};
} // namespace

void writeRhythmElement(juce::ValueTree& tree, const PatternRecord& pattern)
{
    // Counts down because removing a child shifts the indexes of those after it.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild(i).hasType(stateIds::rhythm))
            tree.removeChild(i, nullptr);
    juce::ValueTree element(stateIds::rhythm);
    element.setProperty(nameId, pattern.name, nullptr);
    element.setProperty(styleId, pattern.style, nullptr);
    element.setProperty(stepsId, pattern.steps, nullptr);
    tree.appendChild(element, nullptr);
}

std::optional<PatternRecord> takeRhythmElement(juce::ValueTree& tree, const PatternRecord& feel,
                                               bool& present)
{
    juce::ValueTree found;
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild(i).hasType(stateIds::rhythm))
        {
            // Going backwards, the first match is the last child, so that one wins among
            // duplicates while all are removed. The handle keeps the element readable after its
            // removal.
            if (!found.isValid())
                found = tree.getChild(i);
            tree.removeChild(i, nullptr);
        }
    // Tells the two empty results apart: false means there was no element, true with no pattern
    // means it was rejected.
    present = found.isValid();
    if (!present)
        return std::nullopt;

    PatternRecord pattern = feel;
    pattern.name = found[nameId].toString();
    pattern.style = found[styleId].toString();
    const auto steps = found[stepsId].toString();
    const auto read = readPatternText(steps);
    // An empty style is accepted, but the name has to pass the label check.
    if (!isValidPatternLabel(pattern.name) ||
        (pattern.style.isNotEmpty() && !isValidPatternLabel(pattern.style)) || !read.ok())
        return std::nullopt;
    // Stores the steps as rewritten from their parsed form, not the text found in the document.
    pattern.steps = patternText(read.steps);
    return pattern;
}

} // namespace rasmet
