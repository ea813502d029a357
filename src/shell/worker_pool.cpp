/*
 * Runs numbered tasks on a pool built at first use, with the caller working beside the helpers.
 * Run publishes a job under mutex_ and wakes the helpers; everyone then claims indexes from the
 * atomic next_ in Work until they run out. jobMutex_ admits one job at a time, and RunTasks falls
 * back to a plain loop when the pool is busy, when it is already inside a task, or when one thread
 * is enough.
 */
#include "shell/worker_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tv {
namespace {

// Permanently true on helpers, and true on the caller during Work. It also stops a nested call
// from trying to lock jobMutex_, which its own thread may already hold.
thread_local bool tInsideTask = false;

class tWorkerPool {
 public:
  explicit tWorkerPool(int threads) {
    // Starts at 1 because the calling thread counts as one of the `threads`.
    for (int t = 1; t < threads; ++t) workers_.emplace_back([this] { Serve(); });
  }
  ~tWorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  int Threads() const { return int(workers_.size()) + 1; }

  // Runs one job; the caller holds jobMutex_.
  void Run(int count, int helpers, const std::function<void(int)>& task) {
    {
      std::lock_guard lock(mutex_);
      task_ = &task;
      count_ = count;
      next_.store(0);
      error_ = nullptr;
      helpersWanted_ = helpers;
      busy_ = 0;
      ++generation_;
    }
    wake_.notify_all();
    Work();
    std::unique_lock lock(mutex_);
    // Helpers that never started this job must not start it late.
    helpersWanted_ = 0;
    // task_ points at the caller's function object, so Run must not return while a helper may
    // still use it.
    done_.wait(lock, [this] { return busy_ == 0; });
    task_ = nullptr;
    if (error_) std::rethrow_exception(error_);
  }

  std::mutex jobMutex_;

 private:
  void Serve() {
    tInsideTask = true;
    unsigned long seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && helpersWanted_ > 0); });
      if (stopping_) return;
      // Remembering the generation keeps a helper from joining the same job twice.
      seen = generation_;
      --helpersWanted_;
      ++busy_;
      lock.unlock();
      Work();
      lock.lock();
      if (--busy_ == 0) done_.notify_all();
    }
  }

  void Work() {
    const bool wasInside = tInsideTask;
    tInsideTask = true;
    for (;;) {
      const int i = next_.fetch_add(1);
      if (i >= count_) break;
      try {
        (*task_)(i);
      } catch (...) {
        std::lock_guard lock(mutex_);
        if (!error_) error_ = std::current_exception();
        // Moves the counter to the end so that unclaimed tasks are dropped; those already running
        // finish.
        next_.store(count_);
      }
    }
    tInsideTask = wasInside;
  }

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* task_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  std::exception_ptr error_;
  int helpersWanted_ = 0;
  int busy_ = 0;
  unsigned long generation_ = 0;
  bool stopping_ = false;
};

std::atomic<int> gLimit{0};

tWorkerPool& Pool() {
  static tWorkerPool pool(MachineThreads());
  return pool;
}

void RunHere(int count, const std::function<void(int)>& task) {
  for (int i = 0; i < count; ++i) task(i);
}

}  // namespace

int MachineThreads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int n = 0;
  if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
  if (n <= 0) n = int(std::thread::hardware_concurrency());
  return std::max(1, n);
}

int PoolThreads() {
  const int limit = gLimit.load();
  const int all = Pool().Threads();
  return limit > 0 ? std::min(limit, all) : all;
}

void SetPoolThreadLimit(int threads) { gLimit.store(std::max(0, threads)); }

void RunTasks(int count, const std::function<void(int)>& task) {
  if (count <= 0) return;
  // No more threads than tasks: three tasks on eight threads wake two helpers.
  const int threads = std::min(PoolThreads(), count);
  if (threads <= 1 || tInsideTask) return RunHere(count, task);
  tWorkerPool& pool = Pool();
  std::unique_lock job(pool.jobMutex_, std::try_to_lock);
  if (!job.owns_lock()) return RunHere(count, task);
  pool.Run(count, threads - 1, task);
}

}  // namespace tv
