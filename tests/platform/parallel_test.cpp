#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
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

} // namespace
} // namespace pinloft
