/*
 * Replays the engine's records in order into notes and strokes, keeping raw frames in side vectors
 * that run parallel to the take's own. A map from voice to its latest note lets end, resume and
 * join records find what they change. Frames become seconds only after the last record, because an
 * end can be moved again until then.
 */
#include "notation/PlayedNotes.h"

#include <algorithm>
#include <map>

namespace rasmet::notation
{
namespace
{
// With starts 0 and 1000, frame 999 is in pass 0 and frame 1000 in pass 1. An empty list, or a
// frame before the first start, gives pass 0.
int passOf(const std::vector<std::int64_t>& passStartFrames, std::int64_t frame)
{
    const auto pass = std::upper_bound(passStartFrames.begin(), passStartFrames.end(), frame);
    return static_cast<int>(std::max<std::ptrdiff_t>(pass - passStartFrames.begin() - 1, 0));
}
} // namespace

PlayedTake pairPlayRecords(const std::vector<PlayRecord>& records, double sampleRate,
                           const std::vector<std::int64_t>& passStartFrames, std::int64_t endFrame)
{
    PlayedTake take;
    std::vector<std::int64_t> startFrames;
    std::vector<std::int64_t> endFrames;
    std::vector<std::int64_t> strokeFrames;
    std::map<std::int64_t, std::size_t> byVoice; // voice serial to its latest note
    // Opens a note that lasts to `endFrame` until a later record shortens it, and makes it the
    // voice's current one. The vectors must grow together, as they share indices.
    auto begin = [&](const PlayRecord& r, bool joins)
    {
        PlayedNote note;
        note.string = r.string;
        note.fret = r.fret;
        note.note = r.note;
        note.loudness = r.loudness;
        note.articulation = r.articulation;
        note.chordNote = r.chordNote;
        note.stroke = r.stroke;
        note.direction = r.direction;
        note.joinsPrevious = joins;
        note.pass = passOf(passStartFrames, r.frame);
        byVoice[r.voice] = take.notes.size();
        take.notes.push_back(note);
        startFrames.push_back(r.frame);
        endFrames.push_back(endFrame);
    };
    for (const auto& r : records)
    {
        switch (r.kind)
        {
        case PlayRecord::Kind::start:
            begin(r, false);
            break;
        case PlayRecord::Kind::stroke:
            take.strokes.push_back({0.0, r.stroke, r.direction, passOf(passStartFrames, r.frame)});
            strokeFrames.push_back(r.frame);
            break;
        case PlayRecord::Kind::end:
        case PlayRecord::Kind::resume:
            // A resume undoes the earlier end by putting the note back to `endFrame`. Records for
            // a voice that never started are ignored.
            if (const auto found = byVoice.find(r.voice); found != byVoice.end())
                endFrames[found->second] = r.kind == PlayRecord::Kind::end ? r.frame : endFrame;
            break;
        case PlayRecord::Kind::timing:
            break;
        case PlayRecord::Kind::join:
            if (const auto found = byVoice.find(r.voice); found != byVoice.end())
            {
                // A copy, because `begin` appends to the same vector and could leave a reference
                // dangling. Both parts use the same frame, so within one pass their end and start
                // seconds compare exactly equal, which the tab and MIDI writers rely on.
                const auto before = take.notes[found->second];
                endFrames[found->second] = r.frame;
                begin(r, true);
                auto& joined = take.notes.back();
                joined.loudness = before.loudness;
                joined.articulation = before.articulation;
            }
            break;
        }
    }
    auto secondsInPass = [&](std::int64_t frame, int pass)
    {
        const auto passStart = passStartFrames.empty() ? 0 : passStartFrames[static_cast<std::size_t>(pass)];
        return static_cast<double>(frame - passStart) / sampleRate;
    };
    for (std::size_t i = 0; i < take.notes.size(); ++i)
    {
        auto& note = take.notes[i];
        note.startSeconds = secondsInPass(startFrames[i], note.pass);
        // An end before its start is raised to the start, giving a note of zero length.
        note.endSeconds = secondsInPass(std::max(endFrames[i], startFrames[i]), note.pass);
    }
    for (std::size_t i = 0; i < take.strokes.size(); ++i)
        take.strokes[i].seconds = secondsInPass(strokeFrames[i], take.strokes[i].pass);
    return take;
}

} // namespace rasmet::notation
