// What the GIS import and grid reader tests share: a batch session that
// answers the dialogs, GDAL's reading of a file, and a written DEM read back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "geodesy/datum.h"
#include "shell/batch_session.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "support/test_env.h"

namespace gistest {

// Default settings, the datum tables and a session log in `dir`.
inline void PrepareSettings(const tvtest::TempDir& dir) {
  tv::ResetSettings(false);
  tv::InitDatumTables();
  tv::SetSessionLogFile(dir.File("log.txt"));
}

// Installs a quiet batch session for the scope; answers are set on it.
class Answers {
public:
  Answers() {
    session.SetQuiet(true);
    session.SetEchoMessages(false);
    previous_ = tv::SetSession(&session);
  }
  ~Answers() { tv::SetSession(previous_); }
  Answers& Set(const std::string& prompt, const std::string& value) {
    session.SetAnswer(prompt, value);
    return *this;
  }
  tv::BatchSession session;

private:
  tv::SessionServices* previous_;
};

// A raster as GDAL reads it: values north row first.
struct PeerGrid {
  int cols = 0, rows = 0;
  double gt[6] = {};
  bool hasNoData = false;
  double noData = 0;
  std::vector<double> values;
  double At(int col, int rowFromNorth) const { return values[std::size_t(rowFromNorth * cols + col)]; }
  bool Missing(int col, int rowFromNorth) const {
    const double v = At(col, rowFromNorth);
    return std::isnan(v) || (hasNoData && v == noData);
  }
};

inline PeerGrid GdalRead(const std::string& path) {
  std::string out;
  const int rc = tvtest::RunCommand(
      "/usr/bin/python3 -c \"import sys\nfrom osgeo import gdal\nds=gdal.Open(sys.argv[1])\n"
      "b=ds.GetRasterBand(1)\na=b.ReadAsArray().astype(float)\nnd=b.GetNoDataValue()\n"
      "print(ds.RasterXSize, ds.RasterYSize, *ds.GetGeoTransform(), 0 if nd is None else 1, "
      "0 if nd is None else repr(float(nd)))\nprint(' '.join(repr(float(v)) for v in a.ravel()))\" '" +
          path + "' 2>&1",
      &out);
  PeerGrid g;
  EXPECT_EQ(rc, 0) << out;
  std::istringstream in(out);
  int has = 0;
  in >> g.cols >> g.rows;
  for (double& v : g.gt) in >> v;
  in >> has >> g.noData;
  g.hasNoData = has != 0;
  std::string token;
  while (in >> token) g.values.push_back(token == "nan" ? NAN : std::stod(token));
  EXPECT_EQ(g.values.size(), std::size_t(g.cols) * std::size_t(g.rows)) << out.substr(0, 300);
  return g;
}

// Every cell of `dem` against the peer's: missing where the peer has no
// data, otherwise the peer value times `factor`, rounded.
inline void ExpectSameCells(const tv::tDEMDataSet& dem, const PeerGrid& g, double factor) {
  ASSERT_EQ(dem.DEMHeader.ColCount, g.cols);
  ASSERT_EQ(dem.DEMHeader.RowCount, g.rows);
  int bad = 0;
  for (int r = 0; r < g.rows && bad < 5; ++r)
    for (int c = 0; c < g.cols && bad < 5; ++c) {
      const std::int16_t ours = dem.Z(c, g.rows - 1 - r);
      // Values whose scaled form leaves the 16-bit range are missing too.
      const double scaled = g.Missing(c, r) ? 1e9 : std::round(g.At(c, r) * factor);
      const long want = scaled < -32767 || scaled > 32765 ? tv::kMissingElev : long(scaled);
      if (ours != want) {
        ++bad;
        ADD_FAILURE() << "cell col " << c << " row from north " << r << ": ours " << ours
                      << ", peer " << want;
      }
    }
}

inline bool ReadNative(const std::string& path, tv::tDEMDataSet& dem) {
  dem.DEMFileName = path;
  return tv::ReadDEMFile(dem, path) == tv::tReadOutcome::Loaded;
}

inline bool HavePeer() { return tvtest::HaveCommand("gdal_translate") && tvtest::HaveCommand("/usr/bin/python3"); }

}  // namespace gistest
