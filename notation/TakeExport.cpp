/*
 * Turns a take into a file by pairing its records into notes, moving these into score time and
 * handing them either straight to the MIDI writer or through a tab score to a text writer.
 */
#include "notation/TakeExport.h"

#include "notation/MusicXmlTab.h"
#include "notation/StringMidiFile.h"
#include "notation/TakeClock.h"
#include "notation/TextTab.h"

#include <algorithm>

namespace rasmet::notation
{
TakeMusic musicOfTake(const Take& take)
{
    TakeMusic music;
    music.guitar = {"Guitar", take.tuning, take.midiProgram};
    // Without a clock only the guitar is filled in; timeline and notes keep their defaults.
    const auto clock = takeClockOf(take);
    if (!clock)
        return music;
    std::int64_t last = 0;
    for (const auto& r : take.records)
        last = std::max(last, r.frame);
    music.timeline = clock->timeline;
    // The clock's origin is passed on because placeInScoreTime looks up sections by seconds
    // counted from it.
    music.played = pairPlayRecords(take.records, take.sampleRate, {clock->origin}, last);
    placeInScoreTime(*clock, music.played);
    return music;
}

juce::MemoryBlock exportTake(const Take& take, TakeFormat format)
{
    const auto music = musicOfTake(take);
    if (format == TakeFormat::stringMidi)
        return stringMidiFile(music.timeline, music.played, {{music.guitar.name, 0.0}});
    const auto score = buildTabScore(music.timeline, {music.guitar}, music.played);
    const auto text = format == TakeFormat::musicXml ? musicXmlTab(score) : textTab(score);
    // The block copies the bytes, without a terminating null, before `text` goes away.
    return {text.toRawUTF8(), text.getNumBytesAsUTF8()};
}

const char* takeFileSuffix(TakeFormat format)
{
    switch (format)
    {
    case TakeFormat::musicXml:
        return ".musicxml";
    case TakeFormat::textTab:
        return ".txt";
    case TakeFormat::stringMidi:
        return ".mid";
    }
    return "";
}

} // namespace rasmet::notation
