#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace rasmet::render
{

// A Standard MIDI File's chunks rebuilt in the shape the framework's reader insists on, for files
// that older sequencers write: chunks of unknown types are skipped, what follows the last track
// (zero or 0x1A padding) is ignored, a header that claims more tracks than the file holds counts
// the ones present, and data bytes
// before a track's first status byte (running status with nothing to run on) are dropped.
// Nothing when the header chunk is malformed, a track is cut short, or no track is present; bytes
// that do not start with a header chunk are returned as they are.
std::optional<juce::MemoryBlock> tidyMidiFileChunks(const void* data, size_t size);

} // namespace rasmet::render
