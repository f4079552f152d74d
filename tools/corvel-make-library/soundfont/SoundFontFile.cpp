/*
 * Reads the structure of a SoundFont into memory and tells which samples a key and velocity would
 * sound. A file and a block of bytes are both wrapped in a read-at-position function and take the
 * same path: the RIFF chunks are walked, the INFO and preset lists are loaded, and the tables are
 * parsed from them. Audio is not loaded; just its size is kept for checking sample positions.
 * Parsing checks the indices from one table into the next, and the zone lookup relies on that.
 * Reading returns an empty string on success, otherwise a message.
 */
#include "SoundFontFile.h"

#include <algorithm>
#include <functional>

#if !JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace rasmet::soundfont
{
namespace
{

// The SoundFont 2.04 generator numbers the zone lookup reads.
constexpr int instrumentGenerator = 41;
constexpr int keyRangeGenerator = 43;
constexpr int velocityRangeGenerator = 44;
constexpr int sampleGenerator = 53;
constexpr int rootKeyGenerator = 58;
// A bit of the sample type; it decides below whether positions are measured in bytes or in 16-bit
// words.
constexpr int compressedSampleFlag = 0x10;

// Builds the number byte by byte, so neither the host's byte order nor alignment matters. The
// unsigned view keeps bytes of 0x80 and above from being sign-extended. Bytes 10 27 00 00 (hex)
// give 10000.
std::uint32_t le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) | (std::uint32_t(u[1]) << 8) | (std::uint32_t(u[2]) << 16) |
           (std::uint32_t(u[3]) << 24);
}

// The result is an int from 0 to 65535, never negative, so callers only need to check the upper
// bound.
int le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return int(u[0]) | (int(u[1]) << 8);
}

