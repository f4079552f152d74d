#pragma once

#include "samples/BuiltInGuitars.h"
#include "samples/SetBuild.h"

namespace rasmet
{

// Turns one built-in guitar's recordings folder and its region manifest into a validated set.
// Runs on the loader thread.
SetBuildResult buildManifestSet(const BuiltInGuitar& row, const juce::File& recordingsFolder,
                                const StopCheck& shouldStop);

// The same with the manifest text given, for other manifests than the embedded one.
SetBuildResult buildManifestSet(const BuiltInGuitar& row, const juce::File& recordingsFolder,
                                const StopCheck& shouldStop, const juce::String& manifestText);

// The embedded manifest of a row.
juce::String embeddedManifest(const BuiltInGuitar& row);

} // namespace rasmet
