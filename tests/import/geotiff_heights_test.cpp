// GeoTIFFs whose numbers are not plain metres, written by GDAL at test
// time: a band scale and offset, vertical systems in feet, unsigned values
// beyond what 16-bit heights hold, and floats on the rounding edge. Every
// cell must be GDAL's height in metres (raw x scale + offset, x the foot)
// within half a stored unit, the corner must stay where GDAL puts the
// south-west cell centre, and what cannot be stored is refused with the
// reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "core/dem_dataset.h"
#include "core/reader_registry.h"
#include "geodesy/datum_tables.h"
#include "import/tiff_heights.h"
#include "import/tiff_image.h"
#include "shell/settings.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// Writes OUT (37 x 29 cells, 60 m, a UTM zone 18 grid) with gdal_translate
// from a numpy pattern, then GDAL's own reading of OUT: "<out>.bin" holds
// the heights in metres (float64, north row first, NaN where missing) and
// "<out>.txt" the geotransform.
const char* const kMakeScript = R"PY(
import sys, numpy as np
from osgeo import gdal, osr
gdal.UseExceptions()
out, dtype, pattern, srs, scale, offset = sys.argv[1:7]
extra = sys.argv[7:]
cols, rows = 37, 29
n = np.arange(cols * rows, dtype=np.float64).reshape(rows, cols)
if pattern == 'wide':        # the whole unsigned range, 0 .. 65535
    z = np.round(n * 65535 / n.max())
elif pattern == 'decimetres':  # -5000 .. 32000, the signed range heights use
    z = np.round(-5000 + n * 37000 / n.max())
elif pattern == 'feet':      # -300 .. 14000
    z = np.round(-300 + n * 14300 / n.max())
elif pattern == 'edges':     # twentieths of a metre from 320 to about 3160 m
    z = np.round((320 + n * 2.65) * 20) / 20
else:                        # 10 .. 1832
    z = np.round(10 + n * 1.7)
z[3, 5] = 65535 if dtype == 'UInt16' else (np.nan if dtype == 'Float32' else 1234)
types = {'Int16': gdal.GDT_Int16, 'UInt16': gdal.GDT_UInt16, 'Float32': gdal.GDT_Float32}
mem = gdal.GetDriverByName('MEM').Create('', cols, rows, 1, types[dtype])
mem.SetGeoTransform((440720, 60, 0, 3751320, 0, -60))
s = osr.SpatialReference(); s.SetFromUserInput(srs)
mem.SetProjection(s.ExportToWkt())
band = mem.GetRasterBand(1)
band.WriteArray(z)
if scale != '-': band.SetScale(float(scale))
if offset != '-': band.SetOffset(float(offset))
nodata = None
opts = []
for e in extra:
    if e.startswith('-nodata='): nodata = float(e[8:])
    elif e.startswith('-unit='): band.SetUnitType(e[6:].replace('_', ' '))
    else: opts.append(e)
gdal.Translate(out, mem, format='GTiff', creationOptions=opts, noData=nodata)
ds = gdal.Open(out)
b = ds.GetRasterBand(1)
raw = b.ReadAsArray().astype('<f8')
m = raw * (b.GetScale() or 1.0) + (b.GetOffset() or 0.0)
unit = (b.GetUnitType() or 'metre').lower()
feet = {'metre': 1.0, 'm': 1.0, 'foot': 0.3048, 'ft': 0.3048, 'us survey foot': 1200.0 / 3937.0,
        'british foot (1936)': 0.3048007491}
m = m * feet[unit]
nd = b.GetNoDataValue()
if nd is not None: m[raw == nd] = np.nan
if dtype == 'Int16': m[np.abs(raw) > 32000] = np.nan
m.astype('<f8').tofile(out + '.bin')
with open(out + '.txt', 'w') as f:
    f.write(' '.join(repr(v) for v in ds.GetGeoTransform()) + '\n' + unit + '\n')
)PY";

