// Files that end before their headers say: the batch tool refuses them with
// the shortfall on standard error, and with --accept-partial keeps what they
// hold (the same cells as the whole file, the rest missing), the shortfall
// still reported. Whole files convert quietly. The sources are written at
// test time by GDAL (and gzip) and by this tool, then cut here.
#include <gtest/gtest.h>

#include <iostream>
#include <regex>
#include <sstream>

#include "cli_run.h"
#include "cli/cli.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "shell/paths.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

using tvtest::CliRun;
using tvtest::RunCli;

std::string GdalPython() {
  for (const char* py : {"/usr/bin/python3", "python3"})
    if (tvtest::RunCommand(std::string(py) + " -c 'from osgeo import gdal; import numpy' >/dev/null 2>&1") == 0)
      return py;
  return "";
}

// A 16-bit GeoTIFF of n x n cells from numpy: geographic (a whole-degree
// cell for DTED) or UTM at 30 m; no cell is void.
const char* const kMakeSource =
    "import sys\n"
    "from osgeo import gdal, osr\n"
    "import numpy as np\n"
    "out, n, epsg = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])\n"
    "ds = gdal.GetDriverByName('GTiff').Create(out, n, n, 1, gdal.GDT_Int16)\n"
    "if epsg == 4326:\n"
    "    px = 1.0 / (n - 1)\n"
    "    ds.SetGeoTransform([-80 - px / 2, px, 0, 44 + px / 2, 0, -px])\n"
    "else:\n"
    "    ds.SetGeoTransform([500010, 30, 0, 4501800, 0, -30])\n"
    "srs = osr.SpatialReference(); srs.ImportFromEPSG(epsg)\n"
    "ds.SetProjection(srs.ExportToWkt())\n"
    "y, x = np.mgrid[0:n, 0:n]\n"
    "ds.GetRasterBand(1).WriteArray(((x * 37 + y * 11) % 3000 - 400).astype(np.int16))\n";

class PartialFilesCli : public ::testing::Test {
protected:
  void SetUp() override {
    python_ = GdalPython();
    if (python_.empty() || !tvtest::HaveCommand("gdal_translate") || !tvtest::HaveCommand("gzip"))
      TV_ORACLE_MISSING() << "GDAL with python bindings and numpy, or gzip, is not installed";
    tvtest::WriteFile(dir.File("make.py"), kMakeSource);
  }
  // GDAL's file of format `driver` from an n x n source.
  std::string Peer(const std::string& name, const std::string& driver, int n, int epsg) {
    const std::string tif = dir.File(name + ".tif"), out = dir.File(name);
    EXPECT_EQ(tvtest::RunCommand(python_ + " '" + dir.File("make.py") + "' '" + tif + "' " +
                                 std::to_string(n) + " " + std::to_string(epsg) +
                                 " && gdal_translate -q -of " + driver + " '" + tif + "' '" + out +
                                 "' 2>&1"),
              0);
    return tvtest::ReadFile(out);
  }
  std::unique_ptr<tv::tDEMDataSet> ReadNative(const std::string& path) {
    auto dem = std::make_unique<tv::tDEMDataSet>();
    EXPECT_EQ(tv::ReadDEMFile(*dem, path), tv::tReadOutcome::Loaded) << path;
    return dem;
  }

  tvtest::FreshHome home;
  tvtest::TempDir dir;
  std::string python_;
};

long long CountMissing(const tv::tDEMDataSet& dem) {
  long long n = 0;
  for (int c = 0; c < dem.DEMHeader.ColCount; ++c)
    for (int r = 0; r < dem.DEMHeader.RowCount; ++r) n += dem.Z(c, r) == tv::kMissingElev;
  return n;
}

