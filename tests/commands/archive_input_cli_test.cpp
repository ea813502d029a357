// DEMs handed to convert, info and render inside an archive: unpacked into
// the run's private folder and read from there; several DEMs inside are a
// question listing them that --member answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/cli_run.h"
#include "shell/paths.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";
const std::string kOracles = std::string(TOLVANE_SOURCE_DIR) + "/tests/oracles/";

// Packs `files` (paths, stored under their base names) with python's own
// archive modules: KIND is zip, tar.gz or gz (one file).
void Pack(const std::string& kind, const std::string& archive, const std::vector<std::string>& files) {
  std::string list;
  for (const auto& f : files) list += " '" + f + "'";
  const std::string script =
      "import sys, os, zipfile, tarfile, gzip, shutil\n"
      "kind, out, files = sys.argv[1], sys.argv[2], sys.argv[3:]\n"
      "if kind == 'zip':\n"
      "    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
      "        [z.write(f, os.path.basename(f)) for f in files]\n"
      "elif kind == 'tar.gz':\n"
      "    with tarfile.open(out, 'w:gz') as t:\n"
      "        [t.add(f, 'dem/' + os.path.basename(f)) for f in files]\n"
      "else:\n"
      "    with open(files[0], 'rb') as i, gzip.open(out, 'wb') as o:\n"
      "        shutil.copyfileobj(i, o)\n";
  tvtest::WriteFile(archive + ".py", script);
  std::string log;
  ASSERT_EQ(tvtest::RunCommand(std::string(kPython) + " '" + archive + ".py' " + kind + " '" + archive + "'" + list +
                                   " 2>&1",
                               &log),
            0)
      << log;
}

// The tool run as its own program (its messages reach its standard error
// only then): exit code, and both streams together in `output`.
int RunTool(const std::string& args, std::string& output) {
  const char* bin = std::getenv("TOLVANE_BIN_DIR");
  if (!bin) return -1;
  return tvtest::RunCommand(std::string(bin) + "/tolvane-cli " + args + " 2>&1", &output);
}

class ArchiveInput : public ::testing::Test {
protected:
  void SetUp() override {
    if (tvtest::RunCommand(std::string(kPython) + " -c 'import numpy; from osgeo import gdal' >/dev/null 2>&1") != 0)
      TV_ORACLE_MISSING() << "GDAL's python bindings or numpy are not installed";
    for (const char* epsg : {"32632", "4326"}) {
      std::string log;
      ASSERT_EQ(tvtest::RunCommand(std::string(kPython) + " " + kOracles + "make_placed_geotiff.py " + epsg + " '" +
                                       dir.File(std::string("g") + epsg + ".tif") + "' 2>&1",
                                   &log),
                0)
          << log;
    }
  }
  // The info text of a file, as read straight from it.
  std::string Info(const std::string& path, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"info", path};
    args.insert(args.end(), more.begin(), more.end());
    const tvtest::CliRun r = tvtest::RunCli(args);
    EXPECT_EQ(r.code, 0) << r.err;
    // The file line names the unpacked copy; everything else must agree.
    std::string text;
    for (std::size_t at = 0; at < r.out.size();) {
      const std::size_t end = r.out.find('\n', at);
      const std::string line = r.out.substr(at, end - at);
      if (line.rfind("file ", 0) != 0) text += line + "\n";
      at = end == std::string::npos ? r.out.size() : end + 1;
    }
    return text;
  }
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

TEST_F(ArchiveInput, OneDEMInsideEachKindOfArchive) {
  const std::string straight = Info(dir.File("g32632.tif"));
  ASSERT_NE(straight.find("columns       : 61"), std::string::npos) << straight;
  for (const std::string kind : {"zip", "tar.gz", "gz"}) {
    SCOPED_TRACE(kind);
    const std::string archive = dir.File("g32632.tif." + kind);
    Pack(kind, archive, {dir.File("g32632.tif")});
    EXPECT_EQ(Info(archive), straight);
  }
  // convert and render take it too, and the archive stays as it was.
  const std::string archive = dir.File("g32632.tif.zip");
  const std::string before = tvtest::ReadFile(archive);
  tvtest::CliRun r = tvtest::RunCli({"convert", archive, dir.File("out.dem"), "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Info(dir.File("out.dem")).find("columns       : 61") != std::string::npos, true);
  r = tvtest::RunCli({"render", archive, dir.File("out.png"), "--quiet"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(tv::FileExists(dir.File("out.png")));
  EXPECT_EQ(tvtest::ReadFile(archive), before);
  // The unpacked copies went with the commands that read them.
  for (const auto& entry : std::filesystem::directory_iterator(tv::TempFolder()))
    EXPECT_EQ(entry.path().filename().string().rfind("archive-", 0), std::string::npos) << entry.path();
}

TEST_F(ArchiveInput, SeveralDEMsAskWhichOne) {
  const std::string archive = dir.File("two.zip");
  tvtest::WriteFile(dir.File("readme.txt"), "two grids\n");
  Pack("zip", archive, {dir.File("g32632.tif"), dir.File("readme.txt"), dir.File("g4326.tif")});
  tvtest::CliRun r = tvtest::RunCli({"info", archive});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("DEM in the archive"), std::string::npos) << r.err;
  std::string output;
  if (RunTool("info '" + archive + "'", output) >= 0) {
    EXPECT_NE(output.find("two.zip holds 2 DEMs: g32632.tif, g4326.tif"), std::string::npos) << output;
  }
  EXPECT_EQ(Info(archive, {"--member", "g4326.tif"}), Info(dir.File("g4326.tif")));
  EXPECT_EQ(Info(archive, {"--member", "g32632.tif"}), Info(dir.File("g32632.tif")));
  r = tvtest::RunCli({"info", archive, "--member", "g9999.tif"});
  EXPECT_EQ(r.code, 2) << r.err;
}

TEST_F(ArchiveInput, AnArchiveWithoutADEMIsRefused) {
  tvtest::WriteFile(dir.File("notes.txt"), "no grid\n");
  tvtest::WriteFile(dir.File("more.txt"), "none here\n");
  const std::string archive = dir.File("notes.zip");
  Pack("zip", archive, {dir.File("notes.txt"), dir.File("more.txt")});
  const tvtest::CliRun r = tvtest::RunCli({"info", archive});
  EXPECT_EQ(r.code, 1);
  std::string output;
  if (RunTool("info '" + archive + "'", output) >= 0) {
    EXPECT_NE(output.find("notes.zip holds no DEM the program reads"), std::string::npos) << output;
  }
}

}  // namespace
