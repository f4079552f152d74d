#include "engine/RecordingReads.h"

namespace rasmet::recordingReads
{

float atEdge(const Recording& r, int channel, double position) noexcept
{
    return r.interpolatedAt(channel, position);
}

} // namespace rasmet::recordingReads