TEST_F(PartialFilesCli, CutFilesAreRefusedUnlessAcceptedAndKeepWhatTheyHold) {
  const std::string dted = Peer("n43.dt0", "DTED", 121, 4326);
  const std::string usgs = Peer("quad.dem", "USGSDEM", 60, 32618);
  ASSERT_EQ(dted.size(), 3428u + 121u * (2 * 121 + 12));
  ASSERT_EQ(tvtest::RunCommand("gzip -c '" + dir.File("quad.dem") + "' > '" + dir.File("quad.dem.gz") + "'"), 0);
  const std::string gz = tvtest::ReadFile(dir.File("quad.dem.gz"));
  // A native file of this tool's own, with the USGS record A at its end.
  ASSERT_EQ(RunCli({"convert", dir.File("quad.dem"), dir.File("native.dem"), "--quiet"}).code, 0);
  const std::string native = tvtest::ReadFile(dir.File("native.dem"));
  constexpr std::size_t kNativeGridStart = 229;  // after the prologue and header
  ASSERT_EQ(native.size(), kNativeGridStart + 2u * 60 * 60 + 1024);

  struct Case {
    const char* name;      // the cut file
    const char* whole;     // the file it was cut from
    std::string bytes;
    std::string message;  // what standard error must hold
  };
  const Case cases[] = {
      {"cut8k.dt0", "n43.dt0", dted.substr(0, 8192),
       "cut8k.dt0 ends after 18 of 121 columns; 12463 cells missing"},
      {"less1.dt0", "n43.dt0", dted.substr(0, dted.size() - 1),
       "less1.dt0 ends after 120 of 121 columns; 121 cells missing"},
      {"half.dem", "quad.dem", usgs.substr(0, usgs.size() / 2), "half.dem ends after "},
      {"cut.dem.gz", "quad.dem.gz", gz.substr(0, gz.size() / 2), "cut.dem.gz ends after "},
      {"untrailed.dem.gz", "quad.dem.gz", gz.substr(0, gz.size() - 4),
       "untrailed.dem.gz ends before the length and CRC-32 that close its compressed data; 0 "
       "cells missing"},
      {"grid.dem", "native.dem", native.substr(0, kNativeGridStart + 2 * 60 * 10 + 7),
       "grid.dem ends after 10 of 60 columns; 3000 cells missing"},
      {"tail.dem", "native.dem", native.substr(0, native.size() - 1024),
       "tail.dem ends after 0 of 1024 bytes of record A; 0 cells missing"},
  };
  const std::regex shortfall("ends after (\\d+) of (\\d+) (columns|profiles); (\\d+) cells missing");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dir.File(c.name), out = dir.File(std::string(c.name) + ".out.dem");
    tvtest::WriteFile(in, c.bytes);

    const CliRun refused = RunCli({"convert", in, out, "--quiet"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
    EXPECT_FALSE(tv::FileExists(out));

    const CliRun kept = RunCli({"convert", in, out, "--quiet", "--accept-partial"});
    EXPECT_EQ(kept.code, 0) << kept.err;
    EXPECT_NE(kept.err.find(c.message), std::string::npos) << kept.err;
    if (kept.code != 0) continue;

    // Against the whole file: every cell kept is the whole file's, and the
    // missing ones are as many as the message says.
    const std::string wholeOut = dir.File(std::string(c.whole) + ".whole.dem");
    if (!tv::FileExists(wholeOut)) {
      const CliRun whole = RunCli({"convert", dir.File(c.whole), wholeOut, "--quiet"});
      ASSERT_EQ(whole.code, 0) << whole.err;
      EXPECT_EQ(whole.err.find("ends after"), std::string::npos) << whole.err;
    }
    auto part = ReadNative(out), all = ReadNative(wholeOut);
    ASSERT_EQ(part->DEMHeader.ColCount, all->DEMHeader.ColCount);
    ASSERT_EQ(part->DEMHeader.RowCount, all->DEMHeader.RowCount);
    EXPECT_EQ(CountMissing(*all), 0);
    for (int col = 0; col < all->DEMHeader.ColCount; ++col)
      for (int r = 0; r < all->DEMHeader.RowCount; ++r)
        if (part->Z(col, r) != tv::kMissingElev) {
          ASSERT_EQ(part->Z(col, r), all->Z(col, r)) << col << "," << r;
        }
    std::smatch m;
    const long long missing =
        std::regex_search(kept.err, m, shortfall) ? std::stoll(m[4].str()) : 0;
    EXPECT_EQ(CountMissing(*part), missing);
    if (std::regex_search(kept.err, m, shortfall)) {
      EXPECT_EQ(std::stoll(m[1].str()) + (missing + all->DEMHeader.RowCount - 1) / all->DEMHeader.RowCount,
                std::stoll(m[2].str()))
          << "columns read and columns short add up to the header's";
    }
  }
}

TEST_F(PartialFilesCli, EveryCommandThatReadsDEMsTakesTheOption) {
  const std::string dted = Peer("n43.dt0", "DTED", 121, 4326);
  const std::string in = dir.File("cut.dt0");
  tvtest::WriteFile(in, dted.substr(0, dted.size() - 1));
  const CliRun refused = RunCli({"info", in});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("cut.dt0 ends after 120 of 121 columns"), std::string::npos) << refused.err;
  const CliRun kept = RunCli({"info", "--accept-partial", in});
  EXPECT_EQ(kept.code, 0) << kept.err;
  EXPECT_NE(kept.err.find("cut.dt0 ends after 120 of 121 columns"), std::string::npos) << kept.err;
  const CliRun thin = RunCli({"thin", "--factor", "2", "--accept-partial", in, dir.File("t.dem")});
  EXPECT_EQ(thin.code, 0) << thin.err;
  // A command that reads no DEM does not take it.
  EXPECT_EQ(RunCli({"coord", "--accept-partial", "--input", "x"}).code, 1);
}

}  // namespace
