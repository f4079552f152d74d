/*
 * Turns a finished import into figures and prints them as JSON or text. makeReport walks the
 * layout's files once, finds the plan and the outcome of each by its layout index, and adds them
 * to the row of its model; toJson and toText then read those rows without changing them. It must
 * run after writing, since the peaks and the limited flags come from the outcomes. It leaves the
 * root and the running time unset: importLibrary fills them in afterwards.
 */
#include "ImportReport.h"

#include <cmath>

namespace rasmet::import
{
namespace
{

using Kind = FilePlan::Kind;

// Full scale is 0 dB, so a peak of 0.82 gives about -1.7. Silence gets -200 in place of the minus
// infinity of log10(0), which would not print as a plain number.
double decibels(float peak)
{
    return peak > 0.0f ? 20.0 * std::log10(double(peak)) : -200.0;
}

juce::String generatedKind(demo::SoundKind kind)
{
    return kind == demo::SoundKind::release ? "release noises" : "string gestures";
}

} // namespace

ImportReport makeReport(const demo::LibraryLayout& layout, const ImportPlan& plan,
                        const std::vector<FileOutcome>& outcomes, const ImportSource& source)
{
    ImportReport report;
    report.source = source.description();
    report.ignored = source.ignored();
    for (const auto& name : layout.models)
    {
        ModelReport m;
        m.model = name;
        m.fromSource = plan.sourceModels.contains(name);
        report.models.push_back(m);
    }
    for (const auto& file : layout.files)
    {
        // Rows follow the order of layout.models while a slot holds an index into demoModelNames,
        // so the row is found by name. That name must be in layout.models: indexOf would otherwise
        // give -1, far outside the vector once cast.
        auto& m = report.models[size_t(layout.models.indexOf(demo::demoModelNames[file.slot.model]))];
        const auto& p = plan.files[size_t(file.index)];
        const auto& outcome = outcomes[size_t(file.index)];
        // A file with a microphone path counts as two here, but as one in the limited count below.
        m.files += file.micPath.isNotEmpty() ? 2 : 1;
        m.limited += outcome.limited ? 1 : 0;
        if (p.kind == Kind::generated)
        {
            // The breakdown is kept for imported models; the continue then holds generated files
            // back from the counts below, which describe source recordings.
            if (m.fromSource)
                m.generated[generatedKind(file.sound.kind)] += file.micPath.isNotEmpty() ? 2 : 1;
            continue;
        }
        m.repeatingTakes += p.repeatsTake ? 1 : 0;
        // The flag decides the group, not the distance moved. A glide is judged by the note it
        // ends on; its starting note is not counted.
        if (p.pick.ownNote)
            ++m.ownNote;
        else
        {
            ++m.shifted;
            // Direction is dropped: a recording of pitch 60 played at 57 or at 63 counts as 3
            // semitones either way.
            m.largestShift = std::max(m.largestShift, std::abs(p.pitch - p.pick.nativePitch));
        }
        // Shaped sounds and releases are left out, so the layers are compared by plain notes. A
        // layer met for the first time starts from the map's 0.0.
        if (p.kind == Kind::note)
            m.layerPeaks[file.slot.layer] = std::max(m.layerPeaks[file.slot.layer], outcome.peak);
        // These counts overlap: a mute that is a borrowed second take with a microphone file adds
        // 1 to three of them, so their sum can exceed the number of files.
        if (file.slot.take > 0 && !p.pick.covers)
            ++m.made["takes from the nearest other recordings"];
        if (file.micPath.isNotEmpty())
            ++m.made["microphone recordings from the pickup recordings (body and room model)"];
        if (file.slot.model == demo::tStyleModel && file.slot.pickup == 1)
            ++m.made["neck pickup recordings from the same notes, darkened"];
        switch (p.kind)
        {
        case Kind::mute:
            ++m.made["recorded mutes from notes, damped"];
            break;
        case Kind::harmonic:
            ++m.made["natural harmonics from notes, filtered to their lowest partials"];
            break;
        case Kind::glide:
            ++m.made[file.sound.kind == demo::SoundKind::slide
                         ? "slides as glides between two notes"
                         : "hammer-ons and pull-offs as glides between two notes"];
            break;
        case Kind::generated:
        case Kind::note:
        case Kind::release:
            break;
        }
    }
    return report;
}

juce::var ImportReport::toJson() const
{
    auto* top = new juce::DynamicObject();
    juce::var document(top);
    top->setProperty("source", source);
    top->setProperty("root", root);
    top->setProperty("seconds", std::round(seconds * 100.0) / 100.0);
    juce::Array<juce::var> modelList;
    for (const auto& m : models)
    {
        auto* o = new juce::DynamicObject();
        juce::var entry(o);
        o->setProperty("model", m.model);
        o->setProperty("from", m.fromSource ? "source" : "generator");
        o->setProperty("files", m.files);
        // A model from the generator has just the three keys above, so a reader of the JSON must
        // check "from" before asking for the rest.
        if (m.fromSource)
        {
            o->setProperty("fromOwnNote", m.ownNote);
            o->setProperty("shifted", m.shifted);
            o->setProperty("largestShiftSemitones", std::round(m.largestShift * 100.0) / 100.0);
            o->setProperty("takesRepeating", m.repeatingTakes);
            o->setProperty("limitedToFullScale", m.limited);
            auto* made = new juce::DynamicObject();
            for (const auto& [what, count] : m.made)
                made->setProperty(what, count);
            o->setProperty("made", juce::var(made));
            auto* generated = new juce::DynamicObject();
            for (const auto& [what, count] : m.generated)
                generated->setProperty(what, count);
            o->setProperty("generated", juce::var(generated));
            juce::Array<juce::var> layers;
            for (const auto& [layer, peak] : m.layerPeaks)
            {
                auto* l = new juce::DynamicObject();
                l->setProperty("layer", layer);
                l->setProperty("peakDb", std::round(decibels(peak) * 10.0) / 10.0);
                layers.add(juce::var(l));
            }
            o->setProperty("layerPeaks", layers);
        }
        modelList.add(entry);
    }
    // Set after the loop because the property takes a copy of the array; entries added later would
    // not reach it.
    top->setProperty("models", modelList);
    auto* ignoredObject = new juce::DynamicObject();
    for (const auto& [what, count] : ignored)
        ignoredObject->setProperty(what, count);
    top->setProperty("ignored", juce::var(ignoredObject));
    return document;
}

juce::String ImportReport::toText() const
{
    juce::StringArray lines;
    lines.add("Imported " + source + " into " + root + " in " + juce::String(seconds, 1) + " s");
    for (const auto& m : models)
    {
        if (!m.fromSource)
        {
            lines.add("  " + m.model + ": " + juce::String(m.files) + " files from the generator");
            continue;
        }
        juce::String line = "  " + m.model + ": " + juce::String(m.files) + " files; " +
                            juce::String(m.ownNote) + " slots from their own note, " +
                            juce::String(m.shifted) + " shifted";
        if (m.shifted > 0)
            line << " (at most " << juce::String(m.largestShift, 2) << " semitones)";
        lines.add(line);
        juce::StringArray peaks;
        for (const auto& [layer, peak] : m.layerPeaks)
            peaks.add("layer " + juce::String(layer) + " " + juce::String(decibels(peak), 1) + " dB");
        if (!peaks.isEmpty())
            lines.add("    peaks: " + peaks.joinIntoString(", "));
        for (const auto& [what, count] : m.made)
            lines.add("    made: " + juce::String(count) + " " + what);
        for (const auto& [what, count] : m.generated)
            lines.add("    from the generator: " + juce::String(count) + " " + what);
        if (m.repeatingTakes > 0)
            lines.add("    " + juce::String(m.repeatingTakes) +
                      " takes repeat a recording: the source has too few near those notes");
        if (m.limited > 0)
            lines.add("    " + juce::String(m.limited) + " files turned down to stay below full scale");
    }
    if (!ignored.empty())
    {
        juce::StringArray names;
        for (const auto& [what, count] : ignored)
            names.add(what + " (" + juce::String(count) + ")");
        lines.add("  ignored: " + names.joinIntoString(", "));
    }
    return lines.joinIntoString("\n");
}

} // namespace rasmet::import
