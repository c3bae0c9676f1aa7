#pragma once
// Work on a thread pool, owned: a Task holds the QFuture of a function run by Qt Concurrent on
// Qt's global pool or on the pool of long tasks below. Its owner may wait for the result
// (Qt then runs work that no pool thread has begun on the waiting thread, so waiting never
// depends on a free thread), ask the work to stop (the work reads TaskStop between its
// steps), or have a function called on a context's thread once it is done. Letting a Task go
// asks the work to stop and does not wait; what the work holds goes on the thread that ran
// it. Task::beside is for work that reads its starter's values: letting it go waits.
#include "platform/parallel.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <QUnhandledException>
#include <QtConcurrent/qtconcurrenttask.h>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace pinloft {

namespace task_detail {
// Qt's pool hands work to its threads, and a future hands the result back, under Qt's own
// locks, which ThreadSanitizer does not see when Qt is not built with it: every read of what
// the starter made would be reported. Under it, the start and the end of every task are told
// to it as one lock, as the pool's queue is one.
#if defined(__SANITIZE_THREAD__)
inline char handoff;
inline void handedOver() { __tsan_release(&handoff); }
inline void takenOver() { __tsan_acquire(&handoff); }
#else
inline void handedOver() {}
inline void takenOver() {}
#endif
} // namespace task_detail

// Whether the task's owner asked its work to stop; the work reads it between its steps.
class TaskStop
{
public:
    template <typename T>
    explicit TaskStop(const QPromise<T> &promise)
        : m_promise(&promise), m_asked([](const void *p) { return static_cast<const QPromise<T> *>(p)->isCanceled(); })
    {
    }
    bool load() const { return m_asked(m_promise); }
    explicit operator bool() const { return load(); }

private:
    const void *m_promise;
    bool (*m_asked)(const void *);
};

// Queued work of higher priority is begun first; low is for work nobody waits for yet.
enum class TaskPriority { Low = -1, Normal = 0 };

// The pool for work that runs for seconds (a photograph encoded, the worker of a task under a
// progress window), as many threads as processors, ended when idle. Qt fills large areas and
// converts large pictures on the global pool's threads while the window's thread waits for
// them: were every one of those threads held by long work, each paint would wait for it.
QThreadPool *longTaskPool();
// The pool for long work of which only one may run at a time, as each holds much memory while
// the window is used (a photograph's pixels whole, a hundred megabytes for 24 megapixels, while
// it is encoded ahead of a save). Never destroyed either: work whose reason is gone stops itself.
QThreadPool *oneAtATimePool();

template <typename R = void>
class Task
{
    static constexpr bool kVoid = std::is_void_v<R>;

public:
    Task() = default;
    Task(Task &&other) noexcept
        : m_future(std::exchange(other.m_future, std::nullopt)), m_steps(std::move(other.m_steps)),
          m_wanted(std::move(other.m_wanted)), m_joined(other.m_joined)
    {
    }
    Task &operator=(Task &&other) noexcept
    {
        if (this != &other) {
            abandon();
            m_future = std::exchange(other.m_future, std::nullopt);
            m_steps = std::move(other.m_steps);
            m_wanted = std::move(other.m_wanted);
            m_joined = other.m_joined;
        }
        return *this;
    }
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;
    ~Task() { abandon(); }

    // Starts work on pool: work(const TaskStop &) or work().
    template <typename Work>
    static Task start(Work work, TaskPriority priority = TaskPriority::Normal,
                      QThreadPool *pool = QThreadPool::globalInstance())
    {
        return Task(std::move(work), priority, pool, false);
    }

    // Starts work that reads the values of the thread that starts it, beside that thread:
    // letting the task go waits for it, so that nothing it reads goes first.
    template <typename Work>
    static Task beside(Work work, QThreadPool *pool = QThreadPool::globalInstance())
    {
        return Task(std::move(work), TaskPriority::Normal, pool, true);
    }

    // Whether it holds a task; the calls below are for a task it holds.
    bool valid() const { return m_future.has_value(); }
    bool isDone() const { return m_future->isFinished(); }

    // Asks the work to stop; done is not called afterwards, and work no thread has begun is
    // never begun.
    void cancel()
    {
        *m_wanted = false;
        m_future->cancel();
    }

    // Does the work here when no pool thread has begun it, else nothing (a thread beginning it
    // meanwhile is waited for).
    void runHereUnlessBegun() const
    {
        if (m_steps->load(std::memory_order_acquire) == kGiven)
            wait();
    }

