#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace rasmet
{

// Checks a state document from outside (a preset file, or a state about to be saved) against the
// processor's parameters before anything of it is used: schema version, one known "PARAM" child per
// id, every value a finite number within its range and on its grid, and no parameter missing that
// the document's version had. Parameters the version did not have yet are added with defaults.
class PresetStateValidator
{
public:
    PresetStateValidator(juce::Array<juce::RangedAudioParameter*> parametersInLayoutOrder,
                         juce::Identifier stateType, std::vector<int> olderSchemaParameterCounts);

    // With `completeValues`, a document without "schema" counts as version 1 and children without
    // "value" take defaults (the lenient reading of bare state files).
    juce::Result validate(juce::ValueTree& state, bool completeValues) const;

    // The parameter count of a schema version (1 .. current), or -1 when there is no such version.
    int parameterCountOfSchema(int schema) const noexcept;
    int currentSchema() const noexcept { return static_cast<int>(schemaCounts.size()) + 1; }

private:
    int indexOf(const juce::String& id) const;

    juce::Array<juce::RangedAudioParameter*> parameters;
    juce::Identifier stateType;
    std::vector<int> schemaCounts;
};

// The text parses completely as a finite number (no locale, no trailing characters).
bool parseFiniteFloat(const juce::String& text, float& result);

} // namespace rasmet