// One row of a test table. The text fields are pasted into the script's command line in the order
// the script unpacks them, so options may hold several words separated by spaces. Check takes a
// negative zUnits to mean that the read must fail with refusal somewhere in its reason; otherwise
// refusal is not looked at.
struct HeightCase {
  const char* name;
  const char* type;
  const char* pattern;
  const char* srs;
  const char* scale;   // "-": none set
  const char* offset;  // "-": none set
  const char* options;
  int zUnits;          // expected stored unit; -1 when refused
  const char* refusal; // part of the reason when refused
};

class GeoTIFFHeights : public ::testing::Test {
protected:
  void SetUp() override {
    // The probe uses the same /usr/bin/python3 that Make runs, since having gdal_translate on the
    // path says nothing about the Python bindings.
    if (!tvtest::HaveCommand("gdal_translate") ||
        tvtest::RunCommand("/usr/bin/python3 -c 'import numpy; from osgeo import gdal' 2>/dev/null") != 0)
      TV_ORACLE_MISSING() << "GDAL's Python bindings with numpy are not installed";
    tvtest::WriteFile(tmp_.File("make.py"), kMakeScript);
    tv::ResetSettings(false);
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::LoadDatumTables("", "");
  }

  // GDAL's heights in metres and its geotransform for the written file.
  bool Make(const HeightCase& c, std::vector<double>& metres, double gt[6]) {
    // The file is named after the case, so names must differ within a table for each case to keep
    // its own files.
    const std::string out = tmp_.File(c.name);
    // Only the paths and the system are quoted. The options are left for the shell to split into
    // words, which is why a unit such as US_survey_foot is written with underscores that the
    // script turns back into blanks.
    const std::string cmd = "/usr/bin/python3 '" + tmp_.File("make.py") + "' '" + out + "' " +
                            c.type + " " + c.pattern + " '" + c.srs + "' " + c.scale + " " +
                            c.offset + " " + c.options + " 2>&1";
    std::string output;
    if (tvtest::RunCommand(cmd, &output) != 0) {
      ADD_FAILURE() << "GDAL could not write " << c.name << ": " << output;
      return false;
    }
    const std::string bin = tvtest::ReadFile(out + ".bin");
    metres.resize(bin.size() / 8);
    // The script writes little-endian float64 and the bytes are copied unswapped, so this needs a
    // little-endian host. A full file is 37 x 29 = 1073 values, 8584 bytes.
    std::memcpy(metres.data(), bin.data(), metres.size() * 8);
    std::istringstream txt(tvtest::ReadFile(out + ".txt"));
    for (int i = 0; i < 6; ++i) txt >> gt[i];
    return true;
  }

  void Check(const HeightCase& c) {
    SCOPED_TRACE(c.name);
    std::vector<double> metres;
    double gt[6] = {};
    if (!Make(c, metres, gt)) return;
    tv::ScriptedSession s;
    tv::ScopedSession scoped(s);
    tv::tDEMDataSet dem;
    const tv::tReadResult outcome = tv::ReadGeoTIFF(dem, tmp_.File(c.name));
    // A refusal must leave nothing half loaded: besides the outcome and the reason, the data set
    // may not hold a grid.
    if (c.zUnits < 0) {
      EXPECT_EQ(outcome, tv::tReadOutcome::Failed);
      EXPECT_NE(outcome.reason.find(c.refusal), std::string::npos)
          << outcome.reason;
      EXPECT_FALSE(dem.HasGrid());
      return;
    }
    ASSERT_EQ(outcome, tv::tReadOutcome::Loaded) << outcome.reason;
    const tv::tDEMHeader& h = dem.DEMHeader;
    // The size is asserted before the cells are visited, because the loops below index both grids
    // with fixed counts. A failed assertion leaves Check only, so the caller's next case still
    // runs.
    ASSERT_EQ(h.ColCount, 37);
    ASSERT_EQ(h.RowCount, 29);
    EXPECT_EQ(h.ZUnits, c.zUnits);
    EXPECT_EQ(h.UTMZone, 18);
    // GDAL's origin is the outer corner of the north-west cell, so the centre lies half a step in:
    // 440720 + 30 = 440750 east, and 3751320 - 28.5 x 60 = 3749610 north for the last of 29 rows.
    EXPECT_DOUBLE_EQ(tv::CornerEastingM(h), gt[0] + 0.5 * gt[1]);
    EXPECT_DOUBLE_EQ(tv::CornerNorthingM(h), gt[3] + 28.5 * gt[5]);
    // Metres per stored unit. Dividing GDAL's height by it puts the tolerance in stored units:
    // with a unit of 0.1 m, 12.34 m is 123.4 units, so 123 passes and 124 does not.
    const double unit = tv::ZUnitFactor(h.ZUnits);
    int bad = 0;
    for (int row = 0; row < 29 && bad < 5; ++row)
      for (int col = 0; col < 37 && bad < 5; ++col) {
        const double want = metres[std::size_t(row) * 37 + std::size_t(col)];
        // GDAL's row 0 is the north row and the data set's row 0 the south row, so file row 0 is
        // compared with stored row 28.
        const int got = dem.Z(col, 28 - row);
        // Within half a stored unit; an exact half may round either way.
        const bool ok = std::isnan(want) ? got == tv::kMissingElev
                                         : got != tv::kMissingElev &&
                                               std::fabs(got - want / unit) <= 0.5 + 1e-6;
        if (!ok) {
          ++bad;
          ADD_FAILURE() << "file row " << row << " column " << col << ": stored " << got << " x "
                        << unit << " m, GDAL says " << want << " m";
        }
      }
  }

