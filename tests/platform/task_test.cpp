#include "platform/task.h"

#include "support/heldpool.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace pinloft {
namespace {

constexpr int kLongEnoughMs = 30000; // only a broken helper waits this long

// Waiting never depends on a free pool thread: work no thread has begun is done by the waiter.
TEST(Task, WorkNoPoolThreadBeganIsDoneByTheThreadThatWaits)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    const test::HeldPool held(pool);
    Task<QThread *> task = Task<QThread *>::start([] { return QThread::currentThread(); }, TaskPriority::Normal, &pool);
    EXPECT_EQ(task.get(), QThread::currentThread());
    EXPECT_TRUE(task.isDone());
}

TEST(Task, WhatTheWorkThrowsIsThrownToTheWaiter)
{
    Task<int> task = Task<int>::start([]() -> int { throw std::runtime_error("no room"); });
    EXPECT_THROW(task.wait(), std::runtime_error);
}

// The owner going asks the work to stop and returns while the work still runs.
TEST(Task, LettingGoAsksTheWorkToStopWithoutWaitingForIt)
{
    QSemaphore begun, go, ended;
    std::atomic<bool> stopSeen{false};
    {
        Task<> task = Task<>::start([&](const TaskStop &stop) {
            begun.release();
            for (int i = 0; i < kLongEnoughMs && !stop; ++i)
                QThread::msleep(1);
            stopSeen = stop.load();
            go.tryAcquire(1, kLongEnoughMs);
            ended.release();
        });
        ASSERT_TRUE(begun.tryAcquire(1, kLongEnoughMs));
    }
    EXPECT_EQ(ended.available(), 0);
    go.release();
    ASSERT_TRUE(ended.tryAcquire(1, kLongEnoughMs));
    EXPECT_TRUE(stopSeen);
}

// Work let go before any thread began it is never begun, and what it holds goes on a pool
// thread, not on the thread that let it go (a long text handed over to be freed).
TEST(Task, WorkLetGoBeforeItBeganIsNotDoneAndWhatItHoldsGoesOnAPoolThread)
{
    struct Held {
        std::atomic<QThread *> *goneOn;
        ~Held() { *goneOn = QThread::currentThread(); }
    };
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    std::atomic<QThread *> goneOn{nullptr};
    std::atomic<bool> done{false};
    {
        const test::HeldPool held(pool);
        Task<>::start([held = std::make_shared<Held>(&goneOn), &done] { done = true; }, TaskPriority::Normal, &pool);
        EXPECT_EQ(goneOn.load(), nullptr);
    }
    pool.waitForDone();
    EXPECT_FALSE(done);
    EXPECT_NE(goneOn.load(), nullptr);
    EXPECT_NE(goneOn.load(), QThread::currentThread());
}

// The function given for the end runs once on the context's thread, unless the result is no
// longer wanted or the context went first.
TEST(Task, TheEndIsToldOnTheContextsThreadOnlyWhileWanted)
{
    enum class Before { Nothing, Cancel, Take, LetGo, DeleteContext };
    struct Case {
        const char *name;
        Before before;
        int calls;
    };
    const Case cases[] = {
        {"left alone", Before::Nothing, 1},
        {"cancelled", Before::Cancel, 0},
        {"its result taken", Before::Take, 0},
        {"let go", Before::LetGo, 0},
        {"its context deleted", Before::DeleteContext, 0},
    };
    for (const Case &c : cases) {
        QThreadPool pool;
        QSemaphore go;
        auto context = std::make_unique<QObject>();
        int calls = 0;
        QThread *calledOn = nullptr;
        auto task = std::make_unique<Task<int>>(Task<int>::start(
            [&] {
                go.tryAcquire(1, kLongEnoughMs);
                return 7;
            },
            TaskPriority::Normal, &pool));
        task->whenDone(context.get(), [&] {
            ++calls;
            calledOn = QThread::currentThread();
        });
        switch (c.before) {
        case Before::Nothing:
            break;
        case Before::Cancel:
            task->cancel();
            break;
        case Before::Take:
            go.release();
            EXPECT_EQ(task->take(), 7) << c.name;
            break;
        case Before::LetGo:
            task.reset();
            break;
        case Before::DeleteContext:
            context.reset();
            break;
        }
        go.release();
        pool.waitForDone();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(calls, c.calls) << c.name;
        if (calls)
            EXPECT_EQ(calledOn, QThread::currentThread()) << c.name;
    }
}

// Asked for after the work ended, the end is still told, later on the context's thread.
TEST(Task, TheEndOfWorkAlreadyDoneIsToldLater)
{
    QObject context;
    Task<int> task = Task<int>::start([] { return 1; });
    task.wait();
    int calls = 0;
    task.whenDone(&context, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 1);
}

// Every item is done once, whether the pool's threads are free or all held by other work.
TEST(ForEachOnThreads, EveryItemIsDoneOnceWhateverThreadsAreFree)
{
    struct Case {
        size_t count;
        size_t threads;
        bool poolHeld;
    };
    const Case cases[] = {{0, 4, false}, {1, 4, false}, {500, 4, false}, {500, 1, false}, {500, 4, true}};
    for (const Case &c : cases) {
        QThreadPool pool;
        pool.setMaxThreadCount(3);
        std::optional<test::HeldPool> held;
        if (c.poolHeld)
            held.emplace(pool);
        std::vector<std::atomic<int>> done(c.count);
        forEachOnThreads(c.count, c.threads, [&](size_t i) { ++done[i]; }, &pool);
        for (size_t i = 0; i < c.count; ++i)
            ASSERT_EQ(done[i].load(), 1) << "item " << i << " of " << c.count << " on " << c.threads;
    }
}

// A failing item is thrown to the caller once the other threads are done with theirs.
TEST(ForEachOnThreads, WhatAnItemThrowsIsThrownToTheCaller)
{
    std::atomic<int> running{0};
    EXPECT_THROW(forEachOnThreads(100, 4, [&](size_t i) {
        ++running;
        QThread::usleep(100);
        --running;
        if (i == 50)
            throw std::runtime_error("no room");
    }), std::runtime_error);
    EXPECT_EQ(running.load(), 0);
}

} // namespace
} // namespace pinloft
