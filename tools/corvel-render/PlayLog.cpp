#include "corvel-render/PlayLog.h"

#include "core/CorvelProcessor.h"

#include <algorithm>
#include <map>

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

std::vector<PlayedNote> pairPlayRecords(const std::vector<PlayRecord>& records, double sampleRate,
                                        const std::vector<std::int64_t>& passStartFrames,
                                        std::int64_t endFrame)
{
    std::vector<PlayedNote> notes;
    std::vector<std::int64_t> startFrames;
    std::vector<std::int64_t> endFrames;
    std::map<std::int64_t, std::size_t> byVoice; // voice serial to its note
    for (const auto& r : records)
    {
        if (r.kind == PlayRecord::Kind::start)
        {
            PlayedNote note;
            note.string = r.string;
            note.fret = r.fret;
            note.note = r.note;
            note.loudness = r.loudness;
            note.articulation = r.articulation;
            note.chordNote = r.chordNote;
            const auto pass = std::upper_bound(passStartFrames.begin(), passStartFrames.end(), r.frame);
            note.pass = static_cast<int>(std::max<std::ptrdiff_t>(pass - passStartFrames.begin() - 1, 0));
            byVoice[r.voice] = notes.size();
            notes.push_back(note);
            startFrames.push_back(r.frame);
            endFrames.push_back(endFrame);
            continue;
        }
        if (r.kind != PlayRecord::Kind::end && r.kind != PlayRecord::Kind::resume)
            continue; // strokes and joins change no note's length
        const auto found = byVoice.find(r.voice);
        if (found == byVoice.end())
            continue;
        endFrames[found->second] = r.kind == PlayRecord::Kind::end ? r.frame : endFrame;
    }
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        auto& note = notes[i];
        const auto passStart =
            passStartFrames.empty() ? 0 : passStartFrames[static_cast<std::size_t>(note.pass)];
        const auto startFrame = startFrames[i];
        note.startSeconds = static_cast<double>(startFrame - passStart) / sampleRate;
        note.endSeconds = static_cast<double>(std::max(endFrames[i], startFrame) - passStart) / sampleRate;
    }
    return notes;
}

} // namespace rasmet::render
