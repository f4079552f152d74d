/*
 * Turns the parameter tree into the saved state document and back. To save, a copy of the tree is
 * stamped with the schema and flags, then packed by writeStateBlock. To load, readStateBlock
 * checks and parses the bytes, and upgradeStateDocument changes the resulting tree in place until
 * no parameter is missing, returning the flags. Values already in the document take precedence
 * over defaults throughout.
 */
#include "common/InstrumentState.h"

#include "common/StateDocumentText.h"

#include <set>

namespace rasmet
{
namespace
{
bool hasParameter(const juce::ValueTree& tree, Param p)
{
    return tree.getChildWithProperty(stateIds::id, juce::String(parameterId(p).data())).isValid();
}

// Leaves a stored value alone, so steps that run earlier decide and later ones only fill gaps.
void addParameter(juce::ValueTree& tree, Param p, float value)
{
    if (hasParameter(tree, p))
        return;
    juce::ValueTree child(stateIds::param);
    child.setProperty(stateIds::id, juce::String(parameterId(p).data()), nullptr);
    child.setProperty(stateIds::value, value, nullptr);
    tree.appendChild(child, nullptr);
}

// Version 1 chose the archtop's dynamic layers by fixed velocity steps and had no smooth chord
// changes. Every later version only added parameters, which the completion step adds.
void migrateFromSchema1(juce::ValueTree& tree)
{
    tree.setProperty(stateIds::legacyDynamics, true, nullptr);
    addParameter(tree, Param::legato, 0.0f);
}

// Which of two children with one id the framework would take is not defined; the first one wins,
// and the rest would only come back on the next save.
void dropRepeatedParameters(juce::ValueTree& tree)
{
    std::set<juce::String> seen;
    for (int i = 0; i < tree.getNumChildren();)
    {
        const auto child = tree.getChild(i);
        // After a removal the next child moves into position `i`, so the index advances only when
        // a child is kept.
        if (child.hasType(stateIds::param) && !seen.insert(child[stateIds::id].toString()).second)
            tree.removeChild(i, nullptr);
        else
            ++i;
    }
}

} // namespace

// Leaves out the last entry, the current version's 120, and gives 96, 97, 103, 104, 107, 109, 110
// and 112.
std::vector<int> olderSchemaParameterCounts()
{
    return {schemaParameterCounts.begin(), schemaParameterCounts.end() - 1};
}

ParameterDefaults parameterDefaults(juce::AudioProcessorValueTreeState& state)
{
    ParameterDefaults defaults{};
    // The framework holds defaults in the range 0 to 1, so each is converted to real units. An id
    // the state does not know keeps 0.
    for (size_t i = 0; i < defaults.size(); ++i)
        if (auto* parameter = state.getParameter(juce::String(parameterIds[i].data())))
            defaults[i] = parameter->convertFrom0to1(parameter->getDefaultValue());
    return defaults;
}

// Indexes by Param, so the defaults must be in the enum's order.
float addedParameterValue(Param p, const ParameterDefaults& defaults) noexcept
{
    return p == Param::legato ? 0.0f : defaults[static_cast<size_t>(p)];
}

void stampStateDocument(juce::ValueTree& tree, const StateDocumentFlags& flags)
{
    tree.setProperty(stateIds::schema, currentStateSchema, nullptr);
    tree.setProperty(stateIds::legacyDynamics, flags.legacyDynamics, nullptr);
    tree.setProperty(stateIds::fxPage, flags.fxPage, nullptr);
    tree.setProperty(stateIds::performancePage, flags.performancePage, nullptr);
}

int storedSchema(const juce::ValueTree& tree)
{
    return static_cast<int>(tree.getProperty(stateIds::schema, 1));
}

// The flags are read last because the version 1 step sets legacyDynamics. An absent schema counts
// as 1, and so gets that step too.
StateDocumentFlags upgradeStateDocument(juce::ValueTree& tree, const ParameterDefaults& defaults)
{
    const int schema = storedSchema(tree);
    dropRepeatedParameters(tree);
    if (schema <= 1)
        migrateFromSchema1(tree);

    // What later versions added, and anything else a document lacks (a hand-edited or truncated
    // one), takes its default.
    for (int i = 0; i < parameterCount; ++i)
        addParameter(tree, static_cast<Param>(i), addedParameterValue(static_cast<Param>(i), defaults));

    StateDocumentFlags flags;
    flags.legacyDynamics = static_cast<bool>(tree.getProperty(stateIds::legacyDynamics, false));
    // A page outside the range moves to the nearest valid one: with 7 pages, 9 becomes 6 and -1
    // becomes 0.
    flags.fxPage = juce::jlimit(0, fxPageCount - 1, static_cast<int>(tree.getProperty(stateIds::fxPage, 0)));
    flags.performancePage = juce::jlimit(0, performancePageCount - 1,
                                         static_cast<int>(tree.getProperty(stateIds::performancePage, 0)));
    return flags;
}

juce::ValueTree readStateBlock(const void* data, int sizeInBytes)
{
    // Sizes of zero and below must go before the cast to size_t, which would turn -1 into a huge
    // length.
    if (data == nullptr || sizeInBytes <= 0 || sizeInBytes > maximumStateBlockBytes)
        return {};
    const auto text = stateCaptureText({static_cast<const char*>(data), static_cast<size_t>(sizeInBytes)});
    if (!text)
        return {};
    const auto xmlText = untilFirstZero(*text);
    // Both tests come before the parser, so text that fails either is never parsed.
    if (!isStrictUtf8(xmlText) || declaresDocumentType(xmlText))
        return {};
    const auto xml = parseXmlStrictly(xmlText);
    if (xml == nullptr || !xml->hasTagName(stateIds::root.toString()))
        return {};
    return juce::ValueTree::fromXml(*xml);
}

// An invalid tree yields no XML, and the destination then keeps what it held.
void writeStateBlock(const juce::ValueTree& tree, juce::MemoryBlock& destination)
{
    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary(*xml, destination);
}

} // namespace rasmet
