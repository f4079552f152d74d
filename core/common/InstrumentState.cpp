#include "core/common/InstrumentState.h"

#include "core/common/StateDocumentText.h"

#include <set>

namespace rasmet
{
namespace
{
bool hasParameter(const juce::ValueTree& tree, Param p)
{
    return tree.getChildWithProperty(stateIds::id, juce::String(parameterId(p).data())).isValid();
}

void addParameter(juce::ValueTree& tree, Param p, float value)
{
    if (hasParameter(tree, p))
        return;
    juce::ValueTree child(stateIds::param);
    child.setProperty(stateIds::id, juce::String(parameterId(p).data()), nullptr);
    child.setProperty(stateIds::value, value, nullptr);
    tree.appendChild(child, nullptr);
}

// The parameters that schema `version` added to the layout.
void addParametersOfSchema(juce::ValueTree& tree, int version, const ParameterDefaults& defaults)
{
    const auto first = schemaParameterCounts[static_cast<size_t>(version - 2)];
    const auto end = schemaParameterCounts[static_cast<size_t>(version - 1)];
    for (int i = first; i < end; ++i)
        addParameter(tree, static_cast<Param>(i), addedParameterValue(static_cast<Param>(i), defaults));
}

// Version 1 chose the archtop's dynamic layers by fixed velocity steps and had no smooth chord
// changes; version 2 added the humbucker guitar.
void migrateFromSchema1(juce::ValueTree& tree, const ParameterDefaults& defaults)
{
    tree.setProperty(stateIds::legacyDynamics, true, nullptr);
    addParameter(tree, Param::legato, 0.0f);
    addParametersOfSchema(tree, 2, defaults);
}

// Version 3 added the distortion pedal.
void migrateFromSchema2(juce::ValueTree& tree, const ParameterDefaults& defaults)
{
    addParametersOfSchema(tree, 3, defaults);
}

// Version 4 added the S-style guitar.
void migrateFromSchema3(juce::ValueTree& tree, const ParameterDefaults& defaults)
{
    addParametersOfSchema(tree, 4, defaults);
}

// Version 5 added the T-style guitar with its pickup and articulation.
void migrateFromSchema4(juce::ValueTree& tree, const ParameterDefaults& defaults)
{
    addParametersOfSchema(tree, 5, defaults);
}

// Version 6 added the recorded gestures and their MIDI keys.
void migrateFromSchema5(juce::ValueTree& tree, const ParameterDefaults& defaults)
{
    addParametersOfSchema(tree, 6, defaults);
}

// Version 7 added the archtop's gesture keys.
void migrateFromSchema6(juce::ValueTree& tree, const ParameterDefaults& defaults)
{
    addParametersOfSchema(tree, 7, defaults);
}

// Version 8 added the SG Lead guitar and its articulations.
void migrateFromSchema7(juce::ValueTree& tree, const ParameterDefaults& defaults)
{
    addParametersOfSchema(tree, 8, defaults);
}

// Which of two children with one id the framework would take is not defined; the first one wins,
// and the rest would only come back on the next save.
void dropRepeatedParameters(juce::ValueTree& tree)
{
    std::set<juce::String> seen;
    for (int i = 0; i < tree.getNumChildren();)
    {
        const auto child = tree.getChild(i);
        if (child.hasType(stateIds::param) && !seen.insert(child[stateIds::id].toString()).second)
            tree.removeChild(i, nullptr);
        else
            ++i;
    }
}

using Migration = void (*)(juce::ValueTree&, const ParameterDefaults&);
constexpr std::array<Migration, currentStateSchema - 1> migrations{
    migrateFromSchema1, migrateFromSchema2, migrateFromSchema3, migrateFromSchema4,
    migrateFromSchema5, migrateFromSchema6, migrateFromSchema7};
} // namespace

std::vector<int> olderSchemaParameterCounts()
{
    return {schemaParameterCounts.begin(), schemaParameterCounts.end() - 1};
}

ParameterDefaults parameterDefaults(juce::AudioProcessorValueTreeState& state)
{
    ParameterDefaults defaults{};
    for (size_t i = 0; i < defaults.size(); ++i)
        if (auto* parameter = state.getParameter(juce::String(parameterIds[i].data())))
            defaults[i] = parameter->convertFrom0to1(parameter->getDefaultValue());
    return defaults;
}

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

StateDocumentFlags upgradeStateDocument(juce::ValueTree& tree, const ParameterDefaults& defaults)
{
    const int schema = storedSchema(tree);
    dropRepeatedParameters(tree);
    for (int version = juce::jmax(1, schema); version < currentStateSchema; ++version)
        migrations[static_cast<size_t>(version - 1)](tree, defaults);

    // Anything else a document lacks (a hand-edited or truncated one) is completed the same way.
    for (int i = 0; i < parameterCount; ++i)
        addParameter(tree, static_cast<Param>(i), addedParameterValue(static_cast<Param>(i), defaults));

    StateDocumentFlags flags;
    flags.legacyDynamics = static_cast<bool>(tree.getProperty(stateIds::legacyDynamics, false));
    flags.fxPage = juce::jlimit(0, fxPageCount - 1, static_cast<int>(tree.getProperty(stateIds::fxPage, 0)));
    flags.performancePage = juce::jlimit(0, performancePageCount - 1,
                                         static_cast<int>(tree.getProperty(stateIds::performancePage, 0)));
    return flags;
}

juce::ValueTree readStateBlock(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || sizeInBytes > maximumStateBlockBytes)
        return {};
    const auto text = stateCaptureText({static_cast<const char*>(data), static_cast<size_t>(sizeInBytes)});
    if (!text)
        return {};
    const auto xmlText = untilFirstZero(*text);
    if (!isStrictUtf8(xmlText) || declaresDocumentType(xmlText))
        return {};
    const auto xml = parseXmlStrictly(xmlText);
    if (xml == nullptr || !xml->hasTagName(stateIds::root.toString()))
        return {};
    return juce::ValueTree::fromXml(*xml);
}

void writeStateBlock(const juce::ValueTree& tree, juce::MemoryBlock& destination)
{
    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary(*xml, destination);
}

} // namespace rasmet