  tvtest::TempDir tmp_;
  tvtest::FreshHome home_;
};

// The limit applies to the height in metres, not to the raw number. Raw 65535 in metres is
// refused, and making it the no-data value does not help, as the next highest cell is still 65474.
// Scaled by 0.1 the same cells reach only about 6547 m and load. In the last row only the no-data
// value is out of range, so it must not count towards the limit.
TEST_F(GeoTIFFHeights, UnsignedValuesBeyondSignedHeightsAreStoredOrRefused) {
  const HeightCase cases[] = {
      {"wide.tif", "UInt16", "wide", "EPSG:26918", "-", "-", "", -1, "0 to 32000 m"},
      {"wide_nodata.tif", "UInt16", "wide", "EPSG:26918", "-", "-", "-nodata=65535", -1, "0 to 32000 m"},
      {"wide_decimetres.tif", "UInt16", "wide", "EPSG:26918", "0.1", "-", "-nodata=65535", 0, ""},
      {"fits_nodata.tif", "UInt16", "plain", "EPSG:26918", "-", "-", "-nodata=65535", 0, ""},
  };
  for (const HeightCase& c : cases) Check(c);
}

// The heights are twentieths of a metre, which fall on half units when stored in tenths. The
// second cell, 322.65, is held as a float just below that value: times ten in double it is
// 3226.49994 and rounds to 3226, while a single-precision product becomes 3226.5 and may round to
// 3227, outside the tolerance.
TEST_F(GeoTIFFHeights, FloatsAreRoundedInDoublePrecision) {
  const HeightCase cases[] = {
      {"edges.tif", "Float32", "edges", "EPSG:26918", "-", "-", "", 5, ""},
      {"edges_lzw.tif", "Float32", "edges", "EPSG:26918", "-", "-", "COMPRESS=LZW PREDICTOR=3", 5, ""},
  };
  for (const HeightCase& c : cases) Check(c);
}

// Raw values run from -5000 to 32000. With scale 0.1 the top is 3200 m, exactly 32000 tenths; with
// the offset of -500 it is 2700 m. The scaled floats reach about 6422 m and so expect another
// unit, and scale 10 gives 320000 m, which is refused.
TEST_F(GeoTIFFHeights, BandScaleAndOffsetGiveTheHeights) {
  const HeightCase cases[] = {
      // Decimetres up to exactly 3200 m stay exact decimetres.
      {"decimetres.tif", "Int16", "decimetres", "EPSG:26918", "0.1", "-", "", 5, ""},
      {"offset.tif", "Int16", "decimetres", "EPSG:26918", "0.1", "-500", "", 5, ""},
      {"offset_only.tif", "Int16", "plain", "EPSG:26918", "-", "-500", "", 5, ""},
      {"float_scaled.tif", "Float32", "edges", "EPSG:26918", "2", "100", "TILED=YES", 0, ""},
      {"too_high.tif", "Int16", "decimetres", "EPSG:26918", "10", "-", "", -1, "-32000 to 32000 m"},
  };
  for (const HeightCase& c : cases) Check(c);
}