// Compares exactly four bytes; `p` needs no terminator, but four bytes must be readable there.
bool tagIs(const char* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

juce::String nameOf(const char* p)
{
    // 20 bytes, zero-padded, nominally ASCII: anything else is shown as '?'.
    juce::String name;
    // The count stops a name that fills all 20 bytes and has no terminating zero.
    for (int i = 0; i < 20 && p[i] != 0; ++i)
    {
        const auto c = static_cast<unsigned char>(p[i]);
        name += c >= 32 && c < 127 ? juce::juce_wchar(c) : juce::juce_wchar('?');
    }
    return name.trim();
}

// Tested before opening, because opening a pipe could block. stat follows links, so a link to a
// regular file is accepted.
bool isRegularFile(const juce::File& file)
{
#if JUCE_WINDOWS
    return file.existsAsFile();
#else
    struct stat info
    {
    };
    return ::stat(file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode);
#endif
}

// Both ends belong to the range; a range whose low end is above its high end matches nothing.
bool within(int low, int high, int value)
{
    return value >= low && value <= high;
}

struct Lists
{
    juce::MemoryBlock info, presetData;
    // -1 means that no smpl chunk was seen, which differs from one of size 0.
    juce::int64 sampleBytes = -1;
};

// Walks the RIFF chunks, reading only the INFO and pdta lists; empty on success.
juce::String walkChunks(const SoundFontFile::ReadAt& readAt, juce::int64 total, const Limits& limits,
                        Lists& lists)
{
    juce::MemoryBlock header;
    if (!readAt(0, 12, header) || !tagIs(header.begin(), "RIFF") || !tagIs(header.begin() + 8, "sfbk"))
        return "not a SoundFont (no RIFF sfbk header)";
    // Bytes after the RIFF chunk are ignored. When the header claims more than the file holds, the
    // real length is the limit, and the chunk that is cut off is reported below.
    const auto end = std::min(total, juce::int64(le32(header.begin() + 4)) + 8);
    for (juce::int64 at = 12; at + 12 <= end;)
    {
        // Takes 12 bytes at once: tag, size and, for a LIST, the list type. The type lies inside
        // the chunk's own size, hence the test for at least 4 below.
        juce::MemoryBlock chunk;
        if (!readAt(at, 12, chunk))
            return "a chunk header cannot be read";
        // Kept in 64 bits, so adding a size near 4 GB to the position cannot overflow.
        const auto size = juce::int64(le32(chunk.begin() + 4));
        if (at + 8 + size > end)
            return "a chunk runs past the end of the file";
        const auto* list = chunk.begin() + 8;
        if (tagIs(chunk.begin(), "LIST") && size >= 4)
        {
            const auto body = size_t(size - 4);
            if (tagIs(list, "INFO"))
            {
                // The size is tested before the read, so a false size in the file cannot cause a
                // huge allocation.
                if (body > 1024 * 1024 || !readAt(at + 12, body, lists.info))
                    return "the INFO list is larger than 1 MB or cannot be read";
            }
            else if (tagIs(list, "pdta"))
            {
                if (juce::int64(body) > limits.maxPresetDataBytes)
                    return "the preset data is larger than " + juce::String(limits.maxPresetDataBytes >> 20) +
                           " MB";
                if (!readAt(at + 12, body, lists.presetData))
                    return "the preset data cannot be read";
            }
            else if (tagIs(list, "sdta"))
                for (juce::int64 s = at + 12; s + 8 <= at + 8 + size;)
                {
                    juce::MemoryBlock sub;
                    // Only the 8-byte headers inside the sample list are read; the audio is
                    // stepped over.
                    if (!readAt(s, 8, sub))
                        return "the sample data cannot be read";
                    const auto subSize = juce::int64(le32(sub.begin() + 4));
                    if (s + 8 + subSize > at + 8 + size)
                        return "a sample chunk runs past its list";
                    if (tagIs(sub.begin(), "smpl"))
                        lists.sampleBytes = subSize;
                    s += 8 + subSize + (subSize & 1);
                }
        }
        // RIFF pads odd chunks to an even length without counting the pad byte: a chunk of size 5
        // at position 12 is followed by one at 12 + 8 + 5 + 1 = 26.
        at += 8 + size + (size & 1);
    }
    if (lists.info.isEmpty())
        return "no INFO list";
    if (lists.presetData.isEmpty())
        return "no preset data (pdta list)";
    if (lists.sampleBytes < 0)
        return "no sample data (smpl chunk)";
    return {};
}

// One sub-chunk of the preset data: its records, each `recordSize` bytes, at most `limit` of them
// besides the terminal record every table ends with.
struct Table
{
    // Points into the preset data block and is valid only as long as that block lives; what is
    // kept later is copied out.
    const char* data = nullptr;
    int count = 0; // records, the terminal one included
};

// Reads the table at `at` and moves `at` past it, so the calls must follow the order of the tables
// in the file. On an error `at` and `table` stay as they were.
juce::String readTable(const juce::MemoryBlock& pdta, size_t& at, const char* tag, size_t recordSize,
                       int limit, Table& table)
{
    if (at + 8 > pdta.getSize() || !tagIs(pdta.begin() + at, tag))
        return juce::String("the preset data lacks its ") + tag + " table where it belongs";
    const auto size = size_t(le32(pdta.begin() + at + 4));
    if (at + 8 + size > pdta.getSize())
        return juce::String("the ") + tag + " table runs past the preset data";
    // At least one record is required, the terminal one, so `count - 1` below cannot wrap around.
    if (size % recordSize != 0 || size < recordSize)
        return juce::String("the ") + tag + " table's size is not a whole number of records";
    const auto count = size / recordSize;
    // The limit applies to real records: a phdr table of 114 bytes has 114 / 38 = 3 records, which
    // count as 2 presets.
    if (count - 1 > size_t(limit))
        return juce::String("the ") + tag + " table holds " + juce::String(juce::int64(count - 1)) +
               " records, more than the " + juce::String(limit) + " allowed";
    table.data = pdta.begin() + at + 8;
    table.count = int(count);
    at += 8 + size + (size & 1);
    return {};
}

} // namespace

// Pads bank and program to three digits, as in "000:024 Name".
juce::String SoundFontFile::describe(const Preset& preset)
{
    return juce::String(preset.bank).paddedLeft('0', 3) + ":" +
           juce::String(preset.program).paddedLeft('0', 3) + " " + preset.name;
}

