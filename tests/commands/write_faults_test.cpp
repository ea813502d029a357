// Faults met while an output is written: a file system that fills up, a
// folder the user may not write, a process killed half-way, two processes
// writing one name. Each writer must leave either the old target as it was or
// one complete new file, and never a temporary file beside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

std::string Tool() {
  const char* bin = std::getenv("TOLVANE_BIN_DIR");
  return bin ? std::string(bin) + "/tolvane-cli" : "";
}

std::string Sample() { return std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem"; }

bool HasTemporaryFile(const std::string& folder) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) return true;
  return false;
}

// The bytes written so far to a temporary file in `folder` (0 when none).
std::uintmax_t TemporaryFileBytes(const std::string& folder) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) return fs::file_size(e.path(), ec);
  return 0;
}

// Every writer of the batch tool, with the options that answer its questions
// for the sample (a UTM grid).
struct WriterCase {
  const char* format;
  std::vector<std::string> options;
};
const std::vector<WriterCase>& Writers() {
  static const std::vector<WriterCase> writers = {
      {"native", {}},        {"usgs", {}},
      {"xyz-utm", {}},       {"xyz-latlong", {}},
      {"xyz-longlat", {}},   {"mgrs", {}},
      {"generate", {}},      {"dxf-squares-utm", {}},
      {"dxf-triangles-utm", {}}, {"obj", {}},
      {"bsq", {}},           {"dxf-squares-latlong", {}},
      {"dxf-triangles-latlong", {}}, {"geotiff", {}},
      {"dted", {"--lat-interval", "30", "--long-interval", "30"}},
  };
  return writers;
}

struct Limits {
  rlim_t fileSizeBytes = RLIM_INFINITY;
};

// Starts the tool with `args`; its standard error goes to `errFile`. With a
// file size limit the tool is told of an over-long write by the write's
// error (EFBIG), as on a full disc, not killed by SIGXFSZ.
pid_t StartTool(const std::vector<std::string>& args, const std::string& errFile, Limits limits = {}) {
  const std::string tool = Tool();
  const pid_t pid = fork();
  if (pid != 0) return pid < 0 ? 0 : pid;
  const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err >= 0) dup2(err, 2);
  if (limits.fileSizeBytes != RLIM_INFINITY) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{limits.fileSizeBytes, limits.fileSizeBytes};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  std::vector<std::string> storage = {tool};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(tool.c_str(), argv.data());
  _exit(127);
}

int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> ConvertArgs(const WriterCase& w, const std::string& out) {
  std::vector<std::string> args = {"convert", Sample(), out, "--format", w.format, "--overwrite", "-q"};
  args.insert(args.end(), w.options.begin(), w.options.end());
  return args;
}

TEST(WriteFaults, AFullFileSystemLeavesTheOldTargetAndNoTemporaryFile) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  tvtest::TempDir dir;
  for (const WriterCase& w : Writers()) {
    const std::string folder = dir.File(std::string(w.format) + "/");
    fs::create_directories(folder);
    const std::string out = folder + "out.dat";
    tvtest::WriteFile(out, "the old target\n");
    // Every output of the sample is larger than this.
    const pid_t pid = StartTool(ConvertArgs(w, out), dir.File("err.txt"), Limits{4096});
    ASSERT_NE(pid, 0);
    EXPECT_EQ(Wait(pid), 1) << w.format << ": " << tvtest::ReadFile(dir.File("err.txt"));
    EXPECT_EQ(tvtest::ReadFile(out), "the old target\n") << w.format;
    EXPECT_FALSE(HasTemporaryFile(folder)) << w.format;
    EXPECT_FALSE(tvtest::ReadFile(dir.File("err.txt")).empty()) << w.format << " failed without a word";
  }
}

TEST(WriteFaults, AFolderThatCannotBeWrittenLeavesTheOldTargetAndSaysSo) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  if (geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder can still be written";
  tvtest::TempDir dir;
  for (const WriterCase& w : Writers()) {
    const std::string folder = dir.File(std::string(w.format) + "/");
    fs::create_directories(folder);
    const std::string out = folder + "out.dat";
    tvtest::WriteFile(out, "the old target\n");
    chmod(folder.c_str(), 0555);
    const pid_t pid = StartTool(ConvertArgs(w, out), dir.File("err.txt"));
    ASSERT_NE(pid, 0);
    const int code = Wait(pid);
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(code, 1) << w.format << ": " << tvtest::ReadFile(dir.File("err.txt"));
    EXPECT_EQ(tvtest::ReadFile(out), "the old target\n") << w.format;
    EXPECT_FALSE(HasTemporaryFile(folder)) << w.format;
    EXPECT_FALSE(tvtest::ReadFile(dir.File("err.txt")).empty()) << w.format << " failed without a word";
  }
}

// As root a folder's permissions stop nothing, so the root variants mount a
// small file system of their own (in a private mount namespace) and fill it
// or make it read-only. The shell prints the tool's exit code, the target's
// contents and the folder's listing.
bool CanMountPrivately() {
  return geteuid() == 0 && tvtest::HaveCommand("unshare") &&
         tvtest::RunCommand("unshare -m sh -c 'mount -t tmpfs -o size=16k tmpfs /mnt' 2>/dev/null") == 0;
}

struct MountedRun {
  int code = -1;
  bool oldTargetKept = false;
  std::string listing, said;
};

