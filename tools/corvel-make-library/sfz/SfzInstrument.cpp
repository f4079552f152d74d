/*
 * Builds an Instrument from the headers and opcodes a Parser reports. InstrumentBuilder collects
 * the opcodes of each header level in a scope; when the next header or the end of the text closes
 * a region, it joins the scopes and hands them to RegionReader, which checks the values, finds the
 * sample file and appends the region. Both write into the same Instrument, whose error string is
 * also the stop signal: once it is set, the builder ignores further events and wantsMore halts the
 * parser. finish must follow the parse, or the last region is lost.
 */
#include "SfzInstrument.h"

#include "SfzPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rasmet::sfz
{
namespace
{

// Kept as text with its place, since a value is checked only when a region closes and a message
// must still point to where it was written.
struct Opcode
{
    std::string name;
    std::string value;
    SourceRange range;
};

using Scope = std::vector<Opcode>;

// The opcodes a region is read with; any other is counted once where it is written, as ignored.
bool isReadOpcode(const std::string& name)
{
    // Each name here needs a branch in RegionReader::read; a name without one would be dropped
    // there without being counted as ignored.
    static const char* const names[] = {
        "sample",       "lokey",     "hikey",          "key",     "pitch_keycenter", "lovel",    "hivel",
        "tune",         "transpose", "pitch_keytrack", "volume",  "amp_veltrack",    "offset",   "end",
        "loop_start",   "loopstart", "loop_end",       "loopend", "loop_mode",       "loopmode", "seq_length",
        "seq_position", "trigger"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// Accepts a text only if strtoll consumes all of it, so "12x" fails, and leaves out untouched on
// failure. Twenty characters are enough for the longest 64-bit value, a minus sign and 19 digits.
bool parseInteger(const std::string& text, juce::int64 low, juce::int64 high, juce::int64& out)
{
    if (text.empty() || text.size() > 20)
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an earlier error would
    // otherwise reject a good number.
    errno = 0;
    const auto value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool parseNumber(const std::string& text, double low, double high, double& out)
{
    if (text.empty() || text.size() > 40)
        return false;
    char* end = nullptr;
    const auto value = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan" and turns "1e999" into infinity. NaN would slip through
    // both range comparisons, as they are false for it.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Turns merged opcodes into a region, or the first value that is wrong.
class RegionReader
{
public:
    RegionReader(const juce::File& folderToUse, Instrument& instrumentToFill)
        : folder(folderToUse), instrument(instrumentToFill)
    {
    }

    // False with instrument.error set on a bad value; a region nothing plays is left out.
    bool read(const SourceRange& where, const Scope& opcodes, const juce::String& defaultPath)
    {
        Region region;
        region.where = where;
        bool hasSample = false, keysOff = false, skip = false;
        // Later opcodes overwrite earlier ones, so the list must run from the outermost scope to
        // the region's own.
        for (const auto& op : opcodes)
        {
            const auto& n = op.name;
            const auto& v = op.value;
            juce::int64 i = 0;
            if (n == "sample")
            {
                // Joined as they stand: default_path=samples/ with sample=c4.wav gives
                // samples/c4.wav, so the path has to bring its own slash.
                region.sampleName = defaultPath + toText(v);
                region.sampleWhere = op.range;
                // An empty sample= in an inner scope cancels an inherited one.
                hasSample = !v.empty();
                skip = skip || (!v.empty() && v[0] == '*'); // built-in generators: no recording
            }
            else if (n == "lokey" || n == "hikey" || n == "key")
            {
                int key = 0;
                if (!keyValue(op, key))
                    return false;
                keysOff = keysOff || key < 0;
                // key sets both ends and the centre, lokey and hikey one end each: key=60 in a
                // group and hikey=62 in its region give keys 60..62 with centre 60.
                if (n != "hikey")
                    region.loKey = key;
                if (n != "lokey")
                    region.hiKey = key;
                if (n == "key")
                    region.keyCenter = key, region.keyCenterFromSample = false;
            }
            else if (n == "pitch_keycenter")
            {
                // keyValue lets -1 through, which is a bound but no centre, hence the extra check.
                // Its own message is replaced by one that also mentions "sample".
                if (v == "sample")
                    region.keyCenterFromSample = true;
                else if (int key = 0; keyValue(op, key) && key >= 0)
                    region.keyCenter = key, region.keyCenterFromSample = false;
                else
                    return bad(op, "a note 0..127 or \"sample\"");
            }
            else if (n == "lovel" || n == "hivel")
            {
                if (!parseInteger(v, 0, 127, i))
                    return bad(op, "a velocity 0..127");
                (n == "lovel" ? region.loVel : region.hiVel) = int(i);
            }
            else if (n == "tune")
            {
                if (!parseNumber(v, -9600, 9600, region.tune))
                    return bad(op, "cents between -9600 and 9600");
            }
            else if (n == "transpose")
            {
                if (!parseInteger(v, -127, 127, i))
                    return bad(op, "semitones between -127 and 127");
                region.transpose = int(i);
            }
            else if (n == "pitch_keytrack")
            {
                if (!parseNumber(v, -1200, 1200, region.keyTrack))
                    return bad(op, "cents per key between -1200 and 1200");
            }
            else if (n == "volume")
            {
                if (!parseNumber(v, -144, 48, region.volume))
                    return bad(op, "decibels between -144 and 48");
            }
            else if (n == "amp_veltrack")
            {
                if (!parseNumber(v, -100, 100, region.ampVeltrack))
                    return bad(op, "a percentage between -100 and 100");
            }
            else if (n == "offset" || n == "end" || n == "loop_start" || n == "loopstart" ||
                     n == "loop_end" || n == "loopend")
            {
                // Only end takes -1, which stands for the whole sample. The start and loop points
                // use -1 or 0 as defaults but cannot be written as negative.
                if (!parseInteger(v, n == "end" ? -1 : 0, juce::int64(1) << 40, i))
                    return bad(op, "a sample frame");
                if (n == "offset")
                    region.offset = i;
                else if (n == "end")
                    region.end = i;
                else if (n == "loop_start" || n == "loopstart")
                    region.loopStart = i;
                else
                    region.loopEnd = i;
            }
            else if (n == "loop_mode" || n == "loopmode")
            {
                if (v == "no_loop")
                    region.loop = Region::Loop::none;
                else if (v == "one_shot")
                    region.loop = Region::Loop::oneShot;
                else if (v == "loop_continuous")
                    region.loop = Region::Loop::continuous;
                else if (v == "loop_sustain")
                    region.loop = Region::Loop::sustain;
                else
                    return bad(op, "no_loop, one_shot, loop_continuous or loop_sustain");
            }
            else if (n == "seq_length" || n == "seq_position")
            {
                if (!parseInteger(v, 1, 100, i))
                    return bad(op, "a number 1..100");
                (n == "seq_length" ? region.seqLength : region.seqPosition) = int(i);
            }
            else if (n == "trigger")
            {
                if (v == "release" || v == "release_key")
                    region.release = true;
                else if (v == "legato")
                    skip = true; // plays only between notes: no recording of a plucked note
                else if (v != "attack" && v != "first")
                    return bad(op, "attack, release, first, legato or release_key");
            }
        }

        if (!hasSample)
        {
            ++instrument.regionsWithoutSample;
            return true;
        }
        // Has to come before the file lookup: a generator such as *sine names no file, and a
        // missing recording is no error for a region that is left out anyway.
        if (skip || keysOff || region.loKey > region.hiKey || region.loVel > region.hiVel ||
            (region.end >= 0 && region.end <= region.offset))
        {
            ++instrument.skippedRegions;
            return true;
        }
        const auto resolved = resolveInside(folder, region.sampleName);
        // Both messages point to the sample opcode, which may stand in a group far above the
        // region.
        if (resolved.error.isNotEmpty())
            return fail(region.sampleWhere, "sample " + resolved.error);
        if (!resolved.file.existsAsFile())
            return fail(region.sampleWhere, "sample \"" + region.sampleName + "\" is missing");
        region.sample = resolved.file;
        instrument.regions.push_back(std::move(region));
        return true;
    }

private:
    juce::File folder;
    Instrument& instrument;

    bool fail(const SourceRange& range, const juce::String& message)
    {
        instrument.error = range.where() + ": " + message;
        return false;
    }

    // Gives messages such as: kit.sfz:12: lovel="200" is not a velocity 0..127.
    bool bad(const Opcode& op, const juce::String& expected)
    {
        return fail(op.range, toText(op.name) + "=" + toText(op.value).quoted() + " is not " + expected);
    }

    bool keyValue(const Opcode& op, int& key)
    {
        // Handled here because parseKey refuses -1, which in lokey or hikey means that no key
        // plays the region.
        if (op.value == "-1")
        {
            key = -1;
            return true;
        }
        if (parseKey(op.value, key))
            return true;
        return bad(op, "a note (0..127 or a name such as c4)");
    }
};

// current points into this object's own scopes, so a copied or moved builder would go on writing
// into the old one. The instrument and the limits are held by reference and must outlive it.
class InstrumentBuilder final : public ParserListener
{
public:
    InstrumentBuilder(const juce::File& folder, Instrument& instrumentToFill,
                      const InstrumentLimits& limitsToUse)
        : instrument(instrumentToFill), limits(limitsToUse), regions(folder, instrumentToFill)
    {
    }

    void onHeader(const std::string& name, const SourceRange& range) override
    {
        if (failed())
            return;
        // Must run before a scope is cleared or default_path changes: the region that ends here
        // still has to be read with the settings it was written under.
        finishRegion();
        if (++headers > limits.maxHeaders)
        {
            instrument.error = range.where() + ": more than " + juce::String(limits.maxHeaders) + " headers";
            return;
        }
        if (name == "control")
            current = &control;
        else if (name == "global")
        {
            // A wider header ends the narrower ones, so the old master and group settings do not
            // reach regions after a new <global>.
            global.clear(), master.clear(), group.clear();
            current = &global;
        }
        else if (name == "master")
        {
            master.clear(), group.clear();
            current = &master;
        }
        else if (name == "group")
        {
            group.clear();
            current = &group;
        }
        else if (name == "region")
        {
            // Counts headers, so regions left out later count too. With a limit of 2 the third
            // <region> is the one refused.
            if (regionCount++ >= limits.maxRegions)
            {
                instrument.error =
                    range.where() + ": more than " + juce::String(limits.maxRegions) + " regions";
                return;
            }
            region.clear();
            regionStart = range;
            inRegion = true;
            current = &region;
        }
        else
        {
            // Opcodes are dropped until the next known header, while global, master and group keep
            // their contents for the regions after it.
            ++instrument.ignoredHeaders["<" + toText(name) + ">"];
            current = nullptr;
        }
    }

    void onOpcode(const std::string& name, const std::string& value, const SourceRange& range) override
    {
        if (failed())
            return;
        if (current == nullptr)
            return; // inside a header the importer does not read
        if (current == &control)
        {
            // The prefix is joined when a region closes, so a new path also applies to a sample
            // written earlier in a scope the region inherits.
            if (name == "default_path")
                defaultPath = toText(value).replaceCharacter('\\', '/');
            else
                ++instrument.ignoredOpcodes[toText(name)];
            return;
        }
        if (isReadOpcode(name))
            current->push_back({name, value, range});
        else
            ++instrument.ignoredOpcodes[toText(name)];
    }

    // On false the parser returns no message of its own, which leaves the builder's error as the
    // one reported.
    bool wantsMore() const override { return !failed(); }

    void finish()
    {
        if (!failed())
            finishRegion();
    }

private:
    Instrument& instrument;
    const InstrumentLimits& limits;
    RegionReader regions;
    // control is never filled; its address only marks that the current header is <control>.
    Scope control, global, master, group, region;
    Scope* current = nullptr;
    juce::String defaultPath;
    SourceRange regionStart;
    bool inRegion = false;
    int headers = 0, regionCount = 0;

    bool failed() const { return instrument.error.isNotEmpty(); }

    void finishRegion()
    {
        if (!inRegion)
            return;
        // Reset first, so that the region is read once even when several headers follow before the
        // next <region>.
        inRegion = false;
        Scope merged;
        merged.reserve(global.size() + master.size() + group.size() + region.size());
        for (const auto* scope : {&global, &master, &group, &region})
            merged.insert(merged.end(), scope->begin(), scope->end());
        // The result can be dropped, because a failure is recorded in instrument.error, which
        // failed() looks at.
        regions.read(regionStart, merged, defaultPath);
    }
};

} // namespace

double Region::gainAt(int velocity) const
{
    // SFZ's default velocity curve: amplitude follows the square of the velocity, blended in by
    // amp_veltrack (a negative track plays softer notes louder).
    const double v = juce::jlimit(0.0, 1.0, double(velocity) / 127.0);
    const double track = ampVeltrack / 100.0;
    const double curve = track >= 0.0 ? v * v : (1.0 - v) * (1.0 - v);
    // The track blends between a constant 1 and the curve. Velocity 64 gives v*v of about 0.254: a
    // track of 100 yields 0.254, a track of 50 yields 0.5 + 0.5 * 0.254 = 0.627, and a track of 0
    // yields 1.
    const double velocityGain = 1.0 - std::abs(track) + std::abs(track) * curve;
    return std::pow(10.0, volume / 20.0) * velocityGain;
}

// Tries a plain number first, then a letter, an optional sharp or flat, and an octave. key is
// written only on success.
bool parseKey(const std::string& text, int& key)
{
    juce::int64 number = 0;
    if (parseInteger(text, 0, 127, number))
    {
        key = int(number);
        return true;
    }
    if (text.size() < 2 || text.size() > 4)
        return false;
    // Semitones above C, listed from a because the letter is the index; octaves still start at c.
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7}; // a..g
    const char letter = char(std::tolower(static_cast<unsigned char>(text[0])));
    if (letter < 'a' || letter > 'g')
        return false;
    int pitchClass = steps[letter - 'a'];
    size_t at = 1;
    // The first letter is already taken, so "b4" is the note B and "bb3" is B flat, 48 + 10 = 58.
    // Only a lower-case b marks a flat.
    if (text[at] == '#')
        ++pitchClass, ++at;
    else if (text[at] == 'b' && at + 1 < text.size())
        --pitchClass, ++at;
    juce::int64 octave = 0;
    if (!parseInteger(text.substr(at), -1, 9, octave))
        return false;
    // Octave -1 starts at 0, so eb-1 is 0 + 3 = 3. A flat may cross into the octave below: cb4 is
    // 60 - 1 = 59. g#9 would be 128 and is refused.
    const auto value = 12 * (int(octave) + 1) + pitchClass;
    if (value < 0 || value > 127)
        return false;
    key = value;
    return true;
}

namespace
{

// Shared by reading from a file and from memory; the two differ only in the parser method that
// parse calls.
template <typename Parse>
Instrument readWith(const juce::File& folder, const juce::String& name, const InstrumentLimits& limits,
                    Parse&& parse)
{
    Instrument instrument;
    InstrumentBuilder builder(folder, instrument, limits);
    Parser parser(folder, builder, limits.parser);
    const auto error = parse(parser);
    // Closes the last region, which no header follows. It runs after a parse error too, so a fault
    // in the region still open takes the place of the parser's message.
    builder.finish();
    // The parser's own message (an unreadable include, say) comes first in reading order only when
    // the builder has not already stopped at an earlier region.
    if (instrument.error.isEmpty() && error.isNotEmpty())
        instrument.error = error;
    if (instrument.error.isEmpty() && instrument.regions.empty())
        instrument.error = name + ": no region with a sample";
    if (instrument.error.isNotEmpty())
        instrument.regions.clear(); // a bad instrument yields nothing
    return instrument;
}

} // namespace

Instrument readInstrument(const juce::File& sfzFile, const InstrumentLimits& limits)
{
    // This folder is the root for includes and samples alike, whichever file names them.
    const auto folder = sfzFile.getParentDirectory();
    return readWith(folder, nameInside(sfzFile, folder), limits,
                    [&](Parser& parser) { return parser.parseFile(sfzFile); });
}

Instrument readInstrumentText(const std::string& text, const juce::File& folder, const juce::String& name,
                              const InstrumentLimits& limits)
{
    return readWith(folder, name, limits, [&](Parser& parser) { return parser.parseText(text, name); });
}

} // namespace rasmet::sfz
