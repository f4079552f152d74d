#pragma once

#include "common/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

namespace rasmet
{

// The instrument state document: what hosts keep in projects and what a user preset carries.
// An XML tree (root "HalvernCorvelState", one "PARAM" child per parameter with real-unit values)
// wrapped in the framework's "VC2!" binary block. The schema number is a frozen contract: older
// documents are brought up to date by a migration step where a version changed what a value means,
// and by completing what they lack with defaults.

namespace stateIds
{
inline const juce::Identifier root{"HalvernCorvelState"};
inline const juce::Identifier schema{"schema"};
inline const juce::Identifier legacyDynamics{"legacyDynamics"};
inline const juce::Identifier fxPage{"fxPage"};
inline const juce::Identifier performancePage{"performancePage"};
inline const juce::Identifier param{"PARAM"};
inline const juce::Identifier id{"id"};
inline const juce::Identifier value{"value"};
inline const juce::Identifier rhythm{"RHYTHM"};
} // namespace stateIds

inline constexpr int currentStateSchema = 9;
// A document is a few kilobytes; a preset's is at most 256 KiB. Larger blocks are refused unread.
inline constexpr int maximumStateBlockBytes = 1024 * 1024;
inline constexpr int fxPageCount = 7;
inline constexpr int performancePageCount = 6;

// How many of the layout's first parameters each schema version 1..9 had. Version 2 added the
// humbucker guitar, 3 the distortion pedal, 4 the S-style guitar, 5 the T-style guitar with its
// pickup and articulation, 6 the recorded gestures and their keys, 7 the archtop's gesture keys,
// 8 the SG Lead guitar and its articulations, 9 the rhythm player and chord recognition (with the
// pattern as an optional "RHYTHM" child; a document without one plays the default pattern).
inline constexpr std::array<int, currentStateSchema> schemaParameterCounts{96,  97,  103, 104, 107,
                                                                           109, 110, 112, 120};
static_assert(schemaParameterCounts.back() == parameterCount);

// Versions 1..7, as the user preset store is given them.
std::vector<int> olderSchemaParameterCounts();

// Real-unit default of every parameter, in layout order.
using ParameterDefaults = std::array<float, parameterCount>;
ParameterDefaults parameterDefaults(juce::AudioProcessorValueTreeState& state);

// The value a parameter gets when a document lacks it: its default, except that smooth chord
// changes stay off for documents that predate them.
float addedParameterValue(Param p, const ParameterDefaults& defaults) noexcept;

// The fields of the document that live outside the parameter tree.
struct StateDocumentFlags
{
    bool legacyDynamics = false;
    int fxPage = 0;
    int performancePage = 0;
};

// Marks a copy of the parameter tree as a current document.
void stampStateDocument(juce::ValueTree& tree, const StateDocumentFlags& flags);

// The document's schema as stored; 1 when absent.
int storedSchema(const juce::ValueTree& tree);

// Adds what older schemas lacked and reads the flags. The stored "schema" is left as it was, so
// that readers after the restore still see the document's own version.
StateDocumentFlags upgradeStateDocument(juce::ValueTree& tree, const ParameterDefaults& defaults);

// The tree of a host state block, or an invalid tree when the block is larger than the limit,
// unreadable, carries a document type declaration, or has a root other than "HalvernCorvelState".
juce::ValueTree readStateBlock(const void* data, int sizeInBytes);

void writeStateBlock(const juce::ValueTree& tree, juce::MemoryBlock& destination);

} // namespace rasmet
