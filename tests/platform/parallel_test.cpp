#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace pinloft {
namespace {

// The first failure in the jobs' order wins, whichever job ends first; every job runs.
TEST(AllInParallel, AnswersTheFirstFailureInTheJobsOrder)
{
    struct Case {
        const char *name;
        std::vector<bool> succeeds;
        QString expected; // empty: success
    };
    const std::vector<Case> cases = {
        {"all succeed", {true, true, true}, {}},
        {"the last fails", {true, true, false}, "job 2"},
        {"the middle and the last fail", {true, false, false}, "job 1"},
        {"the first fails", {false, true, false}, "job 0"},
        {"one job", {false}, "job 0"},
    };
    for (const Case &c : cases) {
        std::vector<int> runs(c.succeeds.size(), 0);
        std::vector<std::function<Result()>> jobs;
        for (size_t k = 0; k < c.succeeds.size(); ++k) {
            jobs.push_back([&runs, &c, k] {
                ++runs[k];
                return c.succeeds[k] ? Result::success() : Result::failure(QStringLiteral("job %1").arg(k));
            });
        }
        const Result result = allInParallel(jobs);
        EXPECT_EQ(result.ok(), c.expected.isEmpty()) << c.name;
        EXPECT_EQ(result.message(), c.expected) << c.name;
        EXPECT_EQ(runs, std::vector<int>(c.succeeds.size(), 1)) << c.name;
    }
}

// The jobs run at the same time, the last on the calling thread (the one that may draw).
TEST(AllInParallel, RunsTheJobsAtOnceTheLastHere)
{
    constexpr int kJobs = 3;
    std::mutex lock;
    std::condition_variable arrived;
    int waiting = 0;
    std::vector<std::thread::id> threads(kJobs);
    std::vector<std::function<Result()>> jobs;
    for (int k = 0; k < kJobs; ++k) {
        jobs.push_back([&, k] {
            threads[size_t(k)] = std::this_thread::get_id();
            std::unique_lock<std::mutex> held(lock);
            ++waiting;
            arrived.notify_all();
            // Run one after the other, no job would ever see all of them here.
            const bool together = arrived.wait_for(held, std::chrono::seconds(30), [&] { return waiting == kJobs; });
            return together ? Result::success() : Result::failure(QStringLiteral("alone"));
        });
    }
    ASSERT_TRUE(allInParallel(jobs));
    EXPECT_EQ(threads[kJobs - 1], std::this_thread::get_id());
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_NE(threads[0], threads[1]);
}


// Threads take the parts in turn: while one is held up on its first part, the others take all
// the rest, and every part runs once, each thread with its own copy of the work.
TEST(InParallelTaken, AThreadHeldUpLeavesTheOtherPartsToTheOthers)
{
    constexpr size_t kParts = 12;
    std::vector<int> parts(kParts);
    std::iota(parts.begin(), parts.end(), 0);
    std::vector<int> runs(kParts, 0);
    std::vector<int> takenBefore(kParts, -1); // what the taker had taken before the part
    std::mutex lock;
    std::condition_variable finished;
    size_t done = 0;
    bool othersDidTheRest = false;
    const bool succeeded = inParallelTaken(parts, 3, [&, taken = 0](int part) mutable {
        std::unique_lock<std::mutex> held(lock);
        ++runs[size_t(part)];
        takenBefore[size_t(part)] = taken++;
        if (part == 0) // held up until the others have done every other part
            othersDidTheRest = finished.wait_for(held, std::chrono::seconds(10), [&] { return done == kParts - 1; });
        else if (++done == kParts - 1)
            finished.notify_all();
        return true;
    });
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(runs, std::vector<int>(kParts, 1));
    EXPECT_TRUE(othersDidTheRest);
    // Each copy counts from 0: the held-up thread's and those of the one or two that took
    // the rest.
    const auto firsts = std::count(takenBefore.begin(), takenBefore.end(), 0);
    EXPECT_GE(firsts, 2);
    EXPECT_LE(firsts, 3);
}

// After a part fails no thread takes another, and the failure is the answer.
TEST(InParallelTaken, NoPartIsTakenAfterAFailure)
{
    std::vector<int> parts(100);
    std::iota(parts.begin(), parts.end(), 0);
    std::vector<int> ran;
    EXPECT_FALSE(inParallelTaken(parts, 1, [&](int part) {
        ran.push_back(part);
        return part != 3;
    }));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(inParallelTaken(parts, 4, [](int) { return true; }));
}

} // namespace
} // namespace pinloft
