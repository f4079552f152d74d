#pragma once

#include "corvel-render/RenderScript.h"

namespace rasmet::render
{

struct MidiScriptResult
{
    RenderScript script;
    juce::String error; // empty on success
};

// Reads a Standard MIDI File (types 0 and 1; metrical or SMPTE time): every track merged into one
// time-ordered list of channel messages, ticks turned into seconds by the file's tempo map.
MidiScriptResult readMidiFileScript(const juce::File& file);

// The same from bytes already in memory; `displayName` names the input in messages.
MidiScriptResult readMidiScript(const void* data, size_t size, const juce::String& displayName);

} // namespace rasmet::render
