// Files written here, read back by GDAL: identical cells, grid points and
// nodata; and read back here to the same stored values.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "export/usgs_ascii_writer.h"
#include "geodesy/datum.h"
#include "import/usgs_ascii_reader.h"
#include "shell/settings.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

constexpr std::int16_t M = tv::kMissingElev;

struct XYZ {
  double x, y, z;
};

// The spacing is counted in xyUnits: 5 with tenths of an arc-second means 0.5 arc-second.
struct Case {
  const char* what;
  bool geographic;
  std::uint8_t xyUnits, zUnits, spacing;
  int cols, rows;
};

class WrittenHereReadByGdal : public ::testing::Test {
protected:
  void SetUp() override {
    if (!tvtest::HaveCommand("gdal_translate")) TV_ORACLE_MISSING() << "GDAL (gdal_translate) is not installed";
    tv::ResetSettings(false);
    tv::InitDatumTables();
  }
};

// Values with negatives, voids inside and at the ends of columns, and one
// column (the second) with no value at all.
std::int16_t Value(int c, int r, int rows) {
  if (c == 1) return M;
  if (r == 0 && c == 0) return M;
  if (r == rows - 1 && c == 2) return M;
  // Scatters voids through the grid: column 3, row 4 gives 21 + 12 = 33, a multiple of 11, so that
  // cell is missing.
  if ((c * 7 + r * 3) % 11 == 0) return M;
  // Results run from -200 to 699. Column 0, row 1 gives 17 - 200 = -183.
  return std::int16_t((c * 131 + r * 17) % 900 - 200);
}

TEST_F(WrittenHereReadByGdal, CellsGridPointsAndNodata) {
  const Case cases[] = {
      {"UTM, a 147-row column", false, tv::kXYMeters, 0, 30, 4, 147},
      {"UTM in decimetres", false, tv::kXYMeters, 5, 30, 3, 5},
      {"UTM in centimetres", false, tv::kXYMeters, 9, 10, 3, 5},
      {"geographic 3 arc-seconds", true, tv::kXYArcSeconds, 0, 3, 4, 6},
      {"geographic 0.5 arc-second spacing", true, tv::kXYTenthArcSec, 0, 5, 4, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tvtest::TempDir dir;
    tv::tDEMDataSet dem;
    auto& h = dem.DEMHeader;
    dem.DEMName = "PEER";
    h.GridKind = c.geographic ? tv::kLatLongBasedGrid : tv::kUTMBasedGrid;
    h.XYUnits = c.xyUnits;
    h.ZUnits = c.zUnits;
    h.SpacingX = h.SpacingY = c.spacing;
    h.ColCount = std::int16_t(c.cols);
    h.RowCount = std::int16_t(c.rows);
    h.UTMZone = 17;
    h.DatumIndex = tv::kDatumWGS84;
    if (c.geographic) {
      const double perDegree = tv::XYUnitsPerDegree(c.xyUnits);
      h.SWCornerX = std::int32_t(-77 * perDegree);
      h.SWCornerY = std::int32_t(38 * perDegree);
    } else {
      h.SWCornerX = 600000;
      h.SWCornerY = 4000020;  // grid points on multiples of the spacing
    }
    ASSERT_TRUE(dem.AllocateGrid());
    for (int col = 0; col < c.cols; ++col)
      for (int row = 0; row < c.rows; ++row) dem.Columns[std::size_t(col)][std::size_t(row)] = Value(col, row, c.rows);
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();
    const std::string path = dir.File("here.dem");
    tvtest::WriteFile(path, tv::USGSASCIIBytes(dem));

    std::string info;
    tvtest::RunCommand("gdalinfo '" + path + "' 2>&1", &info);
    EXPECT_NE(info.find("NoData Value=-32767"), std::string::npos) << info;
    ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -of XYZ '" + path + "' '" + dir.File("c.xyz") + "' 2>&1"), 0);
    std::vector<XYZ> cells;
    std::istringstream in(tvtest::ReadFile(dir.File("c.xyz")));
    XYZ x{};
    while (in >> x.x >> x.y >> x.z) cells.push_back(x);
    ASSERT_EQ(cells.size(), std::size_t(c.cols * c.rows));

    const double zScale = tv::ZUnitFactor(c.zUnits);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int col = int(i % std::size_t(c.cols));
      const int row = c.rows - 1 - int(i / std::size_t(c.cols));
      if (c.geographic) {
        const auto [lat, lon] = dem.GridToLatLong({double(col), double(row)});
        EXPECT_NEAR(cells[i].x, lon, 1e-9);
        EXPECT_NEAR(cells[i].y, lat, 1e-9);
      } else {
        const auto [e, n] = dem.GridToProjected({double(col), double(row)});
        EXPECT_NEAR(cells[i].x, e, 1e-6);
        EXPECT_NEAR(cells[i].y, n, 1e-6);
      }
      const std::int16_t v = dem.Columns[std::size_t(col)][std::size_t(row)];
      if (v == M)
        EXPECT_EQ(cells[i].z, -32767) << col << "," << row;
      else
        EXPECT_NEAR(cells[i].z, v * zScale, 1e-4) << col << "," << row;
    }

    // And back here: the same stored values, unit and corner.
    tv::tDEMDataSet back;
    back.DEMFileName = path;
    ASSERT_EQ(tv::ReadUSGSASCIIDEM(back, path), tv::tReadOutcome::Loaded);
    EXPECT_EQ(back.DEMHeader.ZUnits, c.zUnits);
    if (c.xyUnits != tv::kXYTenthArcSec) {  // half arc-seconds round to whole ones here
      EXPECT_EQ(back.DEMHeader.SWCornerX, h.SWCornerX);
      EXPECT_EQ(back.DEMHeader.SWCornerY, h.SWCornerY);
      EXPECT_EQ(back.Columns, dem.Columns);
    }
  }
}

}  // namespace
