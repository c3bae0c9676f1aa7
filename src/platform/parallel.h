#pragma once
// Work split into parts that run at once on threads of their own.
#include "platform/result.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace pinloft {

// The threads to share count items between: each takes at least perThread of them, and there
// are at most maxThreads, and no more than the processors this process may run on.
inline unsigned threadsFor(quint64 count, quint64 perThread, unsigned maxThreads)
{
    if (count < 2 * perThread)
        return 1;
    const auto processors = quint64(std::max(1, QThread::idealThreadCount()));
    return unsigned(std::clamp<quint64>(count / perThread, 1, std::min<quint64>(processors, maxThreads)));
}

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

// The items 0 to count - 1 handed out one at a time to whichever thread asks next, each once.
class ItemTurns
{
public:
    explicit ItemTurns(size_t count) : m_count(count) {}
    // The next item no thread has taken, or nothing when all are taken.
    std::optional<size_t> next()
    {
        const size_t i = m_next++;
        return i < m_count ? std::optional(i) : std::nullopt;
    }
    // No item is handed out any more.
    void close() { m_next = m_count; }

private:
    const size_t m_count;
    std::atomic<size_t> m_next = 0;
};

// Runs work(part) on every part, on up to threads threads at once (the first of them this one),
// each thread taking the next part that none has taken: a thread slowed down by other work on
// its processor takes fewer parts while the others go on. Each thread has a copy of work of its
// own, for state it keeps between parts. True when every part succeeded; after a failure no
// thread takes another part.
template<class Part, class Work>
bool inParallelTaken(std::vector<Part> &parts, unsigned threads, const Work &work)
{
    ItemTurns turns(parts.size());
    std::vector<Work> takers(std::clamp<size_t>(threads, 1, std::max<size_t>(parts.size(), 1)), work);
    return inParallel(takers, [&](Work &taker) {
        while (const std::optional<size_t> i = turns.next()) {
            if (!taker(parts[*i])) {
                turns.close();
                return false;
            }
        }
        return true;
    });
}

// Runs every job at once, the last on this thread, and answers the first failure in the
// jobs' order (as if they had run one after the other), else success.
inline Result allInParallel(const std::vector<std::function<Result()>> &jobs)
{
    struct Part {
        const std::function<Result()> *job;
        Result result;
    };
    std::vector<Part> parts; // the last job first, for inParallel to run it here
    parts.reserve(jobs.size());
    for (auto job = jobs.rbegin(); job != jobs.rend(); ++job)
        parts.push_back({&*job, Result::success()});
    const bool ran = inParallel(parts, [](Part &part) {
        part.result = (*part.job)();
        return true;
    });
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (!part->result)
            return part->result;
    }
    return ran ? Result::success() : Result::failure(QStringLiteral("書き込みが途中で止まりました。"));
}

} // namespace pinloft
