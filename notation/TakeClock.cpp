/*
 * Maps a take's frames onto the bars of a score in two steps. takeClockOf picks an origin from the
 * timing record in force at the first onset, then walks the later timing records in frame order,
 * adding tempo and meter changes to the timeline and a section where the host jumps. Score time is
 * the seconds since the origin plus the shift of the section that holds them. placeInScoreTime
 * applies those shifts in place, so it must run once, on notes and strokes still counted from the
 * origin.
 */
#include "notation/TakeClock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace rasmet::notation
{
namespace
{
// A jump this close after a bar line starts its section on that line (quarter notes).
constexpr double onBarLine = 1.0e-3;
// Slack for rounding: a quotient of 2.9999999999 still floors to 3, so a position on a bar line
// isn't put in the bar before.
constexpr double samePosition = 1.0e-9;

double barQuarters(int numerator, int denominator)
{
    // Length of a bar in quarter notes: 6/8 gives 6 * 4 / 8 = 3.
    return numerator * 4.0 / denominator;
}

double barQuarters(const MeterPoint& meter)
{
    return barQuarters(meter.numerator, meter.denominator);
}

// The host's signature when it plays one that a score can write, else `fallback`.
MeterPoint meterOf(const PlayRecord& r, const MeterPoint& fallback)
{
    // The result keeps the position of `fallback`; callers that place a new signature set their
    // own.
    if (r.hostPlaying && isWritableMeter(r.meterNumerator, r.meterDenominator))
        return {fallback.ppq, r.meterNumerator, r.meterDenominator};
    return fallback;
}

double tempoOf(const PlayRecord& r, double fallback)
{
    return r.tempo > 0.0f ? static_cast<double>(r.tempo) : fallback;
}

// Where the host's bar that holds `beat` begins: counted from the bar the host said holds the
// record's position, or, when it did not say, from its song position 0.
double barStartOf(const PlayRecord& r, double beat, double bar)
{
    // With a known bar at 8, a beat of 13 and bars of 4, this gives 8 + floor(5 / 4) * 4 = 12. The
    // floor also works backwards: beat 7 gives 4.
    const double known = r.barBeat >= 0.0 ? r.barBeat : std::floor(r.beat / bar + samePosition) * bar;
    return known + std::floor((beat - known) / bar + samePosition) * bar;
}

bool sameMeter(const MeterPoint& a, const MeterPoint& b)
{
    return a.numerator == b.numerator && a.denominator == b.denominator;
}
} // namespace

std::size_t TakeClock::sectionAt(double seconds) const
{
    // Finds the first section that begins after the time and steps back one, so a time exactly on
    // a boundary belongs to the later section.
    const auto after =
        std::upper_bound(sections.begin(), sections.end(), seconds,
                         [](double s, const TakeSection& section) { return s < section.fromSeconds; });
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - sections.begin() - 1, 0));
}