    // Waits until the work is done, doing it here when no pool thread has begun it; throws
    // what the work threw.
    void wait() const
    {
        try {
            // A copy shares the task's state: waiting on it waits for (or runs) the same work.
            QFuture<R>(*m_future).waitForFinished();
            task_detail::takenOver();
        } catch (const QUnhandledException &failure) {
            if (failure.exception())
                std::rethrow_exception(failure.exception());
            throw;
        }
    }

    // The result, waiting for it; of a task cancelled before it began, a value made empty.
    template <typename T = R, typename = std::enable_if_t<!std::is_void_v<T>>>
    const T &get() const
    {
        wait();
        if (m_future->resultCount() == 0)
            return none<T>();
        return *m_future->constBegin();
    }

    // The result moved out, waiting for it; the task is then empty and done is not called.
    R take()
    {
        wait();
        *m_wanted = false;
        QFuture<R> future = *std::exchange(m_future, std::nullopt);
        if constexpr (!kVoid) {
            if (future.resultCount() == 0) {
                if constexpr (std::is_default_constructible_v<R>)
                    return R{};
                else
                    throw std::logic_error("a cancelled task has no result");
            }
            return future.takeResult();
        }
    }

    // Calls done on context's thread once the work is done, unless the task was cancelled,
    // taken or let go, or context deleted, before then. Called on context's thread.
    template <typename Done>
    void whenDone(QObject *context, Done done)
    {
        auto *watcher = new QFutureWatcher<R>(context);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                         [watcher, wanted = std::weak_ptr(m_wanted), done = std::move(done)]() mutable {
                             task_detail::takenOver();
                             watcher->deleteLater();
                             if (const std::shared_ptr<std::atomic<bool>> still = wanted.lock(); still && *still)
                                 done();
                         });
        watcher->setFuture(*m_future);
    }

private:
    template <typename Work>
    Task(Work work, TaskPriority priority, QThreadPool *pool, bool joined) : m_joined(joined)
    {
        // Held by pointer, so that work may hold what cannot be copied.
        auto run = [held = std::make_shared<Work>(std::move(work)), steps = m_steps](QPromise<R> &promise) {
            task_detail::takenOver();
            struct Ended {
                ~Ended() { task_detail::handedOver(); }
            } ended; // also when the work throws
            steps->exchange(kBegun, std::memory_order_acq_rel);
            Work &work = *held;
            const TaskStop stop(promise);
            if constexpr (kVoid) {
                if constexpr (std::is_invocable_v<Work &, const TaskStop &>)
                    work(stop);
                else
                    work();
            } else if constexpr (std::is_invocable_v<Work &, const TaskStop &>) {
                promise.addResult(work(stop));
            } else {
                promise.addResult(work());
            }
        };
        task_detail::handedOver();
        m_future = QtConcurrent::task(std::move(run)).onThreadPool(*pool).withPriority(int(priority)).spawn();
    }

    template <typename T = R>
    static const T &none()
    {
        if constexpr (std::is_default_constructible_v<T>) {
            static const T empty{};
            return empty;
        } else {
            throw std::logic_error("a cancelled task has no result");
        }
    }

    void abandon()
    {
        if (m_future && m_joined) {
            try {
                wait();
            } catch (...) {
                // Its owner did not ask for the result.
            }
        } else if (m_future) {
            cancel();
        }
        m_future.reset();
    }

    std::optional<QFuture<R>> m_future;
    // Where the work is: whether it is begun, for runHereUnlessBegun.
    enum Step { kGiven, kBegun };
    std::shared_ptr<std::atomic<int>> m_steps = std::make_shared<std::atomic<int>>(kGiven);
    // Cleared when done is no longer wanted; the watcher holds it weakly.
    std::shared_ptr<std::atomic<bool>> m_wanted = std::make_shared<std::atomic<bool>>(true);
    bool m_joined = false;
};

// Calls each(i) for every item i below count on up to threads threads at once: on tasks of pool
// and on this thread, each taking the next item no thread has taken, so a task that begins late
// finds the rest done and the items never wait for a thread something else holds. Returns
// once every call has returned; throws what the first failing call threw.
template <typename Each>
void forEachOnThreads(size_t count, size_t threads, const Each &each, QThreadPool *pool = QThreadPool::globalInstance())
{
    ItemTurns turns(count);
    const auto work = [&] {
        while (const std::optional<size_t> i = turns.next())
            each(*i);
    };
    std::vector<Task<>> helpers;
    for (size_t t = 1; t < std::min(threads, count); ++t)
        helpers.push_back(Task<>::start(work, TaskPriority::Normal, pool));
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
        turns.close();
    }
    // Waited for whatever happened: the calls read each.
    for (const Task<> &helper : helpers) {
        try {
            helper.wait();
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace pinloft
