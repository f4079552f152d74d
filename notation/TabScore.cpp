/*
 * Builds the written score from a timeline and a played take. Notes are first grouped and
 * quantised per pass, so that one set of bars long enough for the whole score can be laid; then
 * each part becomes a gapless row of chords and rests, gets its slides and spans, and is cut into
 * written note values at bars, marks and triplet quarters. Positions are integer units throughout,
 * and the smallest common step is taken out at the end as the divisions. The chosen beat grids
 * link the stages, since onsets, ends and marks are rounded on them.
 */
#include "notation/TabScore.h"

#include "notation/OnsetGroups.h"
#include "notation/TabNotes.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace rasmet::notation
{
namespace
{
// Must match `BeatGrids::unitsPerQuarter`, because group positions are divided by it to find their
// quarter.
constexpr int upq = TabScore::unitsPerQuarter;
// Note ends are written no finer than eighths where their quarter has no finer onsets.
constexpr int endGrid = 2;
// A chord is accented when it is this much louder than the part's usual chord.
constexpr float accentRatio = 1.2f;
// Required as well as the ratio, so small differences in a quiet part don't count: 0.25 against a
// usual 0.2 passes the ratio but differs by only 0.05.
constexpr float accentMargin = 0.08f;

bool isMoved(PlayArticulation a)
{
    return a == PlayArticulation::slide || a == PlayArticulation::legato;
}

// A stretch of the part's single voice: a chord (or grace chord) of one group, or a rest.
struct Stretch
{
    int start = 0;
    int end = 0;
    const OnsetGroup* group = nullptr; // null for a rest
    std::vector<TabNote> notes;
    bool tiedFromBefore = false; // some note goes on from the stretch before
    float loudness = 0.0f;
};

// Needs at least one meter, and returns at least one measure. Bars are laid until `minimumEnd` is
// covered, so the last one may run past it.
std::vector<TabMeasure> layMeasures(const std::vector<MeterPoint>& meters, int minimumEnd)
{
    std::vector<TabMeasure> measures;
    int start = 0;
    std::size_t meter = 0;
    int previousBeats = 0;
    int previousType = 0;
    do
    {
        // Skips to the last meter that has begun by this bar, passing over several if they fall
        // within one bar.
        while (meter + 1 < meters.size() && std::lround(meters[meter + 1].ppq * upq) <= start)
            ++meter;
        TabMeasure measure;
        measure.start = start;
        measure.beats = meters[meter].numerator;
        measure.beatType = meters[meter].denominator;
        // With 48 units per quarter, 6/8 is 6 * 4 * 48 / 8 = 144 units. A meter change before the
        // bar is full shortens it, so the new meter starts on a bar line.
        measure.length = measure.beats * 4 * upq / measure.beatType;
        if (meter + 1 < meters.size())
            measure.length =
                std::min(measure.length, static_cast<int>(std::lround(meters[meter + 1].ppq * upq)) - start);
        // A length of zero would keep `start` in place and the loop would not end.
        measure.length = std::max(measure.length, 1);
        measure.meterChanges = measure.beats != previousBeats || measure.beatType != previousType;
        previousBeats = measure.beats;
        previousType = measure.beatType;
        start += measure.length;
        measures.push_back(measure);
    } while (start < minimumEnd);
    return measures;
}

// The tab notes of a group, placed on the strings without clashing.
std::vector<TabNote> notesOf(const OnsetGroup& group, const StringTuning& tuning)
{
    // Marks the strings the group plays, so that a harmonic which has to move doesn't land on
    // another note's string.
    int busy = 0;
    for (const auto* played : group.notes)
        busy |= 1 << played->string;
    std::vector<TabNote> notes;
    int written = 0;
    for (const auto* played : group.notes)
    {
        // The note's own string is taken out of the mask, leaving just those of its companions.
        auto note = tabNoteFor(*played, tuning, busy & ~(1 << played->string));
        const int s = 6 - note.string;
        // Two harmonics can still move to the same free string. With all six bits set, the second
        // try can look only at the played string.
        if ((written & (1 << s)) != 0)
            note = tabNoteFor(*played, tuning, 0x3f); // its node's string is taken: the played one
        written |= 1 << (6 - note.string);
        notes.push_back(note);
    }
    // Lowest string first, since string 6 is the low E.
    std::sort(notes.begin(), notes.end(),
              [](const TabNote& a, const TabNote& b) { return a.string > b.string; });
    return notes;
}

// Finds the note that carries on a string across a stroke. The exact comparison is sound because
// `pairPlayRecords` derives both times from the same frame.
const PlayedNote* continuationOf(const PlayedNote& note, const std::vector<const PlayedNote*>& notes)
{
    for (const auto* later : notes)
        if (later->joinsPrevious && later->string == note.string && later->startSeconds == note.endSeconds &&
            later != &note)
            return later;
    return nullptr;
}

struct PartBuilder
{
    // The references must outlive the builder. `grids` and `groups` are filled first, then `total`
    // is set, and only then can `layStretches`, `connectMoves` and `markSpans` run, in that order.
    const MusicTimeline& timeline;
    const StringTuning& tuning;
    BeatGrids grids;
    std::vector<OnsetGroup> groups;
    std::vector<Stretch> stretches;
    std::vector<TabSpan> spans;
    int total = 0;

    int quantiseEnd(double seconds) const
    {
        return grids.quantise(ppqAtSeconds(timeline.tempo, seconds), endGrid);
    }

    // Chords and rests without gaps from 0 to `total`, with their ringing and kept strings.
    void layStretches()
    {
        // Everything before the cursor is laid already; a group starting later leaves a gap that
        // becomes a rest.
        int cursor = 0;
        // Continuations that an earlier chord has tied to. Only these get a tie stop, so a tie is
        // not closed without having been opened.
        std::set<const PlayedNote*> tiedIn;
        for (std::size_t k = 0; k < groups.size(); ++k)
        {
            const auto& group = groups[k];
            const int start = group.position;
            if (start >= total)
                break;
            if (cursor < start)
                stretches.push_back({cursor, start, nullptr, {}, false, 0.0f});
            cursor = std::max(cursor, start);
            if (group.grace)
            {
                // Start equal to end is what marks a grace chord for `writeMeasures` and keeps it
                // out of the median loudness. The cursor gains no time from it.
                stretches.push_back({start, start, &group, notesOf(group, tuning), false, 0.0f});
                continue;
            }
            // Graces take no time, so the chord may last until the next group that isn't one, or
            // to the end of the score.
            const OnsetGroup* following = nullptr;
            for (std::size_t j = k + 1; j < groups.size() && following == nullptr; ++j)
                if (!groups[j].grace)
                    following = &groups[j];
            const int next = following != nullptr ? std::min(following->position, total) : total;

            Stretch chord{start, next, &group, notesOf(group, tuning), false, 0.0f};
            int end = start;
            for (const auto* played : group.notes)
            {
                chord.loudness = std::max(chord.loudness, played->loudness);
                auto* note = findNote(chord.notes, *played);
                if (note != nullptr && tiedIn.count(played) != 0)
                {
                    note->tieStop = true;
                    chord.tiedFromBefore = true;
                }
                const auto* kept = following != nullptr && next < total
                                       ? continuationOf(*played, following->notes)
                                       : nullptr;
                // A kept string fills the chord right up to the next one, as a rest between the
                // two would break the tie.
                if (kept != nullptr)
                {
                    end = next;
                    if (note != nullptr)
                        note->tieStart = true;
                    tiedIn.insert(kept);
                    continue;
                }
                const int noteEnd = std::min(quantiseEnd(played->endSeconds), total);
                end = std::max(end, noteEnd);
                // The part has one voice, so a chord is cut at the next one. A note from 0 to 96
                // under a chord at 48 is written 0 to 48, with a let-ring span from 0 to 96 for
                // the remainder.
                if (noteEnd > next)
                    spans.push_back({TabSpan::Kind::letRing, start, noteEnd});
            }
            // A very short note can round back to its own onset. It gets one step of its quarter's
            // grid, 12 units on grid 4, because zero length would turn it into a grace chord.
            if (end <= start)
                end = start + upq / grids.gridOf(start / upq);
            chord.end = std::min(end, next);
            stretches.push_back(chord);
            cursor = chord.end;
        }
        if (cursor < total)
            stretches.push_back({cursor, total, nullptr, {}, false, 0.0f});
    }

    // Matches by pitch and string, or by pitch alone for a harmonic, which may have been moved to
    // another string. The pointer goes into the given vector and lasts only while that isn't
    // resized.
    TabNote* findNote(std::vector<TabNote>& notes, const PlayedNote& played) const
    {
        for (auto& note : notes)
            if (note.midiNote == played.note &&
                (note.string == 6 - played.string || played.articulation == PlayArticulation::harmonic))
                return &note;
        return nullptr;
    }

    // Slides and legato moves join a note to the one before it on the same string.
    void connectMoves()
    {
        for (std::size_t i = 1; i < stretches.size(); ++i)
            for (auto& note : stretches[i].notes)
            {
                // A tied continuation inherits the articulation of its first part, so without this
                // test the same slide or legato move would be drawn again.
                if (!isMoved(note.articulation) || note.tieStop)
                    continue;
                // Walks back to the nearest stretch with a note on this string. Rests have no
                // notes and are passed over, as are chords on other strings.
                for (std::size_t j = i; j-- > 0;)
                {
                    auto before = std::find_if(stretches[j].notes.begin(), stretches[j].notes.end(),
                                               [&](const TabNote& n) { return n.string == note.string; });
                    if (before == stretches[j].notes.end())
                        continue;
                    const bool rising = note.midiNote > before->midiNote;
                    const auto kind = note.articulation == PlayArticulation::slide
                                          ? (rising ? TabConnection::slideUp : TabConnection::slideDown)
                                          : (rising ? TabConnection::hammerOn : TabConnection::pullOff);
                    // Both ends are marked, since a connection is written as a start on one note
                    // and a stop on the other.
                    before->toNext = kind;
                    note.fromPrevious = kind;
                    break;
                }
            }
    }

    void markSpans(std::vector<TabSpan>& out)
    {
        // Palm mute over runs of muted chords.
        for (std::size_t i = 0; i < stretches.size(); ++i)
        {
            const auto muted = [](const Stretch& s)
            {
                return std::any_of(s.notes.begin(), s.notes.end(),
                                   [](const TabNote& n) { return n.articulation == PlayArticulation::mute; });
            };
            // One muted note is enough to count the chord, while a rest ends the run.
            if (stretches[i].group == nullptr || !muted(stretches[i]))
                continue;
            TabSpan span{TabSpan::Kind::palmMute, stretches[i].start, stretches[i].end};
            // Advances the outer index too, so a run gives one span and its chords aren't visited
            // again.
            while (i + 1 < stretches.size() && stretches[i + 1].group != nullptr && muted(stretches[i + 1]))
                span.end = stretches[++i].end;
            out.push_back(span);
        }
        std::sort(spans.begin(), spans.end(),
                  [](const TabSpan& a, const TabSpan& b) { return a.start < b.start; });
        // Let-ring spans that overlap or touch become one: 0 to 96 and 48 to 144 give 0 to 144.
        // They are sorted first because only the last span is compared, and its kind is checked so
        // that none is merged into a palm mute.
        for (const auto& span : spans)
            if (!out.empty() && out.back().kind == TabSpan::Kind::letRing && span.start <= out.back().end)
                out.back().end = std::max(out.back().end, span.end);
            else
                out.push_back(span);
        std::stable_sort(out.begin(), out.end(),
                         [](const TabSpan& a, const TabSpan& b) { return a.start < b.start; });
    }
};

// True for grids 3, 6 and 12. Quarters without onsets have grid 1 and are straight.
bool isTripletQuarter(const BeatGrids& grids, int quarter)
{
    const int grid = grids.gridOf(quarter);
    return grid % 3 == 0;
}

// Cuts the stretches at bar lines, marks and triplet quarters into written values.
void writeMeasures(const PartBuilder& part, const std::set<int>& cuts, float usualLoudness, TabPart& out)
{
    // The measure index only moves forward, which works because the stretches are in time order.
    std::size_t m = 0;
    for (const auto& stretch : part.stretches)
    {
        const bool accent = stretch.group != nullptr && usualLoudness > 0.0f &&
                            stretch.loudness >= usualLoudness * accentRatio &&
                            stretch.loudness - usualLoudness >= accentMargin;
        // A grace chord gets a value but no duration, so it doesn't affect the filling of the bar.
        if (stretch.end == stretch.start) // a grace chord
        {
            while (m + 1 < out.measures.size() && out.measures[m + 1].start <= stretch.start)
                ++m;
            TabEvent grace;
            grace.position = stretch.start - out.measures[m].start;
            grace.grace = true;
            grace.value = {"16th", false, false, 0};
            // Copied by construction: GCC 12 at -O3 warns, wrongly, that an assignment into the
            // empty vector hands memmove a null pointer.
            grace.notes = std::vector<TabNote>(stretch.notes);
            out.measures[m].events.push_back(grace);
            continue;
        }
        int t = stretch.start;
        bool first = true;
        // Each round writes one piece that stays within a bar, crosses no cut and is wholly
        // triplet or wholly straight. A chord from 0 to 144 whose middle quarter is triplet
        // becomes 0 to 48, 48 to 96 and 96 to 144, tied together.
        while (t < stretch.end)
        {
            while (m + 1 < out.measures.size() && out.measures[m + 1].start <= t)
                ++m;
            auto& measure = out.measures[m];
            int pieceEnd = std::min(stretch.end, measure.start + measure.length);
            // The first cut after `t`; one exactly at `t` has already been honoured by starting
            // here.
            if (auto cut = cuts.upper_bound(t); cut != cuts.end())
                pieceEnd = std::min(pieceEnd, *cut);
            const int quarter = t / upq;
            const bool triplet = isTripletQuarter(part.grids, quarter);
            // Triplet quarters are written whole; a straight stretch stops where one begins.
            if (triplet)
                pieceEnd = std::min(pieceEnd, (quarter + 1) * upq);
            else
                for (int q = quarter + 1; q * upq < pieceEnd; ++q)
                    if (isTripletQuarter(part.grids, q))
                    {
                        pieceEnd = q * upq;
                        break;
                    }
            auto values = splitIntoValues(pieceEnd - t, triplet);
            if (values.empty()) // off every written grid: cannot happen for quantised stretches
                values = {{"64th", false, false, pieceEnd - t}};
            // A piece may still need several values, and these are tied in the same way as the
            // pieces.
            for (std::size_t v = 0; v < values.size(); ++v)
            {
                TabEvent event;
                event.position = t - measure.start;
                event.duration = values[v].units;
                event.value = values[v];
                event.notes = stretch.notes;
                // Compared with the end of the stretch, not of the piece, so ties run across bar
                // lines and cuts as well.
                const bool lastPiece = t + values[v].units >= stretch.end;
                for (auto& note : event.notes)
                {
                    // Only the first value is struck, so it alone keeps the incoming slide or
                    // legato, the strum and the accent. The outgoing connection stays on the last
                    // value, next to the note it leads to.
                    if (!first)
                    {
                        note.tieStop = true;
                        note.fromPrevious = TabConnection::none;
                    }
                    if (!lastPiece)
                    {
                        note.tieStart = true;
                        note.toNext = TabConnection::none;
                    }
                }
                if (first)
                {
                    event.strum = stretch.group != nullptr ? stretch.group->strum : StrokeDirection::none;
                    event.accent = accent;
                }
                measure.events.push_back(event);
                t += values[v].units;
                first = false;
            }
        }
    }

    // One bracket per triplet quarter.
    for (auto& measure : out.measures)
    {
        // Starts afresh in each measure, so no bracket crosses a bar line.
        int openQuarter = -1;
        TabEvent* last = nullptr;
        for (auto& event : measure.events)
        {
            if (event.grace)
                continue;
            const int quarter = (measure.start + event.position) / upq;
            const bool triplet = event.value.triplet;
            // Two triplet quarters in a row get two brackets: the first closes on the event
            // before, and a new one opens here.
            if (triplet && quarter != openQuarter)
            {
                if (last != nullptr && openQuarter >= 0)
                    last->tupletStop = true;
                event.tupletStart = true;
                openQuarter = quarter;
            }
            else if (!triplet && openQuarter >= 0)
            {
                // `last` can't be null here, as an open quarter means an event was seen.
                last->tupletStop = true;
                openQuarter = -1;
            }
            last = &event;
        }
        if (openQuarter >= 0 && last != nullptr)
            last->tupletStop = true;
    }
}

// Turns a step length into steps per quarter: 0.25 gives 4. Steps that don't divide the quarter
// evenly give 1, such as 0.75, or 0.2, whose 5 steps don't divide 48 units.
int hintGrid(double stepBeats)
{
    if (stepBeats <= 0.0)
        return 1;
    const double perQuarter = 1.0 / stepBeats;
    const long rounded = std::lround(perQuarter);
    if (rounded < 1 || std::abs(perQuarter - static_cast<double>(rounded)) > 1.0e-6 || upq % rounded != 0)
        return 1;
    return static_cast<int>(rounded);
}

// The median keeps a few loud chords from raising the level that accents are measured against.
// Rests and graces are left out; for an even count the upper of the two middle values is used, and
// an empty part gives 0, which turns accents off.
float medianLoudness(const std::vector<Stretch>& stretches)
{
    std::vector<float> levels;
    for (const auto& stretch : stretches)
        if (stretch.group != nullptr && stretch.end > stretch.start)
            levels.push_back(stretch.loudness);
    if (levels.empty())
        return 0.0f;
    std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2),
                     levels.end());
    return levels[levels.size() / 2];
}
} // namespace

