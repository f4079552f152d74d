#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace rasmet::import
{

// Runs `work(state, i)` for i in 0..count on `jobs` threads (the caller's among them), each with a
// state of its own made by `makeState` on that thread, and stops handing out work once `work`
// returns false.
template <typename MakeState, typename Work>
void forEachParallelWith(size_t count, int jobs, MakeState&& makeState, Work&& work)
{
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    auto run = [&]
    {
        auto state = makeState();
        for (auto i = next++; i < count && !stop; i = next++)
            if (!work(state, i))
                stop = true;
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < std::max(1, jobs); ++t)
        threads.emplace_back(run);
    run();
    for (auto& t : threads)
        t.join();
}

// The same without a state.
template <typename Work>
void forEachParallel(size_t count, int jobs, Work&& work)
{
    forEachParallelWith(
        count, jobs, [] { return 0; }, [&](int&, size_t i) { return work(i); });
}

} // namespace rasmet::import