// Checks the kind of file and its size before opening it, then hands the open stream on as a
// reader. The stream lives until this method returns, which is as long as the reader is used.
juce::String SoundFontFile::read(const juce::File& file, const Limits& limits)
{
    const auto name = file.getFileName();
    if (!isRegularFile(file))
        return name + ": no such file";
    if (file.getSize() > limits.maxFileBytes)
        return name + ": larger than " + juce::String(limits.maxFileBytes >> 20) + " MB";
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return name + ": cannot be read";
    const auto total = stream.getTotalLength();
    return readVia(
        [&](juce::int64 position, size_t size, juce::MemoryBlock& out)
        {
            // Anything reaching past the end is refused before `out` is resized, so memory is
            // taken only for bytes that the file has.
            if (position < 0 || position + juce::int64(size) > total || !stream.setPosition(position))
                return false;
            out.setSize(size);
            return stream.read(out.getData(), int(size)) == int(size);
        },
        total, name, limits);
}

// The same reading for bytes already in memory, where `name` serves only to start the messages.
juce::String SoundFontFile::readData(const juce::MemoryBlock& bytes, const juce::String& name,
                                     const Limits& limits)
{
    const auto total = juce::int64(bytes.getSize());
    return readVia(
        [&](juce::int64 position, size_t size, juce::MemoryBlock& out)
        {
            if (position < 0 || position + juce::int64(size) > total)
                return false;
            out.replaceAll(bytes.begin() + position, size);
            return true;
        },
        total, name, limits);
}

// The two steps below return bare messages; the name is put in front here, once for both.
juce::String SoundFontFile::readVia(const ReadAt& readAt, juce::int64 total, const juce::String& name,
                                    const Limits& limits)
{
    Lists lists;
    auto error = walkChunks(readAt, total, limits, lists);
    if (error.isEmpty())
        error = readLists(lists.info, lists.presetData, lists.sampleBytes, limits);
    return error.isEmpty() ? juce::String() : name + ": " + error;
}

