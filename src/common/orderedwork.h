#pragma once
// Independent jobs run on the global thread pool while their results are taken back one by
// one in the order the jobs were given, so what is written from the results comes out as if
// the jobs had run one after the other. A job that no pool thread has started yet is done by
// the thread that asks for its result, as are later ones while the result it waits for is not
// ready: waiting never depends on a free pool thread, also when that thread is itself a pool
// thread.
#include "platform/task.h"

#include <QThread>

#include <algorithm>
#include <deque>
#include <functional>

namespace pinloft {

template <typename Result>
class OrderedWork
{
public:
    OrderedWork() = default;
    OrderedWork(const OrderedWork &) = delete;
    OrderedWork &operator=(const OrderedWork &) = delete;

    // How many jobs callers keep given and untaken: a few per thread keeps every thread busy
    // while the results waiting to be taken stay few.
    static size_t ahead()
    {
        static const size_t jobs = size_t(std::max(2, QThread::idealThreadCount() * 2));
        return jobs;
    }

    // The job may refer to its caller's state: a job not taken is waited for when this goes.
    void add(std::function<Result()> job) { m_jobs.push_back(Task<Result>::beside(std::move(job))); }

    size_t pending() const { return m_jobs.size(); }

    // The result of the oldest job not taken yet.
    Result takeNext()
    {
        Task<Result> task = std::move(m_jobs.front());
        m_jobs.pop_front();
        task.runHereUnlessBegun();
        // A pool thread has it. On a busy machine that thread may wait long for a processor:
        // rather than wait with it, this thread does the later jobs no thread has begun.
        for (size_t i = 0; i < m_jobs.size() && !task.isDone(); ++i)
            m_jobs[i].runHereUnlessBegun();
        return task.take();
    }

private:
    std::deque<Task<Result>> m_jobs;
};

} // namespace pinloft
