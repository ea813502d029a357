/*
 * Keeps temporary file paths and child process ids in fixed static tables, so that a handler for
 * SIGINT, SIGTERM or SIGHUP can stop the children and delete the files before the program ends.
 * The tables use atomics and no heap or locks, because a handler may interrupt the code that is
 * changing them. When a table is full, further entries are silently left out. TempNameBeside is
 * independent of the tables.
 */
#include "shell/temp_files.h"

#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace tv {

namespace {

constexpr std::size_t kSlots = 64;
constexpr std::size_t kPathBytes = 4096;

// `used` claims the slot and `ready` says that its path is complete; the handler reads only ready
// slots.
struct Slot {
  std::atomic<bool> used{false};
  std::atomic<bool> ready{false};
  char path[kPathBytes];
};

Slot* Slots() {
  static Slot slots[kSlots];
  return slots;
}

// Zero marks a free entry.
std::atomic<int>* Children() {
  static std::atomic<int> pids[kSlots];
  return pids;
}

void OnSignal(int sig) {
  std::atomic<int>* pids = Children();
  // All children are signalled before any is waited for, and files go last, when the children can
  // no longer write them.
  for (std::size_t i = 0; i < kSlots; ++i)
    if (int pid = pids[i].load(); pid > 0) kill(pid, sig);
  for (std::size_t i = 0; i < kSlots; ++i)
    if (int pid = pids[i].load(); pid > 0) waitpid(pid, nullptr, 0);
  RemoveRememberedTempFiles();
  // Ends as the signal would, with the status a shell reports for it.
  signal(sig, SIG_DFL);
  _exit(128 + sig);
}

}  // namespace

void RememberTempFile(const std::string& path) {
  // A path that doesn't fit is skipped, as a cut one could name another file.
  if (path.empty() || path.size() >= kPathBytes) return;
  Slot* slots = Slots();
  for (std::size_t i = 0; i < kSlots; ++i) {
    bool expected = false;
    // A failed exchange overwrites `expected`, hence the fresh variable each round.
    if (!slots[i].used.compare_exchange_strong(expected, true)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].ready.store(true);
    return;
  }
}

void ForgetTempFile(const std::string& path) {
  Slot* slots = Slots();
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (!slots[i].ready.load() || path != slots[i].path) continue;
    // Unpublished before it is released, so a new owner never finds its half-written path marked
    // ready.
    slots[i].ready.store(false);
    slots[i].used.store(false);
    return;
  }
}

void RememberChildProcess(int pid) {
  std::atomic<int>* pids = Children();
  for (std::size_t i = 0; i < kSlots; ++i) {
    int expected = 0;
    if (pids[i].compare_exchange_strong(expected, pid)) return;
  }
}

void ForgetChildProcess(int pid) {
  std::atomic<int>* pids = Children();
  for (std::size_t i = 0; i < kSlots; ++i) {
    int expected = pid;
    if (pids[i].compare_exchange_strong(expected, 0)) return;
  }
}

void RemoveRememberedTempFiles() {
  Slot* slots = Slots();
  for (std::size_t i = 0; i < kSlots; ++i)
    if (slots[i].ready.load()) unlink(slots[i].path);
}

void RemoveTempFilesOnSignals() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  Slots();  // built before any handler can run
  Children();
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // Blocks all three signals while the handler runs, so a second one can't interrupt the cleanup.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sa.sa_mask, sig);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
}

std::string TempNameBeside(const std::string& target, const std::string& suffix) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = NAME_MAX;
  const std::size_t maxName = std::size_t(limit);
  // Only the name is shortened, never the suffix: with a limit of 255 and a 4-byte suffix, 251
  // bytes remain.
  if (name.size() + suffix.size() > maxName) {
    std::size_t keep = maxName > suffix.size() ? maxName - suffix.size() : 0;
    // Cut at the start of a UTF-8 character, never inside one.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
      --keep;
    name.resize(keep);
  }
  return prefix + name + suffix;
}

}  // namespace tv
