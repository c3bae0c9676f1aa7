#pragma once
// Independent jobs run on the global thread pool while their results are taken back one by
// one in the order the jobs were given, so what is written from the results comes out as if
// the jobs had run one after the other. A job that no pool thread has started yet is done by
// the thread that asks for its result, as are later ones while the result it waits for is not
// ready: waiting never depends on a free pool thread, also when that thread is itself a pool
// thread.
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>

namespace pinloft {

template <typename Result>
class OrderedWork
{
public:
    OrderedWork() = default;
    ~OrderedWork()
    {
        // The jobs refer to their caller's state: none may run after it is gone.
        while (!m_jobs.empty())
            (void)takeNext();
    }
    OrderedWork(const OrderedWork &) = delete;
    OrderedWork &operator=(const OrderedWork &) = delete;

    // How many jobs callers keep given and untaken: a few per thread keeps every thread busy
    // while the results waiting to be taken stay few.
    static size_t ahead()
    {
        static const size_t jobs = size_t(std::max(2, QThread::idealThreadCount() * 2));
        return jobs;
    }

    void add(std::function<Result()> job)
    {
        auto slot = std::make_shared<Slot>();
        slot->job = std::move(job);
        slot->done = slot->promise.get_future();
        m_jobs.push_back(slot);
        QThreadPool::globalInstance()->start([slot] { slot->run(); });
    }

    size_t pending() const { return m_jobs.size(); }

    // The result of the oldest job not taken yet.
    Result takeNext()
    {
        std::shared_ptr<Slot> slot = std::move(m_jobs.front());
        m_jobs.pop_front();
        slot->run();
        // A pool thread has it. On a busy machine that thread may wait long for a processor:
        // rather than wait with it, this thread does the later jobs no thread has started.
        for (size_t i = 0; i < m_jobs.size() && !slot->ready(); ++i)
            m_jobs[i]->run();
        return slot->done.get();
    }

private:
    struct Slot {
        std::atomic<bool> claimed{false};
        std::function<Result()> job;
        std::promise<Result> promise;
        std::future<Result> done;

        bool ready() const { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

        void run()
        {
            if (claimed.exchange(true))
                return;
            try {
                promise.set_value(job());
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
            job = nullptr;
        }
    };
    std::deque<std::shared_ptr<Slot>> m_jobs;
};

} // namespace pinloft
