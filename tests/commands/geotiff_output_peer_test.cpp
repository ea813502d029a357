// GeoTIFF and BSQ output judged by GDAL's own tools
// (tests/oracles/geotiff_output_oracle.py): gdalinfo says nothing on its
// error stream, gdalsrsinfo names the source's system, and at 100 random
// cells gdallocationinfo finds the source's height at the same WGS 84
// position. The sources are GDAL-written files made here and the public
// samples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/cli_run.h"
#include "core/dem_header.h"
#include "shell/paths.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";
const std::string kOracles = std::string(TOLVANE_SOURCE_DIR) + "/tests/oracles/";

bool HaveGdal() {
  return tvtest::HaveCommand("gdallocationinfo") && tvtest::HaveCommand("gdalsrsinfo") &&
         tvtest::RunCommand(std::string(kPython) + " -c 'import numpy; from osgeo import gdal' >/dev/null 2>&1") == 0;
}

// Runs the oracle; empty when it found no fault, else its report. Heights
// may differ by the rounding to the DEM's stored unit.
std::string OracleFaults(const std::string& source, const std::string& output, double toleranceM = 0.001) {
  std::string report;
  const int code = tvtest::RunCommand(std::string(kPython) + " " + kOracles + "geotiff_output_oracle.py '" + source +
                                          "' '" + output + "' 100 " + std::to_string(toleranceM) + " 2>&1",
                                      &report);
  return code == 0 ? std::string() : report.empty() ? "oracle exit " + std::to_string(code) : report;
}

// Every output the tests judge: GeoTIFF of both sample types, and BSQ.
struct Output {
  const char* what;
  std::vector<std::string> options;
  const char* file;
};
const Output kOutputs[] = {
    {"GeoTIFF Int16", {"--format", "geotiff"}, "out.tif"},
    {"GeoTIFF Float32", {"--format", "geotiff", "--z-type", "float32"}, "out32.tif"},
    {"BSQ with its header", {"--format", "bsq"}, "out.bsq"},
};

void JudgeEveryOutput(const tvtest::TempDir& dir, const std::string& input, const std::string& gdalSource,
                      std::vector<std::string> readOptions = {}) {
  // Half the stored unit, as `info` reports it.
  std::vector<std::string> infoArgs = {"info", input};
  infoArgs.insert(infoArgs.end(), readOptions.begin(), readOptions.end());
  const tvtest::CliRun info = tvtest::RunCli(infoArgs);
  ASSERT_EQ(info.code, 0) << info.err;
  const auto at = info.out.find("z_units       : ");
  ASSERT_NE(at, std::string::npos) << info.out;
  const int zUnits = std::stoi(info.out.substr(at + 16));
  const double toleranceM = 0.5 * tv::ZUnitFactor(zUnits) + 0.001;
  for (const Output& o : kOutputs) {
    SCOPED_TRACE(o.what);
    std::vector<std::string> args = {"convert", input, dir.File(o.file), "--quiet", "--overwrite"};
    args.insert(args.end(), o.options.begin(), o.options.end());
    args.insert(args.end(), readOptions.begin(), readOptions.end());
    const tvtest::CliRun r = tvtest::RunCli(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(OracleFaults(gdalSource, dir.File(o.file), toleranceM), "");
  }
}

class OutputPeers : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HaveGdal()) TV_ORACLE_MISSING() << "GDAL (its tools and python bindings) or numpy is not installed";
  }
  tvtest::FreshHome home;
};

TEST_F(OutputPeers, GdalWrittenGridsInEverySystemTheReaderPlaces) {
  // UTM north and south on WGS 84, WGS 72, NAD27 and NAD83, and
  // latitude/longitude on WGS 84, NAD83 and NAD27.
  const int systems[] = {32632, 32733, 32217, 26717, 26910, 4326, 4269, 4267};
  for (const int epsg : systems) {
    SCOPED_TRACE("EPSG:" + std::to_string(epsg));
    tvtest::TempDir dir;
    const std::string source = dir.File("source.tif");
    std::string log;
    ASSERT_EQ(tvtest::RunCommand(std::string(kPython) + " " + kOracles + "make_placed_geotiff.py " +
                                     std::to_string(epsg) + " '" + source + "' 2>&1",
                                 &log),
              0)
        << log;
    JudgeEveryOutput(dir, source, source);
  }
}