std::optional<TakeClock> takeClockOf(const Take& take)
{
    std::vector<const PlayRecord*> timing;
    std::vector<std::int64_t> onsets;
    std::int64_t last = 0;
    for (const auto& r : take.records)
    {
        if (r.kind == PlayRecord::Kind::timing)
            timing.push_back(&r);
        else if (r.kind == PlayRecord::Kind::start || r.kind == PlayRecord::Kind::stroke)
            onsets.push_back(r.frame);
        last = std::max(last, r.frame);
    }
    if (timing.empty())
        return std::nullopt;
    // Stable, so that of several timing records on one frame the one recorded last also takes
    // effect last.
    std::stable_sort(timing.begin(), timing.end(),
                     [](const PlayRecord* a, const PlayRecord* b) { return a->frame < b->frame; });
    std::sort(onsets.begin(), onsets.end());
    const double rate = take.sampleRate;
    const std::int64_t firstOnset = onsets.empty() ? timing.front()->frame : onsets.front();

    // Jumps and transport changes before the first note only move where the take begins.
    std::size_t first = 0;
    // Ends on the last timing record at or before the first onset, or stays on the earliest when
    // all of them come later.
    for (std::size_t i = 0; i < timing.size(); ++i)
        if (timing[i]->frame <= firstOnset)
            first = i;
    const auto& begin = *timing[first];

    TakeClock clock;
    auto& timeline = clock.timeline;
    const double firstTempo = tempoOf(begin, 120.0);
    const auto firstMeter = meterOf(begin, MeterPoint{});
    timeline.tempo = {TempoPoint{0.0, 0.0, firstTempo}};
    timeline.meters = {firstMeter};
    clock.origin = firstOnset;
    if (begin.hostPlaying)
    {
        // Carries the host's beat forward from the record to the onset: at 120 bpm, 24000 frames
        // at 48 kHz are half a second, thus one quarter.
        const double onsetBeat =
            begin.beat + static_cast<double>(firstOnset - begin.frame) / rate * firstTempo / 60.0;
        const double barStart = barStartOf(begin, onsetBeat, barQuarters(firstMeter));
        // Moves the origin back to the bar line. An onset 2 quarters into its bar at 120 bpm puts
        // it one second before the onset, which leaves the rest that opens bar 1.
        clock.origin = firstOnset - static_cast<std::int64_t>(
                                        std::llround((onsetBeat - barStart) * 60.0 / firstTempo * rate));
    }
    const auto secondsOf = [&](std::int64_t frame)
    { return static_cast<double>(frame - clock.origin) / rate; };
    // True when an onset lies in [from, to): one on the jump's own frame belongs to what follows.
    // Relies on `onsets` being sorted.
    const auto notesSince = [&](std::int64_t from, std::int64_t to)
    {
        return std::lower_bound(onsets.begin(), onsets.end(), from) !=
               std::lower_bound(onsets.begin(), onsets.end(), to);
    };

    bool playing = begin.hostPlaying;
    std::int64_t sectionFrame = std::numeric_limits<std::int64_t>::min();
    for (std::size_t i = first + 1; i < timing.size(); ++i)
    {
        const auto& r = *timing[i];
        const double seconds = secondsOf(r.frame);
        // The host starting to play is a jump too: from the instrument's clock onto the host's.
        const bool jump = r.hostPlaying && (r.jump || !playing);
        playing = r.hostPlaying;
        if (!jump)
        {
            // Between jumps the newest section's shift gives the score time. Changes at or before
            // score time 0 are skipped, as the opening tempo and meter are already set.
            const double at = seconds + clock.sections.back().shiftSeconds;
            if (at <= 0.0)
                continue;
            if (r.tempo > 0.0f && std::abs(r.tempo - timeline.tempo.back().bpm) > 1.0e-3)
                timeline.tempo.push_back({at, ppqAtSeconds(timeline.tempo, at), r.tempo});
            const auto& previous = timeline.meters.back();
            const auto meter = meterOf(r, previous);
            if (!sameMeter(meter, previous))
            {
                // A new signature takes effect at the next bar line of the old one.
                const double bar = barQuarters(previous);
                const double ppq = ppqAtSeconds(timeline.tempo, at);
                // In 4/4 from 0, a change at quarter 5 lands on 8. The small subtraction keeps a
                // change that falls a rounding error after a bar line on that line.
                const double line = previous.ppq + std::ceil((ppq - previous.ppq) / bar - 1.0e-6) * bar;
                // Not past the previous signature means that one starts here or is still ahead, so
                // it is replaced and no two signatures share a position.
                if (line > previous.ppq)
                    timeline.meters.push_back({line, meter.numerator, meter.denominator});
                else
                    timeline.meters.back() = {previous.ppq, meter.numerator, meter.denominator};
            }
            continue;
        }

        // A jump with no note since the last one moves that section; otherwise a new one begins on
        // the next bar line.
        const bool moves = clock.sections.size() > 1 && !notesSince(sectionFrame, r.frame);
        double start = 0.0;
        if (moves)
        {
            // The section keeps its start in the score, but tempo and meter entries from there on
            // came from the abandoned position and must go before new ones are added.
            start = timeline.sectionStarts.back();
            while (timeline.tempo.size() > 1 && timeline.tempo.back().ppq >= start - samePosition)
                timeline.tempo.pop_back();
            while (timeline.meters.size() > 1 && timeline.meters.back().ppq >= start - samePosition)
                timeline.meters.pop_back();
        }
        else
        {
            const double ppq = ppqAtSeconds(timeline.tempo, seconds + clock.sections.back().shiftSeconds);
            const auto& meter = timeline.meters.back();
            const double bar = barQuarters(meter);
            // In 4/4 from 0, a jump at quarter 9.5 has its line at 8 and starts the section at 12;
            // one at 8.0005 starts it at 8.
            const double line = meter.ppq + std::floor((ppq - meter.ppq) / bar + samePosition) * bar;
            start = ppq - line <= onBarLine ? line : line + bar;
            timeline.sectionStarts.push_back(start);
            sectionFrame = r.frame;
        }
        const auto meter = meterOf(r, timeline.meters.back());
        if (!sameMeter(meter, timeline.meters.back()))
        {
            if (timeline.meters.back().ppq >= start - samePosition)
                timeline.meters.back() = {start, meter.numerator, meter.denominator};
            else
                timeline.meters.push_back({start, meter.numerator, meter.denominator});
        }
        const double tempo = tempoOf(r, timeline.tempo.back().bpm);
        // Has to precede the shift below, because the stretch from `start` to the offset is
        // measured in the new tempo.
        if (std::abs(tempo - timeline.tempo.back().bpm) > 1.0e-3)
            timeline.tempo.push_back({secondsAtPpq(timeline.tempo, start), start, tempo});
        const double offset = r.beat - barStartOf(r, r.beat, barQuarters(meter));
        // For a jump 5 s into the take, with `start` at 6 s and the host one quarter into its bar
        // at 120 bpm, the score time is 6.5 s and the shift 1.5 s.
        const double shift = secondsAtPpq(timeline.tempo, start + offset) - seconds;
        if (moves)
            clock.sections.back().shiftSeconds = shift;
        else
            clock.sections.push_back({seconds, shift});
    }
    const double end = secondsOf(last);
    timeline.lengthSeconds = std::max(end + clock.sections[clock.sectionAt(end)].shiftSeconds, 0.0);
    return clock;
}

