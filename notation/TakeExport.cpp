#include "notation/TakeExport.h"

#include "notation/MusicXmlTab.h"
#include "notation/StringMidiFile.h"
#include "notation/TextTab.h"

#include <cmath>

namespace rasmet::notation
{
namespace
{
double barQuarters(const PlayRecord& timing)
{
    return timing.meterNumerator * 4.0 / std::max<int>(timing.meterDenominator, 1);
}

bool meterOf(const PlayRecord& timing, int& numerator, int& denominator)
{
    numerator = timing.meterNumerator;
    denominator = timing.meterDenominator;
    if (isWritableMeter(numerator, denominator))
        return true;
    numerator = denominator = 4;
    return false;
}
} // namespace

TakeMusic musicOfTake(const Take& take)
{
    TakeMusic music;
    music.guitar = {"Guitar", take.tuning, take.midiProgram};
    const double rate = take.sampleRate;
    const PlayRecord* first = nullptr;
    std::int64_t firstNote = -1;
    std::int64_t last = 0;
    for (const auto& r : take.records)
    {
        if (first == nullptr && r.kind == PlayRecord::Kind::timing)
            first = &r;
        if (firstNote < 0 && (r.kind == PlayRecord::Kind::start || r.kind == PlayRecord::Kind::stroke))
            firstNote = r.frame;
        last = std::max(last, r.frame);
    }
    if (first == nullptr)
        return music;

    const double firstTempo = first->tempo > 0.0f ? first->tempo : 120.0;
    std::int64_t origin = firstNote >= 0 ? firstNote : first->frame;
    if (first->hostPlaying)
    {
        // The host's bar that holds the start, counted from its song position 0.
        const double bar = barQuarters(*first);
        const double barStart = std::floor(first->beat / bar) * bar;
        origin = first->frame -
                 static_cast<std::int64_t>(std::llround((first->beat - barStart) * 60.0 / firstTempo * rate));
    }
    auto secondsOf = [&](std::int64_t frame) { return static_cast<double>(frame - origin) / rate; };

    auto& timeline = music.timeline;
    timeline.tempo = {TempoPoint{0.0, 0.0, firstTempo}};
    int numerator = 4, denominator = 4;
    if (first->hostPlaying)
        meterOf(*first, numerator, denominator);
    timeline.meters = {MeterPoint{0.0, numerator, denominator}};
    for (const auto& r : take.records)
    {
        if (r.kind != PlayRecord::Kind::timing || &r == first || secondsOf(r.frame) <= 0.0)
            continue;
        const double seconds = secondsOf(r.frame);
        if (r.tempo > 0.0f && std::abs(r.tempo - timeline.tempo.back().bpm) > 1.0e-3)
            timeline.tempo.push_back({seconds, ppqAtSeconds(timeline.tempo, seconds), r.tempo});
        int n = 4, d = 4;
        if (r.hostPlaying && meterOf(r, n, d) &&
            (n != timeline.meters.back().numerator || d != timeline.meters.back().denominator))
        {
            // A new signature takes effect at the next bar line of the old one.
            const auto& previous = timeline.meters.back();
            const double bar = previous.numerator * 4.0 / previous.denominator;
            const double ppq = ppqAtSeconds(timeline.tempo, seconds);
            const double at = previous.ppq + std::ceil((ppq - previous.ppq) / bar - 1.0e-6) * bar;
            if (at > previous.ppq)
                timeline.meters.push_back({at, n, d});
            else
                timeline.meters.back() = {previous.ppq, n, d};
        }
    }
    timeline.lengthSeconds = std::max(secondsOf(last), 0.0);
    music.played = pairPlayRecords(take.records, rate, {origin}, last);
    return music;
}

juce::MemoryBlock exportTake(const Take& take, TakeFormat format)
{
    const auto music = musicOfTake(take);
    if (format == TakeFormat::stringMidi)
        return stringMidiFile(music.timeline, music.played, {{music.guitar.name, 0.0}});
    const auto score = buildTabScore(music.timeline, {music.guitar}, music.played);
    const auto text = format == TakeFormat::musicXml ? musicXmlTab(score) : textTab(score);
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
