/*
 * Decides, for each file of a library layout, which source recording it is made from and at what
 * pitch and velocity, without touching any audio. planImport hands the files of the chosen models
 * to planFile, which sets the kind of sound and lets choose pick a recording for the take. Files
 * that the source cannot serve get a default plan. The choice depends only on the slot and the
 * source's answers, so the takes of one slot can be planned separately and still fit together.
 */
#include "ImportPlan.h"

#include <algorithm>
#include <cmath>

namespace rasmet::import
{

using demo::SoundKind;

int layerVelocity(const demo::LayoutSlot& slot)
{
    // Aims at three quarters of the way up the layer: a slot from 64 to 95 gives 87.25, rounded to
    // 87.
    return int(std::lround(slot.velocityLow + 0.75 * (slot.velocityHigh - slot.velocityLow)));
}

std::vector<int> takeOrder(int distinct, int takes)
{
    std::vector<int> order(size_t(std::max(0, takes)), 0);
    if (distinct <= 1)
        return order;
    for (int t = 0; t < takes; ++t)
        order[size_t(t)] = t % distinct;
    // Cycling back to the first take must not play the last one's recording again.
    if (takes > 2 && order.back() == order.front())
        for (int r = 0; r < distinct; ++r)
            if (r != order.front() && r != order[size_t(takes - 2)])
            {
                order.back() = r;
                break;
            }
    return order;
}

double targetPitch(const demo::LayoutFile& file)
{
    // Takes the slot's playback ratio out of the pitch: a ratio of 2 asks for a recording 12
    // semitones lower. The ratio must be above zero.
    return file.sound.pitch - 12.0 * std::log2(file.sound.pitchRatio);
}

namespace
{

bool repeats(const std::vector<int>& order)
{
    // The order is treated as a ring, so the last take is also compared with the first. A single
    // take does not count as a repeat.
    for (size_t t = 0; t < order.size() && order.size() > 1; ++t)
        if (order[t] == order[(t + 1) % order.size()])
            return true;
    return false;
}

// The take's pick: takes cycle through the nearest distinct recordings in an order that never
// repeats one where there are enough; a recording that serves several takes is played by its
// other picks in turn.
bool choose(const ImportSource& source, int note, int velocity, bool release, const demo::LayoutSlot& slot,
            FilePlan& plan)
{
    const int takes = std::max(1, slot.takes);
    std::vector<std::vector<SourcePick>> recordings;
    // Picks are grouped by recording in the order the source returns them. Once there are as many
    // groups as takes, picks from further recordings are dropped, while more picks of the known
    // ones still join their group.
    for (const auto& pick : source.nearest(note, velocity, release, takes))
    {
        auto same = std::find_if(recordings.begin(), recordings.end(),
                                 [&](const std::vector<SourcePick>& r)
                                 { return r.front().distinct == pick.distinct; });
        if (same != recordings.end())
            same->push_back(pick);
        else if (int(recordings.size()) < takes)
            recordings.push_back({pick});
    }
    if (recordings.empty())
        return false;
    const auto order = takeOrder(int(recordings.size()), takes);
    const int take = std::clamp(slot.take, 0, takes - 1);
    const auto chosen = size_t(order[size_t(take)]);
    // Counts how often this recording was used by earlier takes. In the order 0, 1, 2, 1 the last
    // take finds one earlier use of recording 1 and plays its second pick, or the first again if
    // there is only one.
    const auto earlier = std::count(order.begin(), order.begin() + take, order[size_t(take)]);
    const auto& members = recordings[chosen];
    plan.pick = members[size_t(earlier) % members.size()];
    plan.repeatsTake = repeats(order);
    return true;
}

FilePlan planFile(const demo::LayoutFile& file, const ImportSource& source)
{
    FilePlan plan;
    plan.velocity = layerVelocity(file.slot);
    plan.pitch = targetPitch(file);
    // The slot's note, not its pitch rounded: the takes of one slot are tuned apart by their
    // ratios, and must choose among the same recordings.
    const int note = file.slot.note;
    switch (file.sound.kind)
    {
    case SoundKind::note:
        plan.kind = FilePlan::Kind::note;
        break;
    case SoundKind::release:
        // Without recorded releases the file gets a default plan; an ordinary note is not used in
        // their place.
        if (!source.hasReleases())
            return {};
        plan.kind = FilePlan::Kind::release;
        break;
    case SoundKind::palmMute:
        plan.kind = FilePlan::Kind::mute;
        break;
    case SoundKind::harmonic:
        plan.kind = FilePlan::Kind::harmonic;
        break;
    case SoundKind::slide:
    case SoundKind::legato:
    {
        plan.kind = FilePlan::Kind::glide;
        // The move starts interval semitones below its target: pitch 62 with an interval of 2
        // starts at 60, and a negative interval starts above.
        plan.fromPitch = plan.pitch - file.sound.interval;
        // A separate plan receives the starting note, so that the choice of the target note
        // further down does not overwrite it.
        FilePlan start;
        if (!choose(source, note - file.sound.interval, plan.velocity, false, file.slot, start))
            return {};
        plan.from = start.pick;
        break;
    }
    case SoundKind::mutedString:
    case SoundKind::mutedStrings:
    case SoundKind::knock:
    case SoundKind::fingerSqueak:
    case SoundKind::pickRest:
        return {}; // gestures: the generator's
    }
    if (!choose(source, note, plan.velocity, plan.kind == FilePlan::Kind::release, file.slot, plan))
        return {};
    // A pick from another velocity layer may differ in loudness from the slot's other takes, so
    // the first take's pick is looked up as the level to match. Take 0 is that reference and needs
    // no matching.
    if (!plan.pick.sameLayer && file.slot.take > 0)
    {
        auto first = file.slot;
        first.take = 0;
        FilePlan firstTake;
        // The result can be ignored, because the same lookup with the same note and velocity has
        // just succeeded.
        choose(source, note, plan.velocity, plan.kind == FilePlan::Kind::release, first, firstTake);
        plan.matchLevel = firstTake.pick.distinct != plan.pick.distinct;
        plan.levelOf = firstTake.pick;
    }
    return plan;
}

} // namespace

ImportPlan planImport(const demo::LibraryLayout& layout, const ImportSource& source,
                      const juce::StringArray& sourceModels)
{
    ImportPlan plan;
    plan.sourceModels = sourceModels;
    plan.files.reserve(layout.files.size());
    // Each layout file adds exactly one entry, a default one for models outside the list, so
    // plan.files and layout.files share their indices.
    for (const auto& file : layout.files)
        plan.files.push_back(sourceModels.contains(demo::demoModelNames[file.slot.model])
                                 ? planFile(file, source)
                                 : FilePlan{});
    return plan;
}

} // namespace rasmet::import
