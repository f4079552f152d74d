#pragma once

#include "samples/SampleSet.h"

namespace rasmet::bench
{

// The demo library's archtop (pickup and microphone recordings), written once into the temporary
// folder and loaded as the sample library would.
const SampleSet& demoArchtop();

} // namespace rasmet::bench