MountedRun RunOnMountedFolder(const WriterCase& w, const tvtest::TempDir& dir, bool readOnly) {
  const std::string folder = dir.File(std::string("mnt-") + w.format);
  fs::create_directories(folder);
  std::string command = "'" + Tool() + "'";
  for (const std::string& a : ConvertArgs(w, folder + "/out.dat")) command += " '" + a + "'";
  const std::string script = dir.File("mounted.sh");
  tvtest::WriteFile(script, "mount --make-rprivate / 2>/dev/null\n"
                            "mount -t tmpfs -o size=8k tmpfs '" + folder + "' || exit 99\n"
                            "printf 'the old target\\n' > '" + folder + "/out.dat'\n" +
                            (readOnly ? "mount -o remount,ro '" + folder + "' || exit 99\n" : std::string()) +
                            command + " 2>'" + dir.File("err.txt") + "'\n"
                            "echo \"code=$?\"; printf 'the old target\\n' | cmp -s - '" + folder + "/out.dat' && echo kept\n"
                            "ls -a '" + folder + "'\n");
  std::string output;
  tvtest::RunCommand("unshare -m sh '" + script + "'", &output);
  MountedRun run;
  run.said = tvtest::ReadFile(dir.File("err.txt"));
  if (output.rfind("code=", 0) != 0) return run;
  run.code = std::atoi(output.c_str() + 5);
  const std::size_t listing = output.find('\n') + 1;
  run.oldTargetKept = output.compare(listing, 5, "kept\n") == 0;
  run.listing = output.substr(listing);
  return run;
}

TEST(WriteFaults, AsRootAFullOrReadOnlyFileSystemLeavesTheOldTarget) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  if (!CanMountPrivately()) GTEST_SKIP() << "needs root and a private mount namespace (unshare -m)";
  tvtest::TempDir dir;
  for (const bool readOnly : {false, true}) {
    for (const WriterCase& w : Writers()) {
      const MountedRun run = RunOnMountedFolder(w, dir, readOnly);
      const std::string what = std::string(w.format) + (readOnly ? " on a read-only file system" : " on a full file system");
      EXPECT_EQ(run.code, 1) << what << ": " << run.said;
      EXPECT_TRUE(run.oldTargetKept) << what;
      EXPECT_EQ(run.listing.find(".tmp-"), std::string::npos) << what << ": " << run.listing;
      EXPECT_FALSE(run.said.empty()) << what << " failed without a word";
    }
  }
}

// The reference output of a writer, made without any fault.
std::string CleanOutput(const WriterCase& w, const tvtest::TempDir& dir) {
  const std::string out = dir.File(std::string("clean-") + w.format);
  const pid_t pid = StartTool(ConvertArgs(w, out), dir.File("err.txt"));
  if (pid == 0 || Wait(pid) != 0) return "";
  return tvtest::ReadFile(out);
}

TEST(WriteFaults, AKilledWriteLeavesTheOldTarget) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  tvtest::TempDir dir;
  // The largest outputs of the sample take long enough to be killed half-way.
  for (const char* format : {"dxf-triangles-latlong", "xyz-latlong"}) {
    const WriterCase w{format, {}};
    const std::string out = dir.File(std::string("killed-") + format);
    tvtest::WriteFile(out, "the old target\n");
    const pid_t pid = StartTool(ConvertArgs(w, out), dir.File("err.txt"));
    ASSERT_NE(pid, 0);
    bool caughtWriting = false;
    for (int i = 0; i < 2000 && !caughtWriting; ++i) {
      caughtWriting = TemporaryFileBytes(dir.Path()) > 0;
      if (!caughtWriting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGKILL);
    Wait(pid);
    // A killed process cannot tidy up: the temporary file may stay, but the
    // target is the old one, untouched, or the complete new one when the
    // kill came after the rename.
    const std::string now = tvtest::ReadFile(out);
    if (now != "the old target\n") {
      EXPECT_EQ(now, CleanOutput(w, dir)) << format;
    }
    for (const auto& e : fs::directory_iterator(dir.Path()))
      if (e.path().filename().string().find(".tmp-") != std::string::npos) fs::remove(e.path());
  }
}

TEST(WriteFaults, TwoProcessesWritingOneTargetLeaveOneCompleteFile) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  tvtest::TempDir dir;
  for (const char* format : {"native", "xyz-latlong", "geotiff", "usgs"}) {
    const WriterCase w{format, {}};
    const std::string reference = CleanOutput(w, dir);
    ASSERT_FALSE(reference.empty()) << format;
    const std::string out = dir.File(std::string("shared-") + format);
    tvtest::WriteFile(out, "the old target\n");
    const pid_t a = StartTool(ConvertArgs(w, out), dir.File("err-a.txt"));
    const pid_t b = StartTool(ConvertArgs(w, out), dir.File("err-b.txt"));
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(Wait(a), 0) << format << ": " << tvtest::ReadFile(dir.File("err-a.txt"));
    EXPECT_EQ(Wait(b), 0) << format << ": " << tvtest::ReadFile(dir.File("err-b.txt"));
    EXPECT_TRUE(tvtest::ReadFile(out) == reference) << format << ": the target is not one complete output";
    EXPECT_FALSE(HasTemporaryFile(dir.Path())) << format;
  }
}

}  // namespace