TEST_F(OutputPeers, SRTMTileAndZippedTile) {
  tvtest::TempDir dir;
  const std::string tile = dir.File("N46E007.hgt");
  std::string log;
  ASSERT_EQ(tvtest::RunCommand(std::string(kPython) + " " + kOracles + "make_srtm_tile.py '" + tile + "' 1201 2>&1",
                               &log),
            0)
      << log;
  JudgeEveryOutput(dir, tile, tile);
  const std::string zipped = dir.File("N46E007.hgt.zip");
  ASSERT_EQ(tvtest::RunCommand(std::string(kPython) + " -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w',"
                                   "zipfile.ZIP_DEFLATED); z.write(sys.argv[2],'N46E007.hgt'); z.close()\" '" +
                                   zipped + "' '" + tile + "'"),
            0);
  JudgeEveryOutput(dir, zipped, tile);
}

TEST_F(OutputPeers, PublicSamples) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "the public samples (../shared/testdata) are absent";
  struct Sample {
    const char* file;
    const char* gdalSource;  // what GDAL reads for the comparison, when not the file
    std::vector<std::string> readOptions;
  };
  // Left out: geotiff/warp_52_dem.tif (Web Mercator, which the GeoTIFF
  // reader does not place yet); the USGS geographic samples whose datum
  // field is blank (this program reads them as WGS 72, GDAL as NAD27); and
  // the samples the readers refuse.
  const std::vector<Sample> samples = {
      {"geotiff/float32.tif", nullptr, {}},
      {"geotiff/int16.tif", nullptr, {}},
      {"geotiff/test_gdalwarp_lib_129_upper_left.tif", nullptr, {}},
      {"dted/n43.dt0", nullptr, {}},
      {"dted/n43_bad_crc.dt0", nullptr, {}},
      {"dted/n43_wgs72.dt0", nullptr, {}},
      {"dted/n43_partial_cols.dt0", nullptr, {"--accept-partial"}},
      {"usgsdem/39109h1_truncated.dem", nullptr, {"--accept-partial"}},
      {"usgsdem/usgsdem_with_extra_values_at_end_of_profile.dem", nullptr, {}},
      {"usgsdem/usgsdem_with_spaces_after_byte_864.dem", nullptr, {}},
      {"sdts/STDS_1107834_truncated.tar.gz", "sdts/STDS_1107834_truncated/1107CATD.DDF", {}},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.file);
    tvtest::TempDir dir;
    const std::string file = data + "/" + s.file;
    if (!tv::FileExists(file)) TV_SKIP_NO_SAMPLES() << file << " is absent";
    JudgeEveryOutput(dir, file, data + "/" + (s.gdalSource ? s.gdalSource : s.file), s.readOptions);
  }
}

TEST_F(OutputPeers, TheOracleSeesAMisplacedGrid) {
  // The same heights a cell apart must not pass.
  tvtest::TempDir dir;
  std::string log;
  ASSERT_EQ(tvtest::RunCommand(std::string(kPython) + " " + kOracles + "make_placed_geotiff.py 32632 '" +
                                   dir.File("a.tif") + "' 2>&1 && gdal_translate -q -a_ullr 500040 5200020 501870 "
                                   "5198610 '" + dir.File("a.tif") + "' '" + dir.File("b.tif") + "' 2>&1",
                               &log),
            0)
      << log;
  EXPECT_NE(OracleFaults(dir.File("a.tif"), dir.File("b.tif")), "");
}

}  // namespace
