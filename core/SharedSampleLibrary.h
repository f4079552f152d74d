#pragma once

#include <memory>

namespace rasmet
{

class SampleLibrary;

// The process-wide sample library: the first caller creates it (its loader starts at once), later
// callers share it while any holder is alive, and the last holder's release destroys it.
std::shared_ptr<SampleLibrary> acquireSharedSampleLibrary();

} // namespace rasmet
