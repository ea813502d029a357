#pragma once
// One set of worker threads for the whole run, sized to the processors this
// process may use. Painting, contouring, compressing and formatting hand it
// numbered tasks; the calling thread works on them too and returns when all
// are done.
#include <functional>

namespace tv {

// Processors this process may run on (its CPU affinity set), at least 1.
int MachineThreads();

// Runs task(i) for every i in [0, count), spread over the pool's threads and
// the caller, and returns when all have finished. Tasks are taken in order
// of i, so callers that collect results per i see the same results whatever
// the number of threads. A call made from inside a task, or while another
// thread's call is running, runs its tasks on the calling thread alone. The
// first exception a task throws is rethrown here after the others finish.
void RunTasks(int count, const std::function<void(int)>& task);

// Threads RunTasks uses, the caller included: MachineThreads(), or the
// limit set below.
int PoolThreads();

// Limits RunTasks to `threads` threads (1 = the caller alone, 0 = all the
// pool has). For comparing the parallel paths with the serial one.
void SetPoolThreadLimit(int threads);

}  // namespace tv
