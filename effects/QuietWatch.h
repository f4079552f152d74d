#pragma once

#include <algorithm>
#include <cstdint>

namespace rasmet
{

// Counts how long an effect engine's input has been digital silence, so that now and then it can
// check whether everything it holds has decayed to exact zero; from then on processing more silence
// changes nothing, and the engine's silent shortcut may take over until the next sound.
//
// The settle time covers state the engine cannot inspect (the framework's oversampler, compressor
// and limiter): under flush-to-zero their envelopes and filter states reach exact zero within it.
class QuietWatch
{
public:
    void prepare(double sampleRate, double settleSeconds) noexcept
    {
        settle = static_cast<std::int64_t>(settleSeconds * sampleRate);
        interval = static_cast<std::int64_t>(checkSeconds * sampleRate) + 1;
        reset();
    }

    // A new settle time for the engine's current settings; the count so far stays.
    void setSettle(double sampleRate, double settleSeconds) noexcept
    {
        settle = static_cast<std::int64_t>(settleSeconds * sampleRate);
        interval = static_cast<std::int64_t>(checkSeconds * sampleRate) + 1;
        nextCheck = std::max(settle, quiet);
    }

    void reset() noexcept
    {
        quiet = 0;
        nextCheck = settle;
    }

    // Called for every chunk processed in full; true when the caller should look at its state.
    bool checkDue(bool silentInput, int samples) noexcept
    {
        if (!silentInput)
        {
            reset();
            return false;
        }
        quiet += samples;
        if (quiet < nextCheck)
            return false;
        nextCheck = quiet + interval;
        return true;
    }

private:
    static constexpr double checkSeconds = 0.25;

    std::int64_t settle = 0;
    std::int64_t interval = 1;
    std::int64_t quiet = 0;
    std::int64_t nextCheck = 0;
};

} // namespace rasmet
