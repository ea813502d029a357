/*
 * Checks what callers of the worker pool rely on: each index runs exactly once, RunTasks returns
 * only after its tasks are done, and it may be called from inside a task or from several threads.
 * The thread limit is shared by the whole program, so the test that lowers it does so through a
 * guard object.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "shell/worker_pool.h"

namespace {

// Sets the limit back to 0 when the scope ends, also on an early return, so later tests do not
// inherit it.
struct PoolLimit {
  explicit PoolLimit(int threads) { tv::SetPoolThreadLimit(threads); }
  ~PoolLimit() { tv::SetPoolThreadLimit(0); }
};

TEST(WorkerPool, RunsEveryTaskOnceForAnyCount) {
  for (int count : {0, 1, 2, 7, 64, 1000}) {
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    tv::RunTasks(count, [&](int i) { runs[std::size_t(i)].fetch_add(1); });
    for (int i = 0; i < count; ++i) EXPECT_EQ(runs[std::size_t(i)].load(), 1) << count << " tasks, task " << i;
  }
}

TEST(WorkerPool, SizedToTheMachineAndLimitedOnRequest) {
  EXPECT_GE(tv::MachineThreads(), 1);
  EXPECT_EQ(tv::PoolThreads(), tv::MachineThreads());
  PoolLimit one(1);
  EXPECT_EQ(tv::PoolThreads(), 1);
  const auto caller = std::this_thread::get_id();
  // A plain bool will do while the limit holds, since then only the caller's thread writes it.
  bool elsewhere = false;
  tv::RunTasks(50, [&](int) { elsewhere = elsewhere || std::this_thread::get_id() != caller; });
  EXPECT_FALSE(elsewhere) << "a limit of one thread runs every task on the caller";
}

TEST(WorkerPool, TasksMayRunTasksOfTheirOwn) {
  std::atomic<int> inner{0};
  // Would hang if waiting outer tasks kept the inner ones from running.
  tv::RunTasks(16, [&](int) { tv::RunTasks(10, [&](int) { inner.fetch_add(1); }); });
  EXPECT_EQ(inner.load(), 160);
}

TEST(WorkerPool, CallsFromSeveralThreadsAllFinish) {
  std::atomic<int> total{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&] {
      for (int k = 0; k < 50; ++k) tv::RunTasks(20, [&](int) { total.fetch_add(1); });
    });
  for (auto& c : callers) c.join();
  EXPECT_EQ(total.load(), 4 * 50 * 20);
}

TEST(WorkerPool, ATaskErrorReachesTheCallerAndThePoolGoesOn) {
  EXPECT_THROW(tv::RunTasks(100,
                            [](int i) {
                              if (i == 37) throw std::runtime_error("task 37");
                            }),
               std::runtime_error);
  // A second full round shows that the exception left no task behind and no worker lost.
  std::atomic<int> runs{0};
  tv::RunTasks(100, [&](int) { runs.fetch_add(1); });
  EXPECT_EQ(runs.load(), 100);
}

}  // namespace
