#pragma once

namespace rasmet
{

// A loaded guitar model's note-indexed recording tables. Published once by the loader thread and
// read without locks by the audio thread.
struct SampleSet
{
};

} // namespace rasmet