// Fills the members from the two lists in order of dependence: bags, generators, headers, then
// samples. An error midway leaves them partly replaced, so the contents count only after a
// success.
juce::String SoundFontFile::readLists(const juce::MemoryBlock& info, const juce::MemoryBlock& pdta,
                                      juce::int64 sampleDataBytes, const Limits& limits)
{
    // Reset first, so that a list without a version chunk is refused as version 0 instead of
    // keeping the value of an earlier read.
    versionMajor = 0;
    for (size_t at = 0; at + 8 <= info.getSize();)
    {
        const auto size = size_t(le32(info.begin() + at + 4));
        if (at + 8 + size > info.getSize())
            return "an INFO chunk runs past its list";
        if (tagIs(info.begin() + at, "ifil") && size >= 4)
            versionMajor = le16(info.begin() + at + 8);
        at += 8 + size + (size & 1);
    }
    if (versionMajor != 2 && versionMajor != 3)
        return "version " + juce::String(versionMajor) + " (2 or 3 are read)";

    size_t at = 0;
    Table phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
    const struct
    {
        const char* tag;
        size_t size;
        int limit;
        Table* table;
    } tables[] = {{"phdr", 38, limits.maxPresets, &phdr},     {"pbag", 4, limits.maxBags, &pbag},
                  {"pmod", 10, limits.maxModulators, &pmod},  {"pgen", 4, limits.maxGenerators, &pgen},
                  {"inst", 22, limits.maxInstruments, &inst}, {"ibag", 4, limits.maxBags, &ibag},
                  {"imod", 10, limits.maxModulators, &imod},  {"igen", 4, limits.maxGenerators, &igen},
                  {"shdr", 46, limits.maxSamples, &shdr}};
    // The array's order is the order in which the tables must stand in the data, as each call goes
    // on where the last one stopped.
    for (const auto& t : tables)
        if (auto error = readTable(pdta, at, t.tag, t.size, t.limit, *t.table); error.isNotEmpty())
            return error;

    // Bags index generators and modulators, headers index bags: every index in range and never
    // going back.
    auto readBags = [](const Table& bags, const Table& generators, const Table& modulators,
                       std::vector<Bag>& out, const char* what) -> juce::String
    {
        out.clear();
        for (int i = 0; i < bags.count; ++i)
        {
            const Bag bag{le16(bags.data + 4 * i), le16(bags.data + 4 * i + 2)};
            // Zone b owns the generators from its own index up to that of bag b + 1. As no index
            // goes back, the span cannot be negative; as the last is below the count, a lookup
            // never goes beyond the table.
            if (bag.generator >= generators.count || bag.modulator >= modulators.count ||
                (i > 0 && (bag.generator < out.back().generator || bag.modulator < out.back().modulator)))
                return juce::String("a ") + what + " zone points outside its generators or modulators";
            out.push_back(bag);
        }
        return {};
    };
    if (auto error = readBags(pbag, pgen, pmod, presetBags, "preset"); error.isNotEmpty())
        return error;
    if (auto error = readBags(ibag, igen, imod, instrumentBags, "instrument"); error.isNotEmpty())
        return error;

    auto readGenerators = [](const Table& table, std::vector<Generator>& out)
    {
        out.resize(size_t(table.count));
        for (int i = 0; i < table.count; ++i)
            out[size_t(i)] = {le16(table.data + 4 * i), le16(table.data + 4 * i + 2)};
    };
    readGenerators(pgen, presetGenerators);
    readGenerators(igen, instrumentGenerators);

    presetHeaders.clear();
    presetList.clear();
    // The terminal record is kept among the headers, where its bag index ends the last preset's
    // zones, but left out of the list of presets.
    for (int i = 0; i < phdr.count; ++i)
    {
        const auto* p = phdr.data + 38 * i;
        const int bag = le16(p + 24);
        if (bag >= pbag.count || (i > 0 && bag < presetHeaders.back().bag))
            return "a preset points outside its zones";
        presetHeaders.push_back({bag});
        // Keeps the record number `i`, since the list is sorted later and its order then no longer
        // matches the headers.
        if (i + 1 < phdr.count)
            presetList.push_back({nameOf(p), le16(p + 22), le16(p + 20), i});
    }
    instruments.clear();
    for (int i = 0; i < inst.count; ++i)
    {
        const int bag = le16(inst.data + 22 * i + 20);
        if (bag >= ibag.count || (i > 0 && bag < instruments.back().bag))
            return "an instrument points outside its zones";
        // As with presets, the terminal record stays in so that the last instrument's zones have
        // an end.
        instruments.push_back({bag});
    }
    // The highest valid index is count - 2, because the terminal record is not an instrument; the
    // sample check below follows the same rule.
    for (const auto& g : presetGenerators)
        if (g.type == instrumentGenerator && g.amount >= inst.count - 1)
            return "a preset zone names an instrument that does not exist";
    for (const auto& g : instrumentGenerators)
        if (g.type == sampleGenerator && g.amount >= shdr.count - 1)
            return "an instrument zone names a sample that does not exist";

    samples.clear();
    for (int i = 0; i + 1 < shdr.count; ++i)
    {
        const auto* s = shdr.data + 46 * i;
        const auto start = juce::int64(le32(s + 20)), end = juce::int64(le32(s + 24));
        const int type = le16(s + 44);
        // Positions count 16-bit words, or bytes of the compressed stream in a version 3 file.
        const auto units = (type & compressedSampleFlag) != 0 ? sampleDataBytes : sampleDataBytes / 2;
        const bool rom = (type & 0x8000) != 0;
        // A sample with the 0x8000 bit is not measured against this file's data.
        if (!rom && (start > end || end > units))
            return "sample \"" + nameOf(s) + "\" lies outside the sample data";
        // Every record is added, whatever its type, so that positions in this vector match the
        // sample numbers in the zones.
        samples.push_back({int(static_cast<unsigned char>(s[40]))});
    }
    if (presetList.empty())
        return "no presets";
    // A stable sort keeps presets with the same bank and program in file order, so a search finds
    // the one that comes first in the file.
    std::stable_sort(presetList.begin(), presetList.end(),
                     [](const Preset& a, const Preset& b)
                     { return a.bank != b.bank ? a.bank < b.bank : a.program < b.program; });
    return {};
}

