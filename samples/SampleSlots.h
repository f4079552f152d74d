#pragma once

namespace rasmet
{

// The library's slots, one per guitar model; a slot's number is where its set is published.
enum SampleSlot : int
{
    archtopSlot = 0,
    humbuckerSlot = 1,
    sStyleSlot = 2,
    tStyleBridgeSlot = 3,
    tStyleNeckSlot = 4,
    tStyleBridgeMuteSlot = 5,
    tStyleNeckMuteSlot = 6,
    sgLeadSlot = 7,
    sampleSlotCount = 8
};

// The T-style slots by pickup (0 bridge, 1 neck) and articulation (0 sustain, 1 recorded mute).
constexpr int tStyleSlot(int pickup, int articulation) noexcept
{
    return tStyleBridgeSlot + pickup + 2 * articulation;
}
static_assert(tStyleSlot(1, 0) == tStyleNeckSlot && tStyleSlot(0, 1) == tStyleBridgeMuteSlot &&
              tStyleSlot(1, 1) == tStyleNeckMuteSlot);

} // namespace rasmet
