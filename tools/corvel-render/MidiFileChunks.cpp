/*
 * Rebuilds a MIDI file in two steps: it walks the chunks and notes where the tracks lie, then
 * writes a fresh header and the tracks behind it. A Track only points into the input, so the input
 * must stay alive until the output is written. Both the header length and each chunk length are
 * checked against the bytes left before they are used, so position never passes size.
 */
#include "corvel-render/MidiFileChunks.h"

#include <cstring>
#include <vector>

namespace rasmet::render
{
namespace
{
constexpr size_t chunkHeaderBytes = 8;
constexpr size_t headerDataBytes = 6;
// A variable-length quantity in a MIDI file has at most four bytes, which bounds the search for
// its end.
constexpr size_t longestDeltaBytes = 4;
constexpr int smfSingleTrack = 0;
constexpr int smfMultiTrack = 1;

juce::uint32 bigEndian32(const juce::uint8* p) noexcept
{
    // The bytes are widened to unsigned first; as a signed int, a first byte of 0x80 or more
    // shifted by 24 would reach the sign bit.
    return (juce::uint32(p[0]) << 24) | (juce::uint32(p[1]) << 16) | (juce::uint32(p[2]) << 8) | p[3];
}

int bigEndian16(const juce::uint8* p) noexcept
{
    return (int(p[0]) << 8) | int(p[1]);
}

// Chunk types are four printable ASCII characters; padding never is.
bool isChunkType(const juce::uint8* p) noexcept
{
    for (int i = 0; i < 4; ++i)
        if (p[i] < 0x20 || p[i] > 0x7e)
            return false;
    return true;
}

void writeBigEndian(juce::MemoryOutputStream& out, juce::uint32 value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.writeByte(static_cast<char>((value >> shift) & 0xff));
}

// The track's first delta time, then everything from its first status byte on.
void writeTrack(juce::MemoryOutputStream& out, const juce::uint8* track, size_t length)
{
    size_t delta = 0;
    while (delta < length && delta < longestDeltaBytes && (track[delta] & 0x80) != 0)
        ++delta;
    // The byte that ends the delta belongs to it: 81 48 90 has one continuation byte, so the delta
    // takes two. The minimum keeps an empty track at 0.
    delta = juce::jmin(delta + 1, length);
    size_t status = delta;
    while (status < length && track[status] < 0x80)
        ++status;
    if (status == length)
        status = delta; // no status byte at all: leave the track as it is
    // For 00 3C 40 90 3C 40 the delta is 1 and the status is at 3, so 1 + (6 - 3) = 4 bytes are
    // kept and the first 3C 40 is dropped.
    const auto kept = delta + (length - status);
    out.write("MTrk", 4);
    writeBigEndian(out, static_cast<juce::uint32>(kept), 4);
    out.write(track, delta);
    out.write(track + status, length - status);
}

struct Track
{
    const juce::uint8* data;
    size_t length;
};
} // namespace

std::optional<juce::MemoryBlock> tidyMidiFileChunks(const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*>(data);
    if (size < chunkHeaderBytes || std::memcmp(bytes, "MThd", 4) != 0)
        return juce::MemoryBlock(data, size);
    const size_t headerLength = bigEndian32(bytes + 4);
    if (headerLength < headerDataBytes || headerLength > size - chunkHeaderBytes)
        return std::nullopt;
    int format = bigEndian16(bytes + 8);
    const int declaredTracks = bigEndian16(bytes + 10);
    const int division = bigEndian16(bytes + 12);

    // Chunks of other types may come between the tracks; readers skip them, and they do not count
    // as tracks.
    std::vector<Track> tracks;
    size_t position = chunkHeaderBytes + headerLength;
    while (static_cast<int>(tracks.size()) < declaredTracks && size - position >= chunkHeaderBytes)
    {
        const auto* header = bytes + position;
        if (!isChunkType(header))
            break;
        const size_t length = bigEndian32(header + 4);
        // Compared by subtraction, which the loop condition keeps from going below zero; a sum
        // with a huge length could wrap around.
        if (length > size - position - chunkHeaderBytes)
            return std::nullopt;
        if (std::memcmp(header, "MTrk", 4) == 0)
            tracks.push_back({header + chunkHeaderBytes, length});
        position += chunkHeaderBytes + length;
    }
    if (tracks.empty())
        return std::nullopt;
    // Format 0 allows exactly one track, so a file that claims it but holds three is written as
    // format 1. Other format numbers pass through unchanged.
    if (format == smfSingleTrack && tracks.size() != 1)
        format = smfMultiTrack;

    juce::MemoryOutputStream out;
    out.write("MThd", 4);
    // The length written is 6 even if the input's header was longer; its extra bytes are not
    // carried over.
    writeBigEndian(out, headerDataBytes, 4);
    writeBigEndian(out, static_cast<juce::uint32>(format), 2);
    writeBigEndian(out, static_cast<juce::uint32>(tracks.size()), 2);
    writeBigEndian(out, static_cast<juce::uint32>(division), 2);
    for (const auto& track : tracks)
        writeTrack(out, track.data, track.length);
    return out.getMemoryBlock();
}

} // namespace rasmet::render
