/*
 * Plays the regions of an SFZ instrument as recordings that can be moved to a wanted pitch.
 * Opening the file numbers its samples and fills in missing key centres; picks are then ranked by
 * how well regions fit a note and velocity. Preparing decodes the samples those picks use, just
 * far enough for the pitches asked, and renderers cut, loop, resample and scale them. A pick
 * carries a region index, which leads through `regionSample` to the shared decoded sample.
 * Preparation must therefore finish before rendering starts.
 */
#include "SfzSource.h"

#include "Parallel.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace rasmet::import
{
namespace
{

// Zero inside the range with both ends included, else the steps to the nearer end: 58 against
// 60..64 gives 2.
double rangeDistance(int value, int low, int high)
{
    return value < low ? double(low - value) : value > high ? double(value - high) : 0.0;
}

} // namespace

// Renders picks from the source's decoded samples. It keeps a reference, so the source must
// outlive it.
class SfzSource::Renderer final : public SourceRenderer
{
public:
    explicit Renderer(const SfzSource& s) : source(s) {}

    bool render(const SourcePick& pick, double pitch, double rate, double seconds, Audio& out,
                juce::String& error) override
    {
        const auto& region = source.sfzInstrument.regions[size_t(pick.recording)];
        const auto& sample = source.samples[size_t(source.regionSample[size_t(pick.recording)])];
        // The slot stays null until `prepare` decodes it, and an empty sample would put the last
        // frame at -1 below.
        if (sample == nullptr || sample->frames() == 0)
        {
            error = region.sampleWhere.where() + ": sample \"" + region.sampleName + "\" was not prepared";
            return false;
        }
        // Input frames read per output frame: a 48000 Hz sample rendered at 44100 Hz and an octave
        // up gives 48000 / 44100 * 2, about 2.18.
        const double speed =
            sample->sampleRate / rate * std::pow(2.0, source.semitonesFor(region, pitch) / 12.0);
        // The input the whole output consumes, plus what the resampler reads beyond it; it decides
        // how often the loop is repeated.
        const auto wantedInput = juce::int64(std::ceil(seconds * rate * speed)) + SincResampler::reach(speed);

        // The region's part of the sample, looped to length where the region or the file loops.
        const auto fileEnd = juce::int64(sample->frames());
        // These bounds refer to the decoded frames, which may be fewer than the file holds. An
        // offset past them falls back to the last one.
        const auto start = std::min(region.offset, fileEnd - 1);
        // `region.end` names the last frame played, so 999 becomes an exclusive end of 1000; a
        // negative value means no end was given.
        const auto end = region.end >= 0 ? std::min(region.end + 1, fileEnd) : fileEnd;
        if (start >= end)
        {
            error =
                region.sampleWhere.where() + ": sample \"" + region.sampleName + "\" ends before its offset";
            return false;
        }
        // Each loop point falls back to the file's by itself, so a region may give one and take
        // the other.
        auto loopStart = region.loopStart >= 0 ? region.loopStart : sample->loopStart;
        auto loopEnd = region.loopEnd >= 0 ? region.loopEnd : sample->loopEnd;
        // Without a loop mode in the region, the file's own loop decides.
        const bool loops = region.loop == sfz::Region::Loop::continuous ||
                           region.loop == sfz::Region::Loop::sustain ||
                           (region.loop == sfz::Region::Loop::unset && sample->loopEnd > 0);
        // The loop must lie wholly inside the part played and span more than a few frames;
        // otherwise the part plays once. The minimum span also makes sure each pass of the loop
        // below adds frames.
        const bool looping = loops && loopStart >= start && loopEnd > loopStart + 8 && loopEnd < end;

        out.rate = rate;
        out.channels.assign(sample->channels.size(), {});
        const double gain = region.gainAt(pick.velocity);
        for (size_t c = 0; c < sample->channels.size(); ++c)
        {
            const auto& all = sample->channels[c];
            std::vector<float> piece(all.begin() + start, all.begin() + end);
            if (looping)
            {
                // Keep everything up to and including the loop's last frame, then append whole
                // loops. With start 0, loop 100..199 and 450 frames wanted, the piece grows from
                // 200 to 300, 400 and 500. Loop points count from the sample's start, hence the
                // copy from `all`.
                piece.resize(size_t(loopEnd + 1 - start));
                while (juce::int64(piece.size()) < wantedInput)
                    piece.insert(piece.end(), all.begin() + loopStart, all.begin() + loopEnd + 1);
            }
            const auto available = double(piece.size());
            // The output may be shorter than asked: 44100 input frames at speed 2 give at most
            // 22050.
            const auto frames = int(std::min(seconds * rate, available / speed));
            auto& channel = out.channels[c];
            // At unity speed the frames are copied as they are, with no need for interpolation.
            if (std::abs(speed - 1.0) < 1e-9)
                channel.assign(piece.begin(), piece.begin() + std::min<std::ptrdiff_t>(
                                                                  std::ptrdiff_t(piece.size()), frames));
            else
                channel = source.resampler.resample(piece.data(), int(piece.size()), 0.0, speed, frames);
            for (auto& x : channel)
                x = float(double(x) * gain);
        }
        return true;
    }

private:
    const SfzSource& source;
};

// Reads the instrument and builds the per-region tables; null with `error` set when the instrument
// or a needed sample header cannot be read.
std::unique_ptr<SfzSource> SfzSource::open(const juce::File& sfzFile, juce::String& error)
{
    auto source = std::unique_ptr<SfzSource>(new SfzSource());
    source->file = sfzFile;
    source->sfzInstrument = sfz::readInstrument(sfzFile);
    if (source->sfzInstrument.error.isNotEmpty())
    {
        error = source->sfzInstrument.error;
        return nullptr;
    }
    auto& regions = source->sfzInstrument.regions;
    std::map<std::pair<juce::String, juce::int64>, int> distinct;
    for (auto& region : regions)
    {
        const auto path = region.sample.getFullPathName();
        // Regions that share a file share one slot, so it is decoded once. The slot is null until
        // `prepare`.
        if (source->sampleIndex.count(path) == 0)
        {
            source->sampleIndex[path] = int(source->samples.size());
            source->samples.push_back(nullptr);
        }
        // Both tables gain one entry per region, in region order, so a region's index is valid in
        // each.
        source->regionSample.push_back(source->sampleIndex[path]);
        // A new pair takes the next number and a known one keeps its own: a.wav at 0, a.wav at
        // 1000, then a.wav at 0 again give 0, 1, 0.
        source->distinctOf.push_back(
            distinct.emplace(std::make_pair(path, region.offset), int(distinct.size())).first->second);
        source->releases = source->releases || region.release;
        if (region.keyCenterFromSample)
        {
            // The file's own root note: only its header is needed.
            DecodedSample header;
            if (auto problem = decodeSample(
                    region.sample, [](double) { return juce::int64(0); }, header);
                problem.isNotEmpty())
            {
                error = region.sampleWhere.where() + ": sample \"" + region.sampleName + "\" " + problem;
                return nullptr;
            }
            // Middle C stands in when the file names no note. This must be settled here, as
            // ranking and pitching both read `keyCenter`.
            region.keyCenter = header.rootNote >= 0 ? header.rootNote : 60;
        }
    }
    return source;
}

// `keyTrack` is in percent and `tune` in cents: pitch 64 over centre 60 at 100 percent with tune
// 50 gives 4.5. With tracking 0 the wanted pitch has no effect.
double SfzSource::semitonesFor(const sfz::Region& region, double pitch) const
{
    return (pitch - region.keyCenter) * region.keyTrack / 100.0 + region.transpose + region.tune / 100.0;
}

// Ranks the regions of the wanted kind by cost and returns up to `count` picks, cheapest first,
// each with a different sample or start.
std::vector<SourcePick> SfzSource::nearest(int note, int velocity, bool release, int count) const
{
    const auto& regions = sfzInstrument.regions;
    std::vector<std::pair<double, int>> ranked;
    for (int i = 0; i < int(regions.size()); ++i)
    {
        const auto& r = regions[size_t(i)];
        if (r.release != release)
            continue;
        // Covering the note and velocity costs nothing; each semitone away costs one, and another
        // dynamic layer twelve and more, so that takes come from the same layer of the notes
        // within an octave before a layer of another loudness; round robins follow their sequence.
        const double velocityDistance = rangeDistance(velocity, r.loVel, r.hiVel);
        // A region for keys 60..61 centred on 60 costs 1 + 0.05 * 2 = 1.1 for note 62. One that
        // covers the note at its centre but ends at velocity 64 costs 12 + 36 / 16 = 14.25 for
        // velocity 100. The sequence term is small enough to act mainly as a tie-break.
        const double cost = rangeDistance(note, r.loKey, r.hiKey) + 0.05 * std::abs(r.keyCenter - note) +
                            (velocityDistance > 0.0 ? 12.0 + velocityDistance / 16.0 : 0.0) +
                            0.001 * (r.seqPosition - 1);
        ranked.emplace_back(cost, i);
    }
    // Stable, so regions of equal cost stay in the instrument's order and the picks are
    // repeatable.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SourcePick> picks;
    for (const auto& [cost, i] : ranked)
    {
        if (int(picks.size()) >= count)
            break;
        const auto d = distinctOf[size_t(i)];
        // The list is sorted, so the region kept for each recording is its cheapest.
        if (std::any_of(picks.begin(), picks.end(), [d](const SourcePick& p) { return p.distinct == d; }))
            continue;
        const auto& r = regions[size_t(i)];
        SourcePick pick;
        pick.recording = i;
        pick.distinct = d;
        pick.key = note;
        pick.velocity = velocity;
        const double offset = r.transpose + r.tune / 100.0;
        // The pitch at which `semitonesFor` gives zero: centre 60 with tune 50 and full tracking
        // gives 59.5. Without tracking there is no such pitch to solve for, and the division is
        // avoided.
        pick.nativePitch =
            std::abs(r.keyTrack) > 1e-9 ? r.keyCenter - offset * 100.0 / r.keyTrack : double(r.keyCenter);
        pick.ownNote = r.keyCenter - r.transpose == note;
        pick.sameLayer = rangeDistance(velocity, r.loVel, r.hiVel) == 0.0;
        pick.covers = rangeDistance(note, r.loKey, r.hiKey) == 0.0 && pick.sameLayer;
        picks.push_back(pick);
    }
    return picks;
}

// Gathers the needs of all uses on the calling thread, then decodes each needed sample in
// parallel. A sample already decoded is kept at its present length, so one call should carry every
// use.
juce::String SfzSource::prepare(const std::vector<std::pair<SourcePick, double>>& uses, double seconds,
                                int jobs)
{
    // For each sample: how far the fastest read of it reaches, in seconds of the file times its
    // speed, and the regions' ends and loops.
    struct Need
    {
        double reach = 0.0; // output seconds times 2^(semitones / 12)
        juce::int64 lastFrame = 0;
        int region = -1;
    };
    std::vector<Need> needs(samples.size());
    for (const auto& [pick, pitch] : uses)
    {
        const auto& region = sfzInstrument.regions[size_t(pick.recording)];
        auto& need = needs[size_t(regionSample[size_t(pick.recording)])];
        // The largest need wins: 4 seconds played an octave up read 8 seconds of the file.
        need.reach = std::max(need.reach, seconds * std::pow(2.0, semitonesFor(region, pitch) / 12.0));
        // Reading starts at the offset, so the length needed is counted from there. An unset loop
        // end of -1 adds nothing.
        need.lastFrame = std::max({need.lastFrame, region.offset, region.loopEnd + 1});
        // The first region to use a sample supplies its file and the place named in an error.
        if (need.region < 0)
            need.region = pick.recording;
    }
    // Guards `firstError` alone. Each index is handed to one thread and `samples` is not resized,
    // so the slots need no lock.
    std::mutex lock;
    juce::String firstError;
    forEachParallel(samples.size(), jobs,
                    [&](size_t i)
                    {
                        const auto& need = needs[i];
                        // Unused or already decoded samples return true, since false would stop
                        // the whole run.
                        if (need.region < 0 || samples[i] != nullptr)
                            return true;
                        auto sample = std::make_shared<DecodedSample>();
                        const auto& region = sfzInstrument.regions[size_t(need.region)];
                        const auto problem = decodeSample(
                            region.sample,
                            [&need](double rate) {
                                // The file's rate is known only inside the decoder, so seconds
                                // become frames here: 8 seconds at 44100 Hz are 352800 frames,
                                // before the offset and the resampler's margin.
                                return need.lastFrame + juce::int64(std::ceil(need.reach * rate)) +
                                       SincResampler::reach(8.0) + 1;
                            },
                            *sample);
                        if (problem.isNotEmpty())
                        {
                            // Several threads may fail before the stop is seen; the first to take
                            // the lock is reported.
                            const std::lock_guard<std::mutex> hold(lock);
                            if (firstError.isEmpty())
                                firstError = region.sampleWhere.where() + ": sample \"" + region.sampleName +
                                             "\" " + problem;
                            return false;
                        }
                        samples[i] = std::move(sample);
                        return true;
                    });
    return firstError;
}

// Call after `prepare`: a pick whose sample was not decoded makes `render` fail with a message.
std::unique_ptr<SourceRenderer> SfzSource::makeRenderer(juce::String&) const
{
    return std::make_unique<Renderer>(*this);
}

// Merges both counts into one map; a name present in both gets the sum.
std::map<juce::String, int> SfzSource::ignored() const
{
    auto all = sfzInstrument.ignoredOpcodes;
    for (const auto& [header, count] : sfzInstrument.ignoredHeaders)
        all[header] += count;
    return all;
}

} // namespace rasmet::import
