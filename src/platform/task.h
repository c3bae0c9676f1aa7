#pragma once
// The one way the program runs work off the window's thread: a Task runs a function on Qt's
// global thread pool, or on the pool of long tasks below. Its owner may wait for the result (the function then runs on the
// waiting thread when no pool thread has begun it, so waiting never depends on a free
// thread), ask it to stop (the function reads the flag between its steps), or have a function
// called on the window's thread once it is done. The owner going asks the work to stop and
// never waits for it: what the work holds goes on the thread that ran it.
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace pinloft {

// Set when the task's owner wants its work to stop; the work reads it between its steps.
using TaskStop = std::atomic<bool>;

// Queued work of higher priority is begun first; low is for work nobody waits for yet.
enum class TaskPriority { Low = -1, Normal = 0 };

// The pool for work that runs for seconds (a photograph encoded, the worker of a task under a
// progress window), as many threads as processors, ended when idle. Qt fills large areas and
// converts large pictures on the global pool's threads while the window's thread waits for
// them: were every one of those threads held by long work, each paint would wait for it.
QThreadPool *longTaskPool();

namespace task_detail {

// Calls a function on the thread of a receiver made there, unless the receiver went first
// (its parent, the context, was deleted). Lives as long as the task's state.
class Relay : public QObject
{
public:
    struct Link {
        std::mutex mutex;
        Relay *relay = nullptr;
    };

    Relay(QObject *context, std::shared_ptr<Link> link, std::function<void()> call)
        : QObject(context), m_link(std::move(link)), m_call(std::move(call))
    {
        m_link->relay = this;
    }
    ~Relay() override
    {
        const std::lock_guard lock(m_link->mutex);
        m_link->relay = nullptr;
    }

    // From any thread: m_call once on the receiver's thread, which then lets it go.
    static void post(const std::shared_ptr<Link> &link)
    {
        const std::lock_guard lock(link->mutex);
        if (Relay *relay = link->relay) {
            QMetaObject::invokeMethod(relay, [relay] {
                const std::function<void()> call = std::move(relay->m_call);
                relay->deleteLater();
                call();
            }, Qt::QueuedConnection);
        }
    }

private:
    std::shared_ptr<Link> m_link;
    std::function<void()> m_call;
};

} // namespace task_detail

template <typename R = void>
class Task
{
    using Value = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

public:
    Task() = default;
    Task(Task &&other) noexcept : m_state(std::move(other.m_state)), m_joined(other.m_joined) {}
    Task &operator=(Task &&other) noexcept
    {
        if (this != &other) {
            abandon();
            m_state = std::move(other.m_state);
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
    bool valid() const { return bool(m_state); }
    bool isDone() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->done;
    }

    // Asks the work to stop; done is not called afterwards.
    void cancel()
    {
        m_state->stop = true;
        *m_state->wanted = false;
    }

    // Does the work here when no pool thread has begun it, else nothing.
    void runHereUnlessBegun() const { m_state->run(); }

    // Waits until the work is done, doing it here when no pool thread has begun it; throws
    // what the work threw.
    void wait() const
    {
        m_state->run();
        std::unique_lock lock(m_state->mutex);
        m_state->doneChanged.wait(lock, [&] { return m_state->done; });
        if (m_state->failure)
            std::rethrow_exception(m_state->failure);
    }

    // The result, waiting for it.
    const Value &get() const
    {
        wait();
        return *m_state->result;
    }

    // The result moved out, waiting for it; the task is then empty and done is not called.
    Value take()
    {
        wait();
        *m_state->wanted = false;
        Value result = std::move(*m_state->result);
        m_state.reset();
        return result;
    }

    // Calls done on context's thread once the work is done, unless the task was cancelled,
    // taken or let go, or context deleted, before then. Called on context's thread, at most
    // once per task.
    template <typename Done>
    void whenDone(QObject *context, Done done)
    {
        auto link = std::make_shared<task_detail::Relay::Link>();
        std::weak_ptr<std::atomic<bool>> wanted = m_state->wanted;
        new task_detail::Relay(context, link, [wanted, done = std::move(done)]() mutable {
            if (const std::shared_ptr<std::atomic<bool>> still = wanted.lock(); still && *still)
                done();
        });
        bool doneNow = false;
        {
            const std::lock_guard lock(m_state->mutex);
            doneNow = m_state->done;
            if (!doneNow)
                m_state->relay = link;
        }
        if (doneNow)
            task_detail::Relay::post(link);
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable doneChanged;
        std::atomic<bool> claimed{false};
        TaskStop stop{false};
        // Cleared when done is no longer wanted; the relay holds it weakly, so that the task's
        // result never goes with the relay's call on the context's thread.
        std::shared_ptr<std::atomic<bool>> wanted = std::make_shared<std::atomic<bool>>(true);
        std::function<Value(const TaskStop &)> work;
        bool done = false;
        std::optional<Value> result;
        std::exception_ptr failure;
        std::shared_ptr<task_detail::Relay::Link> relay;

        void run()
        {
            if (claimed.exchange(true))
                return;
            std::optional<Value> made;
            std::exception_ptr failed;
            try {
                made.emplace(work(stop));
            } catch (...) {
                failed = std::current_exception();
            }
            work = nullptr; // what the work holds goes here, on the thread that ran it
            std::shared_ptr<task_detail::Relay::Link> notify;
            {
                const std::lock_guard lock(mutex);
                result = std::move(made);
                failure = failed;
                done = true;
                notify = std::move(relay);
            }
            doneChanged.notify_all();
            if (notify)
                task_detail::Relay::post(notify);
        }
    };

    template <typename Work>
    Task(Work work, TaskPriority priority, QThreadPool *pool, bool joined) : m_joined(joined)
    {
        auto state = std::make_shared<State>();
        // Held by pointer, so that work may hold what cannot be copied.
        state->work = [held = std::make_shared<Work>(std::move(work))](const TaskStop &stop) -> Value {
            Work &work = *held;
            if constexpr (std::is_invocable_v<Work &, const TaskStop &>) {
                if constexpr (std::is_void_v<R>) {
                    work(stop);
                    return {};
                } else {
                    return work(stop);
                }
            } else {
                if constexpr (std::is_void_v<R>) {
                    work();
                    return {};
                } else {
                    return work();
                }
            }
        };
        pool->start([state] { state->run(); }, int(priority));
        m_state = std::move(state);
    }

    void abandon()
    {
        if (m_state && m_joined) {
            try {
                wait();
            } catch (...) {
                // Its owner did not ask for the result.
            }
        } else if (m_state) {
            cancel();
        }
        m_state.reset();
    }

    std::shared_ptr<State> m_state;
    bool m_joined = false;
};

// Runs work on threads threads at once: on tasks of pool and on this thread, returning once
// every run has returned. Each run takes its share of what is to be done itself (the next item
// from a shared counter), so a run that begins late finds the rest done; a task no pool thread
// has begun by then is run here, and finds nothing.
template <typename Work>
void runOnThreads(size_t threads, const Work &work, QThreadPool *pool = QThreadPool::globalInstance())
{
    std::vector<Task<>> helpers;
    for (size_t i = 1; i < threads; ++i)
        helpers.push_back(Task<>::start([&work] { work(); }, TaskPriority::Normal, pool));
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    // Waited for whatever happened: the runs read work.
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
