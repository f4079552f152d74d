/*
 * Assembles a SoundFont image in memory, from the innermost tables outwards. One pass over the
 * zones fills the sample data, sample headers and instrument tables together; the preset tables
 * follow, and then everything is wrapped in chunks, lists and the outer RIFF. Tables refer to each
 * other by index, and a record's range ends where the next record's begins, so each table closes
 * with a terminal record. Adding a generator or a bag means keeping those running indices in step.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rasmet::test
{

// Writes a minimal SoundFont 2 file from samples a test generated: one preset (bank, program, name)
// with one instrument whose zones each play one 16-bit mono sample over a key and velocity range,
// unlooped, with the default envelopes. Tests can also break any table to see a reader refuse it.
struct TinyZone
{
    std::vector<float> samples;
    int rootKey = 60;
    int lowKey = 0, highKey = 127;
    int lowVelocity = 0, highVelocity = 127;
};

class TinySoundFont
{
public:
    int bank = 0, program = 24;
    std::string presetName = "Test Guitar";
    int sampleRate = 44100;
    std::vector<TinyZone> zones;
    // Extra preset headers beyond the real one (each with no zones), for tests of large tables.
    int extraPresets = 0;

    juce::MemoryBlock build() const
    {
        Bytes smpl;
        Bytes shdr, ibag, igen;
        // Running position in sample points, not bytes, counted from the start of the sample data.
        std::uint32_t at = 0;
        int generators = 0;
        for (size_t z = 0; z < zones.size(); ++z)
        {
            const auto& zone = zones[z];
            // Clipped symmetrically and truncated towards zero: 0.5 becomes 16383, and -1 becomes
            // -32767.
            for (const auto x : zone.samples)
                put16(smpl, std::uint16_t(std::int16_t(juce::jlimit(-32767.0f, 32767.0f, x * 32767.0f))));
            for (int i = 0; i < 46; ++i) // the guard of zero samples every sample is followed by
                put16(smpl, 0);
            const auto length = std::uint32_t(zone.samples.size());
            name20(shdr, "s" + std::to_string(z));
            // Start, end (one past the last sample), loop start and loop end, all absolute. With
            // two zones of 100 samples, the second starts at 146 because of the guard.
            put32(shdr, at);
            put32(shdr, at + length);
            put32(shdr, at);
            put32(shdr, at + length - 1);
            put32(shdr, std::uint32_t(sampleRate));
            shdr.push_back(std::uint8_t(zone.rootKey));
            shdr.push_back(0); // pitch correction
            put16(shdr, 0);    // link
            put16(shdr, 1);    // mono
            at += length + 46;

            // Index of this zone's first generator; with four per zone, the third zone starts at
            // 8.
            put16(ibag, std::uint16_t(generators));
            put16(ibag, 0);
            // Low bound in the low byte, high bound in the high byte. The format wants the key
            // range first, the velocity range next and the sample index last.
            gen(igen, 43, std::uint16_t(zone.lowKey | (zone.highKey << 8)));
            gen(igen, 44, std::uint16_t(zone.lowVelocity | (zone.highVelocity << 8)));
            gen(igen, 58, std::uint16_t(zone.rootKey));
            gen(igen, 53, std::uint16_t(z));
            generators += 4;
        }
        name20(shdr, "EOS");
        // Pads the 20-byte name to the full 46-byte record.
        shdr.resize(shdr.size() + 26, 0);
        put16(ibag, std::uint16_t(generators));
        put16(ibag, 0);
        gen(igen, 0, 0);

        Bytes inst;
        name20(inst, "Test Instrument");
        put16(inst, 0);
        name20(inst, "EOI");
        // One past the last zone's bag, which ends the real instrument's range.
        put16(inst, std::uint16_t(zones.size()));

        Bytes phdr, pbag, pgen;
        auto presetHeader = [&](const std::string& name, int presetBank, int presetProgram, int bag)
        {
            name20(phdr, name);
            put16(phdr, std::uint16_t(presetProgram));
            put16(phdr, std::uint16_t(presetBank));
            put16(phdr, std::uint16_t(bag));
            put32(phdr, 0);
            put32(phdr, 0);
            put32(phdr, 0);
        };
        presetHeader(presetName, bank, program, 0);
        // These start at bag 1, where the terminal header also starts, so their ranges are empty.
        // Entry 130 lands in bank 2, program 2.
        for (int i = 0; i < extraPresets; ++i)
            presetHeader("Extra", 1 + i / 128, i % 128, 1);
        presetHeader("EOP", 0, 0, 1);
        put16(pbag, 0);
        put16(pbag, 0);
        put16(pbag, 1);
        put16(pbag, 0);
        // Points the only preset zone at instrument 0.
        gen(pgen, 41, 0);
        gen(pgen, 0, 0);
        // A lone terminal record, used for both modulator tables.
        Bytes mod(10, 0);

        Bytes info, sdta, pdta;
        Bytes version;
        put16(version, 2);
        put16(version, 1);
        chunk(info, "ifil", version);
        chunk(info, "isng", text("EMU8000"));
        chunk(info, "INAM", text("Tiny"));
        chunk(sdta, "smpl", smpl);
        // The format fixes the order of these nine tables.
        chunk(pdta, "phdr", phdr);
        chunk(pdta, "pbag", pbag);
        chunk(pdta, "pmod", mod);
        chunk(pdta, "pgen", pgen);
        chunk(pdta, "inst", inst);
        chunk(pdta, "ibag", ibag);
        chunk(pdta, "imod", mod);
        chunk(pdta, "igen", igen);
        chunk(pdta, "shdr", shdr);

        Bytes body{'s', 'f', 'b', 'k'};
        list(body, "INFO", info);
        list(body, "sdta", sdta);
        list(body, "pdta", pdta);
        Bytes file;
        chunk(file, "RIFF", body);
        return juce::MemoryBlock(file.data(), file.size());
    }

    using Bytes = std::vector<std::uint8_t>;

    static void put16(Bytes& b, std::uint16_t x)
    {
        // Low byte first, whatever the host's byte order.
        b.push_back(std::uint8_t(x));
        b.push_back(std::uint8_t(x >> 8));
    }
    static void put32(Bytes& b, std::uint32_t x)
    {
        put16(b, std::uint16_t(x));
        put16(b, std::uint16_t(x >> 16));
    }
    static void name20(Bytes& b, const std::string& name)
    {
        // At most 19 characters are kept, so the field always ends in a zero.
        for (size_t i = 0; i < 20; ++i)
            b.push_back(i < name.size() && i < 19 ? std::uint8_t(name[i]) : 0);
    }
    static void gen(Bytes& b, int type, std::uint16_t amount)
    {
        put16(b, std::uint16_t(type));
        put16(b, amount);
    }
    static Bytes text(const std::string& s)
    {
        Bytes b(s.begin(), s.end());
        // The terminator and the padding both count in the chunk's size: "Tiny" takes 6 bytes.
        b.push_back(0);
        if (b.size() & 1)
            b.push_back(0);
        return b;
    }
    static void chunk(Bytes& b, const char* tag, const Bytes& body)
    {
        b.insert(b.end(), tag, tag + 4);
        // The size leaves out the pad byte: a 5-byte body is recorded as 5 but occupies 6 after
        // the header.
        put32(b, std::uint32_t(body.size()));
        b.insert(b.end(), body.begin(), body.end());
        if (body.size() & 1)
            b.push_back(0);
    }
    static void list(Bytes& b, const char* tag, const Bytes& body)
    {
        // The list's type tag belongs to its body, so the size includes those four bytes.
        Bytes inner(tag, tag + 4);
        inner.insert(inner.end(), body.begin(), body.end());
        chunk(b, "LIST", inner);
    }
};

} // namespace rasmet::test