int guitarMidiProgram(int family)
{
    return family == 0 ? 27 : 28;
}

// Runs over the passes twice: the first loop finds how far the music reaches in any part, and the
// second writes the parts over the bars laid from that. The builders point into `take`, `timeline`
// and `passes` all through.
TabScore buildTabScore(const MusicTimeline& timeline, const std::vector<PassGuitar>& passes,
                       const PlayedTake& take)
{
    TabScore score;
    std::vector<PartBuilder> builders;
    int minimumEnd = 1;
    for (std::size_t p = 0; p < passes.size(); ++p)
    {
        std::vector<const PlayedNote*> notes;
        for (const auto& note : take.notes)
            if (note.pass == static_cast<int>(p))
                notes.push_back(&note);
        std::vector<const PlayedStroke*> strokes;
        for (const auto& stroke : take.strokes)
            if (stroke.pass == static_cast<int>(p))
                strokes.push_back(&stroke);
        PartBuilder builder{timeline, passes[p].tuning, {}, {}, {}, {}, 0};
        builder.groups = groupOnsets(notes, strokes, timeline.tempo, builder.grids);
        // Leaves room after the last onset for at least one grid step, so a chord close to the end
        // can still be written.
        for (const auto& group : builder.groups)
            minimumEnd =
                std::max(minimumEnd, group.position + upq / builder.grids.gridOf(group.position / upq));
        builders.push_back(std::move(builder));
    }
    // Rounds the timeline's length to the nearest eighth: 7.8 quarters become 16 eighths, or 384
    // units.
    minimumEnd = std::max(minimumEnd, static_cast<int>(std::lround(
                                          ppqAtSeconds(timeline.tempo, timeline.lengthSeconds) * endGrid)) *
                                          (upq / endGrid));
    const auto measures = layMeasures(timeline.meters, minimumEnd);
    const int total = measures.back().start + measures.back().length;

    const int hint = hintGrid(timeline.stepBeats);
    // Starting from a whole quarter keeps the divisions a whole number, even when a part has only
    // long notes.
    int unitGcd = upq;
    for (std::size_t p = 0; p < builders.size(); ++p)
    {
        auto& builder = builders[p];
        builder.total = total;
        builder.layStretches();
        builder.connectMoves();

        TabPart part;
        part.name = passes[p].name;
        part.tuning = passes[p].tuning;
        part.midiProgram = passes[p].midiProgram;
        part.measures = measures;
        builder.markSpans(part.spans);

        // An event has to start wherever a chord symbol or tempo mark sits, so their positions are
        // collected before the measures are written.
        std::set<int> cuts;
        for (const auto& measure : part.measures)
            cuts.insert(measure.start);
        // Symbols are rounded on this part's own grid, so they meet its onsets; the same chord can
        // therefore land a little differently in another part.
        for (const auto& chord : timeline.chords)
            if (const int at = builder.grids.quantise(chord.ppq, endGrid); at < total)
            {
                cuts.insert(at);
                // The last measure starting at or before `at`. The step back is valid because the
                // first measure starts at 0 and quantised positions are not negative.
                auto& measure =
                    *std::prev(std::upper_bound(part.measures.begin(), part.measures.end(), at,
                                                [](int t, const TabMeasure& m) { return t < m.start; }));
                measure.harmonies.push_back({at - measure.start, chord});
            }
        for (const auto& point : timeline.tempo)
        {
            const int at = builder.grids.quantise(point.ppq, endGrid);
            if (at >= total)
                break;
            cuts.insert(at);
            auto& measure =
                *std::prev(std::upper_bound(part.measures.begin(), part.measures.end(), at,
                                            [](int t, const TabMeasure& m) { return t < m.start; }));
            // Tempo points that round to one position leave a single mark with the later bpm.
            if (!measure.tempos.empty() && measure.tempos.back().position == at - measure.start)
                measure.tempos.back().bpm = point.bpm;
            else
                measure.tempos.push_back({at - measure.start, point.bpm});
        }
        // Has to wait until `cuts` is complete, since events are not divided again afterwards.
        writeMeasures(builder, cuts, medianLoudness(builder.stretches), part);

        for (auto& measure : part.measures)
        {
            // The common multiple gives columns for both the played grid and the step grid:
            // triplets with a hint of 4 need 12.
            for (int q = 0; q * upq < measure.length; ++q)
                measure.beatColumns.push_back(std::lcm(builder.grids.gridOf(measure.start / upq + q), hint));
            // Starts, durations and bar lengths must all be whole multiples of the final step.
            // Triplet eighths of 16 units beside sixteenths of 12 leave 4, hence 12 divisions per
            // quarter.
            for (const auto& event : measure.events)
                unitGcd = std::gcd(unitGcd, std::gcd(measure.start + event.position, event.duration));
            unitGcd = std::gcd(unitGcd, measure.length);
        }
        score.parts.push_back(std::move(part));
    }
    score.divisions = upq / std::max(unitGcd, 1);
    return score;
}

} // namespace rasmet::notation
