#pragma once
// Work split into parts that run at once on threads of their own.
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace pinloft {

// Runs work(part) on every part, the first on this thread and the others on threads of their
// own (or here too, when no thread can be had); true when every part succeeded. A part whose
// work throws counts as failed.
template<class Part, class Work>
bool inParallel(std::vector<Part> &parts, Work work)
{
    std::atomic<bool> failed{false};
    auto run = [&](Part &part) noexcept {
        try {
            if (work(part))
                return;
        } catch (...) {
        }
        failed = true;
    };
    std::vector<std::thread> threads;
    threads.reserve(parts.size());
    for (size_t i = 1; i < parts.size(); ++i) {
        try {
            threads.emplace_back(run, std::ref(parts[i]));
        } catch (const std::system_error &) {
            run(parts[i]);
        }
    }
    if (!parts.empty())
        run(parts[0]);
    for (std::thread &thread : threads)
        thread.join();
    return !failed.load();
}

} // namespace pinloft
