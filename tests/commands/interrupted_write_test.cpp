// A conversion ended by a signal leaves no temporary file and the old target
// as it was, and ends with the shell's status for the signal; an output name
// near the folder's limit is written like any other.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/oracle.h"
#include "support/test_env.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Tool() {
  const char* bin = std::getenv("TOLVANE_BIN_DIR");
  return bin ? std::string(bin) + "/tolvane-cli" : "";
}

bool HasTemporaryFile(const std::string& folder) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) return true;
  return false;
}

// An 8401 x 8401 grid made by GDAL: its XYZ export takes long enough to be
// caught half-way.
bool MakeLargeGrid(const std::string& grid) {
  return tvtest::RunCommand("/usr/bin/python3 -c \"from osgeo import gdal; import numpy as np;"
                            "gdal.UseExceptions(); n=8401;"
                            "ds=gdal.GetDriverByName('GTiff').Create('" + grid +
                            "', n, n, 1, gdal.GDT_Int16);"
                            "ds.SetGeoTransform([10, 1/3600, 0, 48, 0, -1/3600]);"
                            "ds.SetProjection('EPSG:4326');"
                            "ds.GetRasterBand(1).WriteArray((np.add.outer(np.arange(n), np.arange(n))"
                            " % 3000).astype(np.int16))\" 2>/dev/null") == 0;
}

// Starts the tool with `args` (standard error to /dev/null); 0 on failure.
pid_t StartTool(std::vector<std::string> args) {
  args.insert(args.begin(), Tool());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? 0 : pid;
}

// Waits until a temporary file appears in `folder` (the writing is under
// way); false when the process ended first.
bool WaitForTemporaryFile(pid_t pid, const std::string& folder) {
  for (int i = 0; i < 6000; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    if (fs::exists(folder) && HasTemporaryFile(folder)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(InterruptedWrite, SignalRemovesTheTemporaryFileAndKeepsTheTarget) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  tvtest::TempDir dir;
  const std::string grid = dir.File("big.tif");
  if (!MakeLargeGrid(grid)) TV_ORACLE_MISSING() << "GDAL's Python bindings could not write the grid";
  struct Case {
    int signal, status;
  };
  for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
    const std::string out = dir.File("points.xyz");
    tvtest::WriteFile(out, "the old target\n");
    const pid_t pid = StartTool({"convert", grid, out, "--format", "xyz-latlong", "--overwrite", "-q"});
    ASSERT_NE(pid, 0);
    int status = 0;
    // The signal comes once the export is under way.
    ASSERT_TRUE(WaitForTemporaryFile(pid, dir.Path())) << "the export never began";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, c.signal);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << c.signal;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << "signal " << c.signal;
    EXPECT_FALSE(HasTemporaryFile(dir.Path())) << "signal " << c.signal;
    EXPECT_EQ(tvtest::ReadFile(out), "the old target\n") << "signal " << c.signal;
  }
}

TEST(InterruptedWrite, ASignalToAManyFileRunEndsEveryConversionCleanly) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  tvtest::TempDir dir;
  fs::create_directories(dir.File("in"));
  if (!MakeLargeGrid(dir.File("in/a.tif"))) TV_ORACLE_MISSING() << "GDAL's Python bindings could not write the grid";
  fs::copy_file(dir.File("in/a.tif"), dir.File("in/b.tif"));
  const std::string out = dir.File("out");
  fs::create_directories(out);
  tvtest::WriteFile(out + "/a.xyz", "the old a\n");
  const pid_t pid = StartTool({"convert", dir.File("in/a.tif"), dir.File("in/b.tif"), "--out-dir",
                               out, "--format", "xyz-latlong", "--jobs", "2", "-q"});
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(WaitForTemporaryFile(pid, out)) << "the conversions never began";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Only the tool itself is told, as a scheduler that ends a job does.
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  EXPECT_FALSE(HasTemporaryFile(out));
  EXPECT_EQ(tvtest::ReadFile(out + "/a.xyz"), "the old a\n");
  EXPECT_FALSE(fs::exists(out + "/b.xyz"));
  // No conversion goes on after the run ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(HasTemporaryFile(out));
}

TEST(LongOutputName, NamesUpToTheFolderLimitAreWritten) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  tvtest::TempDir dir;
  const std::string dem = std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem";
  const std::string shortName = dir.File("short.DEM");
  ASSERT_EQ(tvtest::RunCommand(Tool() + " convert '" + dem + "' '" + shortName + "' -q 2>/dev/null"), 0);
  for (std::size_t length : {245u, 250u, 255u}) {
    // Two-byte characters in the name: a shortened temporary name must not
    // cut one in half.
    std::string name;
    while (name.size() + 4 < length) name += name.size() % 3 ? "a" : "\xc3\xbc";
    name.resize(length - 4, 'b');
    name += ".DEM";
    ASSERT_EQ(name.size(), length);
    const std::string out = dir.File(name);
    std::string said;
    EXPECT_EQ(tvtest::RunCommand(Tool() + " convert '" + dem + "' '" + out + "' -q 2>&1", &said), 0)
        << length << ": " << said;
    EXPECT_TRUE(fs::exists(out)) << length;
    EXPECT_FALSE(HasTemporaryFile(dir.Path())) << length;
    EXPECT_EQ(tvtest::ReadFile(out), tvtest::ReadFile(shortName)) << length;
  }
}

}  // namespace
