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

TEST(InterruptedWrite, SignalRemovesTheTemporaryFileAndKeepsTheTarget) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  tvtest::TempDir dir;
  // An 8401 x 8401 grid made by GDAL: its XYZ export takes long enough to
  // be caught half-way.
  const std::string grid = dir.File("big.tif");
  if (tvtest::RunCommand("/usr/bin/python3 -c \"from osgeo import gdal; import numpy as np;"
                         "gdal.UseExceptions(); n=8401;"
                         "ds=gdal.GetDriverByName('GTiff').Create('" + grid +
                         "', n, n, 1, gdal.GDT_Int16);"
                         "ds.SetGeoTransform([10, 1/3600, 0, 48, 0, -1/3600]);"
                         "ds.SetProjection('EPSG:4326');"
                         "ds.GetRasterBand(1).WriteArray((np.add.outer(np.arange(n), np.arange(n))"
                         " % 3000).astype(np.int16))\" 2>/dev/null") != 0)
    GTEST_SKIP() << "GDAL's Python bindings could not write the grid";
  struct Case {
    int signal, status;
  };
  for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
    const std::string out = dir.File("points.xyz");
    tvtest::WriteFile(out, "the old target\n");
    const std::string tool = Tool();
    std::vector<std::string> args = {tool, "convert", grid, out, "--format", "xyz-latlong",
                                     "--overwrite", "-q"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The signal comes once the export is under way (its temporary file
    // exists); a run that ends first fails the test below.
    bool started = false;
    int status = 0;
    for (int i = 0; i < 6000 && !started; ++i) {
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      started = HasTemporaryFile(dir.Path());
      if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(started) << "the export never began";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, c.signal);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << c.signal;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << "signal " << c.signal;
    EXPECT_FALSE(HasTemporaryFile(dir.Path())) << "signal " << c.signal;
    EXPECT_EQ(tvtest::ReadFile(out), "the old target\n") << "signal " << c.signal;
  }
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