// Goes down two levels: preset zones that match the key and velocity name instruments, and the
// matching zones of those name samples. Layers and stereo halves give several results, and a
// sample reached by two routes is listed twice. An empty result means that nothing sounds there.
std::vector<ZoneSample> SoundFontFile::samplesAt(const Preset& preset, int key, int velocity) const
{
    std::vector<ZoneSample> found;
    // A zone's generators, with the global zone's ranges as defaults.
    struct Zone
    {
        int low = 0, high = 127, velLow = 0, velHigh = 127, target = -1, rootKey = -1;
    };
    auto zonesOf = [](const std::vector<Bag>& bags, int firstBag, int lastBag,
                      const std::vector<Generator>& generators, int targetType)
    {
        std::vector<Zone> zones;
        Zone global;
        // Works on the bags from `firstBag` up to but not including `lastBag`. The extra test
        // keeps bag b + 1, which ends the zone's generators, inside the vector.
        for (int b = firstBag; b < lastBag && b + 1 < int(bags.size()); ++b)
        {
            // Begins with the global zone's values, which the zone's own generators then overwrite
            // one by one.
            Zone zone = global;
            zone.target = -1;
            for (int g = bags[size_t(b)].generator; g < bags[size_t(b) + 1].generator; ++g)
            {
                const auto& gen = generators[size_t(g)];
                // A range packs its low end in the low byte and its high end in the high byte:
                // 0x3C24 is keys 36 to 60.
                if (gen.type == keyRangeGenerator)
                    zone.low = gen.amount & 0xff, zone.high = gen.amount >> 8;
                else if (gen.type == velocityRangeGenerator)
                    zone.velLow = gen.amount & 0xff, zone.velHigh = gen.amount >> 8;
                else if (gen.type == rootKeyGenerator)
                    zone.rootKey = gen.amount < 128 ? gen.amount : -1;
                else if (gen.type == targetType)
                    zone.target = gen.amount;
            }
            // Only the first zone may lack a target, and it then becomes the global one. Later
            // zones without a target are dropped.
            if (zone.target >= 0)
                zones.push_back(zone);
            else if (b == firstBag)
                global = zone;
        }
        return zones;
    };

    const auto p = size_t(preset.index);
    // The header after the preset's own is needed to end its zones. A preset whose index does not
    // fit the loaded headers gives an empty result.
    if (p + 1 >= presetHeaders.size())
        return found;
    for (const auto& pz : zonesOf(presetBags, presetHeaders[p].bag, presetHeaders[p + 1].bag,
                                  presetGenerators, instrumentGenerator))
    {
        if (!within(pz.low, pz.high, key) || !within(pz.velLow, pz.velHigh, velocity))
            continue;
        const auto i = size_t(pz.target);
        if (i + 1 >= instruments.size())
            continue;
        for (const auto& iz : zonesOf(instrumentBags, instruments[i].bag, instruments[i + 1].bag,
                                      instrumentGenerators, sampleGenerator))
            if (within(iz.low, iz.high, key) && within(iz.velLow, iz.velHigh, velocity) &&
                iz.target < int(samples.size()))
            {
                const int original = samples[size_t(iz.target)].originalPitch;
                // The zone's root key comes first, then the pitch stored with the sample. If that
                // is 128 or more it is not a key, and 60 is used.
                found.push_back({iz.target, iz.rootKey >= 0 ? iz.rootKey : (original < 128 ? original : 60)});
            }
    }
    return found;
}

// The pointer leads into the preset list and is no longer valid once another file is read into
// this object. Null when there is no such preset.
const Preset* SoundFontFile::find(int bank, int program) const
{
    for (const auto& p : presetList)
        if (p.bank == bank && p.program == program)
            return &p;
    return nullptr;
}

// Programs 24 to 31 of bank 0 are the guitars of General MIDI. Names are searched only when none
// of these exists, and in both passes the lowest bank and program wins, as the list is sorted.
const Preset* SoundFontFile::firstGuitar() const
{
    for (const auto& p : presetList)
        if (p.bank == 0 && p.program >= 24 && p.program <= 31)
            return &p;
    for (const auto& p : presetList)
        if (p.name.containsIgnoreCase("guitar") || p.name.containsIgnoreCase("gtr"))
            return &p;
    return nullptr;
}

} // namespace rasmet::soundfont