void placeInScoreTime(const TakeClock& clock, PlayedTake& played)
{
    // Filled before the notes are visited, so that a strummed note can follow its stroke even when
    // it sounds after the jump.
    std::map<std::pair<int, StrokeId>, std::size_t> strokeSections;
    for (auto& stroke : played.strokes)
    {
        const auto section = clock.sectionAt(stroke.seconds);
        strokeSections[{stroke.pass, stroke.stroke}] = section;
        stroke.seconds += clock.sections[section].shiftSeconds;
    }
    std::map<std::pair<int, int>, std::size_t> lastOnString; // (pass, string): the section of its last note
    for (auto& note : played.notes)
    {
        auto section = clock.sectionAt(note.startSeconds);
        if (const auto stroke = strokeSections.find({note.pass, note.stroke});
            note.stroke != 0 && stroke != strokeSections.end())
            section = stroke->second;
        // Compared in take time, before any shift. The outer max gives a strummed note that starts
        // past the boundary zero length instead of a negative one.
        if (section + 1 < clock.sections.size())
            note.endSeconds = std::max(std::min(note.endSeconds, clock.sections[section + 1].fromSeconds),
                                       note.startSeconds);
        const auto string = lastOnString.find({note.pass, note.string});
        // A join also ends when no earlier note was visited on that string of the pass.
        if (note.joinsPrevious && (string == lastOnString.end() || string->second != section))
            note.joinsPrevious = false; // what it went on from belongs to another place in the song
        lastOnString[{note.pass, note.string}] = section;
        note.startSeconds += clock.sections[section].shiftSeconds;
        note.endSeconds += clock.sections[section].shiftSeconds;
    }
}

} // namespace rasmet::notation
