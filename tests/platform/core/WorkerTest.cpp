// The background worker: results come back in the order work was handed over, and a worker
// dropped with work still queued finishes the piece running and drops the rest.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/Worker.h"

namespace lantern {
namespace {

TEST(Worker, RunsWorkInOrderAndHandsBackEachResult) {
    Worker worker;
    std::vector<int> order;  // written by the worker only, read once every job is done
    std::vector<Job<int>> jobs;
    for (int i = 0; i < 20; ++i)
        jobs.push_back(worker.Run<int>([i, &order] {
            order.push_back(i);
            return i * i;
        }));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(jobs[i].Take(), i * i);
    EXPECT_TRUE(jobs.back().Ready());
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[i] = i;
    EXPECT_EQ(order, expected);
}

TEST(Worker, ADroppedWorkerFinishesTheRunningPieceAndDropsTheRest) {
    std::atomic<bool> started{false}, release{false};
    std::atomic<int> ran{0};
    Job<int> first, second;
    std::thread releaser;
    {
        Worker worker;
        first = worker.Run<int>([&] {
            started = true;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++ran;
            return 1;
        });
        second = worker.Run<int>([&] {
            ++ran;
            return 2;
        });
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(first.Ready());
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release = true;
        });
    }
    releaser.join();
    EXPECT_TRUE(first.Ready()) << "the running piece ended before the worker did";
    EXPECT_EQ(first.Take(), 1);
    EXPECT_FALSE(second.Ready());
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace lantern
