#include "corvel-render/PlayLog.h"

#include "core/CorvelProcessor.h"

namespace rasmet::render
{
PlayLog::PlayLog(CorvelProcessor& p, std::size_t capacity) : processor(p), queue(capacity)
{
    processor.attachPlayRecords(&queue);
}

PlayLog::~PlayLog()
{
    processor.attachPlayRecords(nullptr);
}

juce::String PlayLog::droppedError() const
{
    if (dropped() == 0)
        return {};
    // A tab with notes missing would look right and be wrong.
    return juce::String(static_cast<juce::int64>(dropped())) +
           " records of played notes were dropped; no file was written.";
}

void PlayLog::drain()
{
    PlayRecord record;
    while (queue.pop(record))
        collected.push_back(record);
}

} // namespace rasmet::render