// Scale and offset come first and give feet; the foot is applied last. In the scaled row with
// offset -20, raw 14000 is 1400 - 20 = 1380 ft, or 420.6 m; taking the offset as metres would give
// 406.7 m.
TEST_F(GeoTIFFHeights, VerticalUnitsInFeetAreConvertedToMetres) {
  const HeightCase cases[] = {
      {"ftus.tif", "Int16", "feet", "EPSG:26918+6360", "-", "-", "", 0, ""},
      {"ft.tif", "Int16", "feet", "EPSG:26918+8228", "-", "-", "ENDIANNESS=BIG", 0, ""},
      {"ftus_keys.tif", "Int16", "feet", "EPSG:26918+6360", "-", "-", "GEOTIFF_VERSION=1.0", 0, ""},
      {"ftus_scaled.tif", "Int16", "feet", "EPSG:26918+6360", "0.1", "-20", "", 5, ""},
      {"ftus_float.tif", "Float32", "edges", "EPSG:26918+6360", "-", "-", "", 5, ""},
      {"navd88_metres.tif", "Int16", "feet", "EPSG:26918+5703", "-", "-", "", 0, ""},
      // A foot we do not convert is refused, not read as metres.
      {"british_feet.tif", "Int16", "feet", "EPSG:32629+5754", "-", "-", "", -1, "code 9095"},
      // The band's unit as GDAL keeps it in its metadata, over the keys'.
      {"unit_ft.tif", "Int16", "feet", "EPSG:26918", "-", "-", "-unit=ft", 0, ""},
      {"unit_ftus_scaled.tif", "Int16", "feet", "EPSG:26918", "0.1", "-", "-unit=US_survey_foot", 5, ""},
      {"unit_over_keys.tif", "Int16", "feet", "EPSG:26918+6360", "-", "-", "-unit=m", 0, ""},
  };
  for (const HeightCase& c : cases) Check(c);
}

// Items for another sample, or with no sample attribute, are ignored. So are a scale that reads
// "nan" and an item whose closing tag is absent. In the last case xrole must not be mistaken for
// role, and the blanks around 7 are accepted.
TEST(GDALBandMetadata, OnlyTheFirstBandsItemsCount) {
  const double none = std::nan("");
  struct Case {
    const char* xml;
    double scale, offset;
    const char* unit;
  } cases[] = {
      {"<GDALMetadata>\n  <Item name=\"OFFSET\" sample=\"0\" role=\"offset\">-500</Item>\n"
       "  <Item name=\"SCALE\" sample=\"0\" role=\"scale\">0.100000000000000006</Item>\n"
       "  <Item name=\"UNITTYPE\" sample=\"0\" role=\"unittype\">US survey foot</Item>\n</GDALMetadata>",
       0.1, -500, "US survey foot"},
      {"<GDALMetadata><Item name=\"SCALE\" sample=\"1\" role=\"scale\">3</Item>"
       "<Item name=\"SCALE\" role=\"scale\">4</Item></GDALMetadata>", none, none, ""},
      {"<GDALMetadata><Item name=\"SCALE\" sample=\"0\" role=\"scale\">nan</Item>"
       "<Item name=\"OFFSET\" sample=\"0\" role=\"offset\">12.5", none, none, ""},
      {"<GDALMetadata><Item name=\"x\" sample=\"0\" xrole=\"scale\" role=\"offset\"> 7 </Item>", none, 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    const tv::tGDALBandMetadata m = tv::ReadGDALBandMetadata(c.xml);
    // NaN stands for a value that was not given. It never compares equal, even to itself, so it
    // needs its own test.
    if (std::isnan(c.scale)) EXPECT_TRUE(std::isnan(m.scale)) << m.scale;
    else EXPECT_DOUBLE_EQ(m.scale, c.scale);
    if (std::isnan(c.offset)) EXPECT_TRUE(std::isnan(m.offset)) << m.offset;
    else EXPECT_DOUBLE_EQ(m.offset, c.offset);
    EXPECT_EQ(m.unitType, c.unit);
  }
}

}  // namespace
