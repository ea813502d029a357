// GeoTIFFs written by GDAL at test time with the layouts, byte orders,
// compressions and sample types a user will meet, read by our own reader:
// every cell equal to GDAL's reading of the same file, the corner at GDAL's
// south-west cell centre, and the layouts we do not read refused with their
// reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "core/reader_registry.h"
#include "geodesy/datum_tables.h"
#include "import/tiff_image.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// Makes OUT with gdal_translate from a 37 x 29 grid (both counts off the
// 16-cell tile size), then writes GDAL's own reading of OUT: "<out>.bin"
// (float64 cells, north row first) and "<out>.txt" (geotransform, nodata).
const char* const kMakeScript = R"PY(
import sys, numpy as np
from osgeo import gdal, osr
gdal.UseExceptions()
out, dtype, srs, bands, step = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), float(sys.argv[5])
west, north = float(sys.argv[6]), float(sys.argv[7])
extra = sys.argv[8:]
cols, rows = 37, 29
y, x = np.mgrid[0:rows, 0:cols].astype(float)
z = 100 + 37 * x - 11 * y + 0.37 * x * y
if dtype == 'Float32':
    z = z / 7.0 - 40
    z[3, 5] = np.nan
elif dtype == 'Int16':
    z = np.round(z) - 500
    z[3, 5] = -32767
    z[4, 6] = -32000
elif dtype == 'UInt16':
    # Up to 30685 m, with the nodata value far above what int16 holds.
    z = np.round(z) * 17
    z[3, 5] = 65535
elif dtype == 'Int32':
    # Beyond what int16 holds before the storage unit's scaling.
    z = np.round(z * 13) - 4000
    z[3, 5] = -99999
elif dtype == 'UInt32':
    z = np.round(z * 3)
elif dtype == 'Float64':
    z = z / 7.0 - 40 + 1e-9
    z[3, 5] = np.nan
types = {'Int16': gdal.GDT_Int16, 'UInt16': gdal.GDT_UInt16, 'Float32': gdal.GDT_Float32,
         'Int32': gdal.GDT_Int32, 'UInt32': gdal.GDT_UInt32, 'Float64': gdal.GDT_Float64,
         'Byte': gdal.GDT_Byte, 'CInt16': gdal.GDT_CInt16}
mem = gdal.GetDriverByName('MEM').Create('', cols, rows, bands, types[dtype])
flip = [e[6:] for e in extra if e.startswith('-flip=')]
if 'south' in flip:
    # Row 0 is the south row: a positive y step from the south edge.
    mem.SetGeoTransform((west, step, 0, north - rows * step, 0, step))
elif 'east' in flip:
    # Column 0 is the east column: a negative x step from the east edge.
    mem.SetGeoTransform((west + cols * step, -step, 0, north, 0, -step))
else:
    mem.SetGeoTransform((west, step, 0, north, 0, -step))
s = osr.SpatialReference(); s.SetFromUserInput(srs)
mem.SetProjection(s.ExportToWkt())
for b in range(bands):
    # Later bands differ, so that reading the wrong one shows.
    mem.GetRasterBand(b + 1).WriteArray(z + 1000 * b)
opts = [e for e in extra if not e.startswith('-')]
args = [e for e in extra if e.startswith('-')]
nodata = None
mo = []
for a in args:
    if a.startswith('-nodata='):
        nodata = float(a[8:])
    if a.startswith('-mo='):
        mo.append(a[4:])
gdal.Translate(out, mem, format='GTiff', creationOptions=opts, noData=nodata, metadataOptions=mo)
ds = gdal.Open(out)
a = ds.GetRasterBand(1).ReadAsArray().astype('<f8')
a.tofile(out + '.bin')
nd = ds.GetRasterBand(1).GetNoDataValue()
with open(out + '.txt', 'w') as f:
    f.write(' '.join(repr(v) for v in ds.GetGeoTransform()) + '\n')
    f.write('none\n' if nd is None else repr(nd) + '\n')
)PY";

// What GDAL makes of a file it has just written, used as the expected result. The noData value
// means something only when haveNoData is set; otherwise it stays 0, which is also a valid height.
struct GdalReading {
  std::vector<double> cells;  // north row first
  double gt[6] = {};
  bool haveNoData = false;
  double noData = 0;
};

// Make writes a file and fills a GdalReading from it; a test then loads the same file with
// ReadGeoTIFF or LoadDEM and compares the two. Tests that only need the grid or the refusal use
// ReadGeoTIFF on a local data set. Those that check the corner's latitude and longitude go through
// LoadDEM, and close the DEMs again when done.
class GeoTIFFPeer : public ::testing::Test {
protected:
  void SetUp() override {
    // Both conditions are needed: the files are written through Python's osgeo module and numpy,
    // which a machine with only the GDAL command line tools does not have.
    if (!tvtest::HaveCommand("gdal_translate") ||
        tvtest::RunCommand("/usr/bin/python3 -c 'import numpy; from osgeo import gdal' 2>/dev/null") != 0)
      TV_ORACLE_MISSING() << "GDAL's Python bindings with numpy are not installed";
    tvtest::WriteFile(tmp_.File("make.py"), kMakeScript);
    tv::ResetSettings(false);
    // Set after the reset so that the reset cannot replace it. The corner tests depend on it,
    // since they compare SWLat and SWLong with positions on WGS84.
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::LoadDatumTables("", "");
  }

  // Writes the file with GDAL and reads GDAL's view of it back.
  bool Make(const std::string& name, const std::string& type, const std::string& srs,
            const std::string& options, GdalReading& r, int bands = 1, double step = 60,
            double west = 440720, double north = 3751320) {
    const std::string out = tmp_.File(name);
    std::ostringstream cmd;
    // Seventeen digits carry a double through text unchanged. The default six would do for whole
    // metres such as 440720, but would cut the geographic case's west edge from -77.00041667 to
    // -77.0004.
    cmd.precision(17);
    // The order must match the script's sys.argv positions. The system is in single quotes because
    // PROJ strings contain blanks and WKT contains double quotes. The options stay unquoted so
    // that the shell splits them; the script takes words starting with a dash as its own switches
    // and the rest as GDAL creation options.
    cmd << "/usr/bin/python3 '" << tmp_.File("make.py") << "' '" << out << "' " << type << " '"
        << srs << "' " << bands << " " << step << " " << west << " " << north << " " << options
        << " 2>&1";
    std::string output;
    if (tvtest::RunCommand(cmd.str(), &output) != 0) {
      // The failure is recorded here, with GDAL's own message, so callers in a loop can simply go
      // on to the next case when false comes back.
      ADD_FAILURE() << "GDAL could not write " << name << ": " << output;
      return false;
    }
    const std::string bin = tvtest::ReadFile(out + ".bin");
    r.cells.resize(bin.size() / 8);
    // Copied byte for byte: the script writes little-endian float64, so the host must be
    // little-endian too.
    std::memcpy(r.cells.data(), bin.data(), r.cells.size() * 8);
    std::istringstream txt(tvtest::ReadFile(out + ".txt"));
    // Python's repr prints the shortest text that reads back as the same double, so the
    // geotransform arrives without rounding and exact comparisons against it are possible.
    for (double& g : r.gt) txt >> g;
    std::string nd;
    // The second line is the word "none" when the band has no no-data value. It is read as text
    // first because std::stod would throw on that word.
    txt >> nd;
    r.haveNoData = nd != "none";
    if (r.haveNoData) r.noData = std::stod(nd);
    return true;
  }

  std::string Path(const std::string& name) const { return tmp_.File(name); }

  tvtest::TempDir tmp_;
  tvtest::FreshHome home_;
};

// Every cell against GDAL's value under our missing-value rules.
void ExpectCellsEqual(const tv::tDEMDataSet& dem, const GdalReading& r, bool isFloat,
                      bool isUnsigned, const std::string& what) {
  // The grid's own counts are used, then checked against the number of values GDAL gave, so that a
  // grid of the wrong size stops here and does not index past the end of cells.
  const int cols = dem.DEMHeader.ColCount, rows = dem.DEMHeader.RowCount;
  ASSERT_EQ(std::size_t(cols) * std::size_t(rows), r.cells.size()) << what;
  // Stored units per metre: 100 for centimetres, 1 for whole metres.
  const double factor = 1.0 / tv::ZUnitFactor(dem.DEMHeader.ZUnits);
  int mismatches = 0;
  for (int row = 0; row < rows && mismatches < 5; ++row)
    for (int col = 0; col < cols && mismatches < 5; ++col) {
      const double e = r.cells[std::size_t(row) * std::size_t(cols) + std::size_t(col)];
      // A cell must be missing when GDAL has NaN or the no-data value, or when an integer sample
      // is beyond 32000. The Int16 pattern has both sides of that edge: -32767 becomes missing
      // while -32000 is kept as a height. For callers that pass isFloat the magnitude rule is off,
      // and std::lround sends exact halves away from zero.
      long want;
      if (std::isnan(e) || (r.haveNoData && e == r.noData) || (!isFloat && std::fabs(e) > 32000) ||
          (isUnsigned && e > 32000))
        want = tv::kMissingElev;
      else
        want = std::lround(e * factor);
      // GDAL's rows start in the north and the data set's in the south, so with 29 rows file row 0
      // is stored row 28.
      const long got = dem.Z(col, rows - 1 - row);
      if (got != want) {
        ++mismatches;
        ADD_FAILURE() << what << ": file row " << row << " column " << col << " is " << got
                      << ", GDAL says " << e << " (x" << factor << " = " << want << ")";
      }
    }
}

// One file to write. A row that leaves out bands gets 1, so only the multi-band rows name a count.
struct LayoutCase {
  const char* name;
  const char* type;
  const char* options;
  int bands = 1;
};

// The rows vary byte order, strips or tiles, compression, predictor, sample type and band count
// over one pattern per type. With 16-cell tiles the 37 x 29 grid needs 3 x 2 tiles, whose last
// column carries 11 cells of padding and whose last row carries 3; a reader that takes padding for
// data fails the comparison.
TEST_F(GeoTIFFPeer, LayoutsAndCompressionsReadCellForCell) {
  const LayoutCase cases[] = {
      {"plain.tif", "Int16", ""},
      {"packbits.tif", "Int16", "COMPRESS=PACKBITS"},
      {"big_endian.tif", "Int16", "ENDIANNESS=BIG"},
      {"row_strips.tif", "Int16", "BLOCKYSIZE=1"},
      {"one_strip.tif", "Int16", "BLOCKYSIZE=29"},
      {"tiles.tif", "Int16", "TILED=YES BLOCKXSIZE=16 BLOCKYSIZE=16"},
      {"tiles_big_packbits.tif", "Int16", "TILED=YES BLOCKXSIZE=16 BLOCKYSIZE=16 ENDIANNESS=BIG COMPRESS=PACKBITS"},
      {"lzw.tif", "Int16", "COMPRESS=LZW"},
      {"lzw_predictor.tif", "Int16", "COMPRESS=LZW PREDICTOR=2 ENDIANNESS=BIG"},
      {"deflate.tif", "Int16", "COMPRESS=DEFLATE TILED=YES BLOCKXSIZE=16 BLOCKYSIZE=16"},
      {"uint16.tif", "UInt16", "COMPRESS=PACKBITS -nodata=65535"},
      {"float.tif", "Float32", ""},
      {"float_big_tiles.tif", "Float32", "TILED=YES BLOCKXSIZE=16 BLOCKYSIZE=16 ENDIANNESS=BIG"},
      {"float_lzw_fp.tif", "Float32", "COMPRESS=LZW PREDICTOR=3"},
      {"float_deflate_strips.tif", "Float32", "COMPRESS=DEFLATE BLOCKYSIZE=5"},
      {"nodata.tif", "Int16", "-nodata=900"},
      {"bigtiff.tif", "Int16", "BIGTIFF=YES"},
      {"bigtiff_big_endian_tiles.tif", "Int16", "BIGTIFF=YES ENDIANNESS=BIG TILED=YES BLOCKXSIZE=16 BLOCKYSIZE=16"},
      {"bigtiff_float_zstd_fp.tif", "Float32", "BIGTIFF=YES COMPRESS=ZSTD PREDICTOR=3 BLOCKYSIZE=4"},
      {"int32.tif", "Int32", "-nodata=-99999"},
      // A no-data value no integer holds: it matches no sample.
      {"int16_nodata_beyond_long.tif", "Int16", "-nodata=1e300"},
      {"int32_zstd_predictor.tif", "Int32", "COMPRESS=ZSTD PREDICTOR=2 ENDIANNESS=BIG -nodata=-99999"},
      {"uint32_lzma.tif", "UInt32", "COMPRESS=LZMA"},
      {"float64.tif", "Float64", ""},
      {"float64_deflate_fp.tif", "Float64", "COMPRESS=DEFLATE PREDICTOR=3"},
      {"float64_lzw_predictor2.tif", "Float64", "COMPRESS=LZW PREDICTOR=2 TILED=YES BLOCKXSIZE=16 BLOCKYSIZE=16"},
      {"float_deflate_predictor2.tif", "Float32", "COMPRESS=DEFLATE PREDICTOR=2"},
      {"float_predictor2_big.tif", "Float32", "COMPRESS=ZSTD PREDICTOR=2 ENDIANNESS=BIG"},
      {"zstd_tiles.tif", "Int16", "COMPRESS=ZSTD TILED=YES BLOCKXSIZE=16 BLOCKYSIZE=16"},
      {"lzma_predictor.tif", "Int16", "COMPRESS=LZMA PREDICTOR=2"},
      {"lerc_float.tif", "Float32", "COMPRESS=LERC"},
      {"lerc_deflate_tiles.tif", "Float32", "COMPRESS=LERC_DEFLATE TILED=YES BLOCKXSIZE=16 BLOCKYSIZE=16"},
      {"lerc_zstd_int16.tif", "Int16", "COMPRESS=LERC_ZSTD BLOCKYSIZE=8"},
      {"lerc_float64_big.tif", "Float64", "COMPRESS=LERC ENDIANNESS=BIG"},
      {"lerc_int32_strips.tif", "Int32", "COMPRESS=LERC BLOCKYSIZE=5 -nodata=-99999"},
      {"two_bands.tif", "Int16", "", 2},
      {"two_bands_by_band.tif", "Float32", "INTERLEAVE=BAND COMPRESS=DEFLATE PREDICTOR=3", 2},
      {"two_bands_lzw_predictor.tif", "Int16", "INTERLEAVE=PIXEL COMPRESS=LZW PREDICTOR=2", 2},
      {"three_bands_fp_tiles.tif", "Float32", "INTERLEAVE=PIXEL COMPRESS=ZSTD PREDICTOR=3 TILED=YES BLOCKXSIZE=16 BLOCKYSIZE=16", 3},
      {"two_bands_lerc.tif", "Int16", "INTERLEAVE=PIXEL COMPRESS=LERC_DEFLATE", 2},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    GdalReading r;
    // Make has already reported the failure, so the loop only moves on. The assertion on the
    // outcome below is stricter: it stands in the test body, so it ends the whole test.
    if (!Make(c.name, c.type, "EPSG:26711", c.options, r, c.bands)) continue;
    tv::ScriptedSession s;
    tv::ScopedSession scoped(s);
    tv::tDEMDataSet dem;
    const tv::tReadResult result = tv::ReadGeoTIFF(dem, Path(c.name));
    ASSERT_EQ(result.outcome, tv::tReadOutcome::Loaded)
        << result.reason;
    const tv::tDEMHeader& h = dem.DEMHeader;
    EXPECT_EQ(h.ColCount, 37);
    EXPECT_EQ(h.RowCount, 29);
    EXPECT_EQ(h.XYUnits, tv::kXYMeters);
    EXPECT_EQ(h.SpacingX, 60);
    EXPECT_EQ(h.SpacingY, 60);
    // The corner is the centre of the south-west cell, while GDAL's origin is the outer edge of
    // the north-west one: 440720 + 30 = 440750, and 3751320 - 1710 = 3749610.
    EXPECT_EQ(h.SWCornerX, std::lround(r.gt[0] + 0.5 * r.gt[1]));
    EXPECT_EQ(h.SWCornerY, std::lround(r.gt[3] + 28.5 * r.gt[5]));
    EXPECT_EQ(h.DatumCode(), "NAS-C");
    EXPECT_EQ(h.DatumIndex, tv::kDatumNAD27);
    EXPECT_EQ(h.UTMZone, 11);
    EXPECT_EQ(h.Hemisphere, 'N');
    const std::string type = c.type;
    // Used for the storage unit check below as well as for the missing-value rule, so the 32-bit
    // integers are added only in the call and do not count as floats here.
    const bool isFloat = type == "Float32" || type == "Float64";
    // 32-bit integers follow the float rule: heights beyond ±32000 in the
    // stored unit are missing, as for floats.
    ExpectCellsEqual(dem, r, isFloat || type == "Int32" || type == "UInt32", type == "UInt16",
                     c.name);
    // The float pattern runs from about -70 to 174 m. At 100 units to the metre, 32000 units reach
    // 320 m, so centimetres are the finest unit checked for here that still fits.
    if (isFloat) {
      EXPECT_EQ(h.ZUnits, tv::kZCentimetres) << "largest magnitude below 320 keeps centimetres";
    }
    // The pattern peaks at 13 x 1496.96 - 4000, about 15460 m. In tenths of a metre that would be
    // 154600, far past 16 bits, so only whole metres will do.
    if (type == "Int32") {
      EXPECT_EQ(h.ZUnits, tv::kZMetres) << "heights up to 19 km fit only whole metres";
    }
    // Each later band is 1000 higher than the one before, so reading the wrong band already fails
    // the cell comparison. This checks that the user is also told; it is enough that one of the
    // session's messages says so.
    if (c.bands > 1) {
      bool told = false;
      for (const std::string& m : s.messages) told = told || m.find("the first is read") != std::string::npos;
      EXPECT_TRUE(told) << "a multi-band file says which band it read";
    }
  }
}

// Files whose rows run from the south or whose columns run from the east
// (GDAL writes a transformation matrix for them) land with every cell where
// GDAL's geotransform puts it, and the corner at the south-west cell centre.
TEST_F(GeoTIFFPeer, FlippedGeotransformsArePlacedByTheirSteps) {
  // The switches are handled by the script, which moves the origin to the opposite edge and
  // reverses the sign of that step. The pattern is still written from the file's first row and
  // column, so its place on the ground is mirrored.
  struct Flip {
    const char* name;
    const char* type;
    const char* options;
  } cases[] = {
      {"south_up.tif", "Int16", "-flip=south"},
      {"south_up_float_tiles.tif", "Float32", "-flip=south TILED=YES BLOCKXSIZE=16 BLOCKYSIZE=16 COMPRESS=ZSTD"},
      {"east_first.tif", "Int16", "-flip=east COMPRESS=DEFLATE"},
  };
  for (const Flip& c : cases) {
    SCOPED_TRACE(c.name);
    GdalReading r;
    if (!Make(c.name, c.type, "EPSG:26711", c.options, r)) continue;
    tv::ScriptedSession s;
    tv::ScopedSession scoped(s);
    tv::tDEMDataSet dem;
    const tv::tReadResult result = tv::ReadGeoTIFF(dem, Path(c.name));
    ASSERT_EQ(result.outcome, tv::tReadOutcome::Loaded)
        << result.reason;
    const tv::tDEMHeader& h = dem.DEMHeader;
    const int cols = 37, rows = 29;
    ASSERT_EQ(h.ColCount, cols);
    ASSERT_EQ(h.RowCount, rows);
    // Cell centres of the file's first and last columns and rows.
    const double x0 = r.gt[0] + 0.5 * r.gt[1], x1 = r.gt[0] + (cols - 0.5) * r.gt[1];
    // Taking the smaller of the two ends gives the south-west corner whichever way the file runs.
    // For the south-up file GDAL's origin is 3749580 with a step of +60, so the ends are 3749610
    // and 3751290; for the east-first file they are 442910 and 440750. Both files therefore keep
    // the corner 440750, 3749610 of an unflipped one.
    const double y0 = r.gt[3] + 0.5 * r.gt[5], y1 = r.gt[3] + (rows - 0.5) * r.gt[5];
    EXPECT_EQ(tv::CornerEastingM(h), std::min(x0, x1));
    EXPECT_EQ(tv::CornerNorthingM(h), std::min(y0, y1));
    const bool isFloat = std::string(c.type) == "Float32";
    const double factor = 1.0 / tv::ZUnitFactor(h.ZUnits);
    int mismatches = 0;
    for (int row = 0; row < rows && mismatches < 5; ++row)
      for (int col = 0; col < cols && mismatches < 5; ++col) {
        const double e = r.cells[std::size_t(row) * cols + std::size_t(col)];
        // None of these files sets a no-data value, so only NaN and the integer limit make a cell
        // missing. The Int16 pattern's -32767 is the cell that tests the latter.
        const long want = std::isnan(e) || (!isFloat && std::fabs(e) > 32000)
                              ? tv::kMissingElev
                              : std::lround(e * factor);
        // Where the geotransform puts the file's cell, counted from the
        // west and from the south.
        const int x = r.gt[1] > 0 ? col : cols - 1 - col;
        // The sign of the step decides whether the index is reversed. In the south-up file row 0
        // is already the south row and stays 0; in a north-up file row 0 becomes 28. The columns
        // follow the same rule, with a negative x step turning column 0 into 36.
        const int y = r.gt[5] > 0 ? row : rows - 1 - row;
        const long got = dem.Z(x, y);
        if (got != want) {
          ++mismatches;
          ADD_FAILURE() << "file row " << row << " column " << col << " is " << got << ", GDAL says " << e;
        }
      }
  }
}

// UTM zones of systems beyond WGS84 and NAD: read with the zone, the
// hemisphere and the datum they are labelled with, the corner (on WGS84,
// the primary datum) where cs2cs puts the south-west cell centre taken on
// the labelled datum's ellipsoid and shifts, every cell as GDAL
// reads it, and a note when the label stands in for a system the datum
// tables do not hold.
TEST_F(GeoTIFFPeer, UTMZonesOfOtherDatumsArePlacedAsProjPlacesThem) {
  struct System {
    const char* srs;
    // The labelled datum's ellipsoid and shifts to WGS84, as the datum
    // tables hold them.
    const char* labelled;
    int zone;
    char hemisphere;
    const char* datum;
    bool standIn;
  } cases[] = {
      {"EPSG:25832", "+ellps=GRS80 +towgs84=0,0,0", 32, 'N', "NAR-C", true},
      {"EPSG:3044", "+ellps=GRS80 +towgs84=0,0,0", 32, 'N', "NAR-C", true},
      {"EPSG:28355", "+ellps=GRS80 +towgs84=0,0,0 +south", 55, 'S', "NAR-C", true},
      {"EPSG:7856", "+ellps=GRS80 +towgs84=0,0,0 +south", 56, 'S', "NAR-C", true},
      {"EPSG:32633", "+ellps=WGS84", 33, 'N', "WGS84", false},
  };
  // Each pass writes utm.tif again under another system, so the grid loaded from it is closed at
  // the end of the pass.
  for (const System& c : cases) {
    SCOPED_TRACE(c.srs);
    GdalReading r;
    // Southern zones count northings from 10000000 at the equator, so 6001320 lies about 3999 km
    // south of it, while 5751320 in a northern zone is that far north. Each value puts the grid at
    // a middle latitude of its own hemisphere.
    const double north = c.hemisphere == 'N' ? 5751320 : 6001320;
    if (!Make("utm.tif", "Int16", c.srs, "COMPRESS=ZSTD", r, 1, 60, 440720, north)) continue;
    tv::ScriptedSession s;
    tv::ScopedSession scoped(s);
    int slot = 0;
    std::string name = Path("utm.tif");
    // LoadDEM reports the place it used through slot, which then selects the grid among the open
    // DEMs. The cause of a failure is kept in the loader's state, so it is printed from there.
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name)) << tv::LoaderState().failureReason;
    tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    const tv::tDEMHeader& h = dem.DEMHeader;
    EXPECT_EQ(h.GridKind, tv::kUTMBasedGrid);
    EXPECT_EQ(h.UTMZone, c.zone);
    EXPECT_EQ(h.Hemisphere, c.hemisphere);
    EXPECT_EQ(h.DatumCode(), c.datum);
    ExpectCellsEqual(dem, r, false, false, c.srs);
    bool noted = false;
    for (const std::string& m : s.messages) noted = noted || m.find("not in the datum tables") != std::string::npos;
    EXPECT_EQ(noted, c.standIn);
    std::ostringstream cmd;
    cmd.precision(15);
    // The source system is spelled out from the labelled datum's ellipsoid and shifts instead of
    // the file's EPSG code, so that cs2cs starts from the same definition the label stands for.
    // The output has ten decimals of a degree, far finer than the tolerance.
    cmd << "echo " << r.gt[0] + 0.5 * r.gt[1] << " " << r.gt[3] + 28.5 * r.gt[5]
        << " | cs2cs -f %.10f +proj=utm +zone=" << c.zone << " " << c.labelled << " +to EPSG:4326";
    std::string out;
    ASSERT_EQ(tvtest::RunCommand(cmd.str(), &out), 0);
    std::istringstream in(out);
    double lat = 0, lon = 0;  // EPSG geographic systems give latitude first
    in >> lat >> lon;
    // Degrees are turned into metres with about 111320 m to a degree of latitude; a degree of
    // longitude shrinks with the cosine of the latitude, to half of that at 60 degrees. This is
    // good enough for differences of a few metres. The limit of 6 m goes with the 60 m cells.
    const double dy = (dem.SWLat - lat) * 111320.0;
    const double dx = (dem.SWLong - lon) * 111320.0 * std::cos(lat * M_PI / 180);
    EXPECT_LT(std::hypot(dx, dy), 6.0) << "a tenth of a cell: " << dem.SWLat << " " << dem.SWLong
                                      << " vs " << lat << " " << lon;
    tv::CloseAllDEMs();
  }
}

// A British National Grid GeoTIFF gets the grid's projection attached, as
// the National Grid tiles do: every cell as GDAL reads it, and the corner
// converted through that projection where cs2cs puts it on OSGB 1936.
TEST_F(GeoTIFFPeer, BritishNationalGridFilesCarryTheirProjection) {
  GdalReading r;
  ASSERT_TRUE(Make("osgb.tif", "Float32", "EPSG:27700", "COMPRESS=LERC_DEFLATE", r, 1, 50, 412340, 287650));
  tv::ScriptedSession s;
  tv::ScopedSession scoped(s);
  int slot = 0;
  std::string name = Path("osgb.tif");
  ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name)) << tv::LoaderState().failureReason;
  tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  const tv::tDEMHeader& h = dem.DEMHeader;
  // Asserted, not just expected, because the conversion to latitude and longitude further down is
  // meant to go through this projection.
  ASSERT_TRUE(dem.DEMProjection != nullptr);
  EXPECT_EQ(h.DatumIndex, tv::kDatumUKOS);
  // Exact equality is intended: the corner must be the file's own grid coordinate, 412340 + 25 =
  // 412365 east and 287650 - 1425 = 286225 north, not one that has been through a conversion and
  // back.
  EXPECT_EQ(tv::CornerEastingM(h), r.gt[0] + 0.5 * r.gt[1]);
  EXPECT_EQ(tv::CornerNorthingM(h), r.gt[3] + 28.5 * r.gt[5]);
  ExpectCellsEqual(dem, r, true, false, "osgb.tif");
  // DEMUTMToLatLong returns an optional. A failed conversion becomes a default position here,
  // which leaves it to the distance check below to report.
  const auto [lat, lon] = dem.DEMUTMToLatLong({tv::CornerEastingM(h), tv::CornerNorthingM(h)})
                              .value_or(tv::tLatLongDeg{});
  std::ostringstream cmd;
  cmd.precision(15);
  // The target is the geographic system of the same datum, EPSG:4277, so the comparison covers the
  // projection alone and no datum shift enters. It gives latitude first.
  cmd << "echo " << r.gt[0] + 0.5 * r.gt[1] << " " << r.gt[3] + 28.5 * r.gt[5]
      << " | cs2cs -f %.10f EPSG:27700 +to EPSG:4277";
  std::string out;
  ASSERT_EQ(tvtest::RunCommand(cmd.str(), &out), 0);
  std::istringstream in(out);
  double wantLat = 0, wantLon = 0;
  in >> wantLat >> wantLon;
  const double dy = (lat - wantLat) * 111320.0;
  const double dx = (lon - wantLon) * 111320.0 * std::cos(wantLat * M_PI / 180);
  EXPECT_LT(std::hypot(dx, dy), 5.0) << "a tenth of a cell: " << lat << " " << lon << " vs "
                                    << wantLat << " " << wantLon;
  tv::CloseAllDEMs();
}

// User-defined transverse Mercator, Lambert and Albers conic systems (GeoKey 32767 with the
// projection's parameters) are read from those parameters with the
// projection attached: the corner where cs2cs puts it with the same
// parameters, every cell as GDAL reads it; an ellipsoid no table datum
// holds without a shift is refused.
TEST_F(GeoTIFFPeer, UserDefinedProjectionsAreReadFromTheirParameters) {
  // The proj string serves twice, as the system GDAL writes into the file and as the source system
  // for cs2cs, so both sides start from the same parameters. The west and north values are the
  // outer edges of the grid in that projection.
  struct System {
    const char* proj;
    double west, north;
    const char* datum;  // "" when refused
  } cases[] = {
      {"+proj=tmerc +lat_0=0 +lon_0=173 +k=0.9996 +x_0=1600000 +y_0=10000000 +ellps=GRS80 +units=m",
       1750000, 5430000, "NAR-C"},
      {"+proj=tmerc +lat_0=46.5 +lon_0=9.25 +k=0.99985 +x_0=70000 +y_0=-20000 +ellps=WGS84 +units=m",
       71200, -18700, "WGS84"},
      {"+proj=tmerc +lat_0=30 +lon_0=-90 +k=0.9999 +x_0=500000 +y_0=0 +ellps=clrk66 +units=m",
       500000, 200000, ""},
      {"+proj=lcc +lat_0=40 +lon_0=-96 +lat_1=33 +lat_2=45 +x_0=0 +y_0=0 +ellps=GRS80 +units=m",
       -1200000, 300000, "NAR-C"},
      {"+proj=lcc +lat_0=-37 +lon_0=145 +lat_1=-36 +lat_2=-38 +x_0=2500000 +y_0=2500000 +ellps=WGS84 +units=m",
       2510000, 2490000, "WGS84"},
      {"+proj=aea +lat_0=50 +lon_0=-154 +lat_1=55 +lat_2=65 +x_0=0 +y_0=0 +ellps=GRS80 +units=m",
       -200000, 1300000, "NAR-C"},
      {"+proj=stere +lat_0=90 +lat_ts=75 +lon_0=-30 +x_0=0 +y_0=0 +ellps=WGS84 +units=m",
       300000, -1500000, "WGS84"},
      {"+proj=merc +lon_0=100 +k=0.997 +x_0=3900000 +y_0=900000 +ellps=GRS80 +units=m",
       4000000, 1200000, "NAR-C"},
      {"+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=2.337229 +k_0=0.99987742 +x_0=600000 +y_0=2200000 +ellps=GRS80 +units=m",
       610000, 2210000, "NAR-C"},
      {"+proj=lcc +lat_1=-30 +lat_0=-30 +lon_0=25 +k_0=0.9995 +x_0=1000000 +y_0=1000000 +ellps=WGS84 +units=m",
       1150000, 880000, "WGS84"},
  };
  for (const System& c : cases) {
    SCOPED_TRACE(c.proj);
    GdalReading r;
    if (!Make("tm.tif", "Int16", c.proj, "COMPRESS=LZMA", r, 1, 25, c.west, c.north)) continue;
    tv::ScriptedSession s;
    tv::ScopedSession scoped(s);
    int slot = 0;
    std::string name = Path("tm.tif");
    // An empty datum marks the row that must be refused. It is read with ReadGeoTIFF directly,
    // which returns the outcome and the reason, and the rest of the pass is skipped because there
    // is no grid to compare.
    if (!*c.datum) {
      tv::tDEMDataSet refused;
      const tv::tReadResult result = tv::ReadGeoTIFF(refused, name);
      EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed);
      EXPECT_NE(result.reason.find("ellipsoid"), std::string::npos)
          << result.reason;
      continue;
    }
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name)) << tv::LoaderState().failureReason;
    tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    const tv::tDEMHeader& h = dem.DEMHeader;
    ASSERT_TRUE(dem.DEMProjection != nullptr);
    EXPECT_EQ(h.DatumCode(), c.datum);
    ExpectCellsEqual(dem, r, false, false, c.proj);
    // With 25 m cells the half steps are not whole metres: the first row's corner is 1750012.5
    // east and 5430000 - 712.5 = 5429287.5 north. The comparison is exact, so the header has to
    // keep the fraction.
    const double e = r.gt[0] + 0.5 * r.gt[1], n = r.gt[3] + 28.5 * r.gt[5];
    EXPECT_EQ(tv::CornerEastingM(h), e);
    EXPECT_EQ(tv::CornerNorthingM(h), n);
    const auto [lat, lon] = dem.DEMUTMToLatLong({e, n}).value_or(tv::tLatLongDeg{});
    std::ostringstream cmd;
    // The default of six digits would write 5429287.5 as 5.42929e+06, which is 2.5 m off and would
    // use up the whole tolerance.
    cmd.precision(15);
    // The target is plain longitude and latitude on the same ellipsoid as the source, so no datum
    // shift enters. Unlike the EPSG geographic systems, +proj=longlat gives longitude first, which
    // is why the two results are read in that order.
    cmd << "echo " << e << " " << n << " | cs2cs -f %.10f " << c.proj << " +to +proj=longlat +ellps="
        << (std::string(c.datum) == "WGS84" ? "WGS84" : "GRS80");
    std::string out;
    ASSERT_EQ(tvtest::RunCommand(cmd.str(), &out), 0);
    std::istringstream in(out);
    double wantLon = 0, wantLat = 0;
    in >> wantLon >> wantLat;
    const double dy = (lat - wantLat) * 111320.0;
    const double dx = (lon - wantLon) * 111320.0 * std::cos(wantLat * M_PI / 180);
    // A wrong central meridian, scale factor or false origin moves the corner by much more than
    // this, so the limit is tight enough to tell the parameters apart in rows like these.
    EXPECT_LT(std::hypot(dx, dy), 2.5) << "a tenth of a cell: " << lat << " " << lon << " vs "
                                      << wantLat << " " << wantLon;
    tv::CloseAllDEMs();
  }
}

// Projected systems known by their EPSG code alone (GDAL writes no
// parameters for them) get their projection attached: every cell as GDAL
// reads it, and the corner where cs2cs puts it under the same code.
TEST_F(GeoTIFFPeer, ProjectedSystemsByCodeCarryTheirProjection) {
  // The geographic column is the system each projection is based on, so that cs2cs undoes the
  // projection without changing datum. The west and north values are always easting and northing,
  // whatever axis order the code has.
  struct System {
    const char* srs;
    const char* geographic;
    bool northingFirst;  // the code's axis order, as cs2cs takes it
    double west, north;
    const char* datum;
  } cases[] = {
      {"EPSG:3857", "EPSG:4326", false, 1113194, 6446275, "WGS84"},
      {"EPSG:2193", "EPSG:4167", true, 1750000, 5430000, "NAR-C"},
      {"EPSG:3006", "EPSG:4619", true, 674000, 6580000, "NAR-C"},
      {"EPSG:2180", "EPSG:4258", true, 640000, 486000, "NAR-C"},
      {"EPSG:2154", "EPSG:4171", false, 652000, 6862000, "NAR-C"},
      {"EPSG:3347", "EPSG:4269", false, 7300000, 1200000, "NAR-C"},
      {"EPSG:5070", "EPSG:4269", false, 1400000, 1900000, "NAR-C"},
      {"EPSG:3577", "EPSG:4283", false, 1500000, -4000000, "NAR-C"},
      {"EPSG:3413", "EPSG:4326", false, -200000, -1200000, "WGS84"},
      {"EPSG:3031", "EPSG:4326", false, 1200000, 300000, "WGS84"},
      {"EPSG:32661", "EPSG:4326", true, 2500000, 1500000, "WGS84"},
      {"EPSG:3395", "EPSG:4326", false, -8900000, 4800000, "WGS84"},
      {"EPSG:26929", "EPSG:4269", false, 210000, 160000, "NAR-C"},
      {"EPSG:26936", "EPSG:4269", false, 520000, 900000, "NAR-C"},
  };
  for (const System& c : cases) {
    SCOPED_TRACE(c.srs);
    GdalReading r;
    if (!Make("bycode.tif", "Int16", c.srs, "COMPRESS=DEFLATE", r, 1, 25, c.west, c.north)) continue;
    tv::ScriptedSession s;
    tv::ScopedSession scoped(s);
    int slot = 0;
    std::string name = Path("bycode.tif");
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name)) << tv::LoaderState().failureReason;
    tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    const tv::tDEMHeader& h = dem.DEMHeader;
    ASSERT_TRUE(dem.DEMProjection != nullptr);
    EXPECT_EQ(h.DatumCode(), c.datum);
    ExpectCellsEqual(dem, r, false, false, c.srs);
    const double e = r.gt[0] + 0.5 * r.gt[1], n = r.gt[3] + 28.5 * r.gt[5];
    // GDAL's geotransform gives the easting first for every row, including those with
    // northingFirst set, so the header is compared without a swap.
    EXPECT_EQ(tv::CornerEastingM(h), e);
    EXPECT_EQ(tv::CornerNorthingM(h), n);
    const auto [lat, lon] = dem.DEMUTMToLatLong({e, n}).value_or(tv::tLatLongDeg{});
    std::ostringstream cmd;
    cmd.precision(15);
    // Unlike the geotransform, cs2cs follows the axis order of the EPSG code. For EPSG:2193 the
    // northing has to be written first; giving the easting first would be taken as a point far
    // from the grid.
    cmd << "echo " << (c.northingFirst ? n : e) << " " << (c.northingFirst ? e : n)
        << " | cs2cs -f %.10f " << c.srs << " +to " << c.geographic;
    std::string out;
    ASSERT_EQ(tvtest::RunCommand(cmd.str(), &out), 0);
    std::istringstream in(out);
    double wantLat = 0, wantLon = 0;  // EPSG geographic systems give latitude first
    in >> wantLat >> wantLon;
    const double dy = (lat - wantLat) * 111320.0;
    const double dx = (lon - wantLon) * 111320.0 * std::cos(wantLat * M_PI / 180);
    EXPECT_LT(std::hypot(dx, dy), 2.5) << "a tenth of a cell: " << lat << " " << lon << " vs "
                                      << wantLat << " " << wantLon;
    tv::CloseAllDEMs();
  }
}

// UTM zones of a datum the shipped tables hold without an index of its
// own (ED50) are placed through the table's shift: the corner in the
// working datum where cs2cs puts it with the table's ellipsoid and shifts,
// every cell as GDAL reads it.
TEST_F(GeoTIFFPeer, UTMZonesOfTableDatumsAreShiftedThroughTheTable) {
  const std::string data = std::string(TOLVANE_SOURCE_DIR) + "/data/";
  // Replaces the tables loaded by SetUp, which the other UTM tests work with. This has to come
  // before the load, since the label EUR-M is looked up in whatever tables are current.
  tv::LoadDatumTables(data + "GT_datum.dat", data + "GT_ellip.dat");
  // The labelled column repeats the table's values for cs2cs: the International ellipsoid and
  // shifts of -87, -98 and -121 m. Should the shipped table line change, this column has to follow
  // it or the corner will no longer agree.
  struct System {
    const char* srs;
    const char* labelled;  // the table line's ellipsoid and shifts
    int zone;
    double west, north;
    const char* datum;
  } cases[] = {
      {"EPSG:23031", "+ellps=intl +towgs84=-87,-98,-121", 31, 440720, 5751320, "EUR-M"},
      {"EPSG:23033", "+ellps=intl +towgs84=-87,-98,-121", 33, 610000, 4401320, "EUR-M"},
  };
  for (const System& c : cases) {
    SCOPED_TRACE(c.srs);
    GdalReading r;
    if (!Make("ed50.tif", "Int16", c.srs, "COMPRESS=DEFLATE", r, 1, 60, c.west, c.north)) continue;
    tv::ScriptedSession s;
    tv::ScopedSession scoped(s);
    int slot = 0;
    std::string name = Path("ed50.tif");
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name)) << tv::LoaderState().failureReason;
    tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    const tv::tDEMHeader& h = dem.DEMHeader;
    EXPECT_EQ(h.UTMZone, c.zone);
    EXPECT_EQ(h.DatumCode(), c.datum);
    ExpectCellsEqual(dem, r, false, false, c.srs);
    std::ostringstream cmd;
    cmd.precision(15);
    // Here the target is WGS84 and not ED50, because SWLat and SWLong are in the working datum.
    // The shifts are of the order of 100 m, so leaving them out would miss the 6 m limit by far.
    cmd << "echo " << r.gt[0] + 0.5 * r.gt[1] << " " << r.gt[3] + 28.5 * r.gt[5]
        << " | cs2cs -f %.10f +proj=utm +zone=" << c.zone << " " << c.labelled << " +to EPSG:4326";
    std::string out;
    ASSERT_EQ(tvtest::RunCommand(cmd.str(), &out), 0);
    std::istringstream in(out);
    double lat = 0, lon = 0;  // EPSG geographic systems give latitude first
    in >> lat >> lon;
    const double dy = (dem.SWLat - lat) * 111320.0;
    const double dx = (dem.SWLong - lon) * 111320.0 * std::cos(lat * M_PI / 180);
    EXPECT_LT(std::hypot(dx, dy), 6.0) << "a tenth of a cell: " << dem.SWLat << " " << dem.SWLong
                                      << " vs " << lat << " " << lon;
    tv::CloseAllDEMs();
  }
  // Tables without the datum's line cannot place the grid: it is refused.
  tv::LoadDatumTables("", "");
  // The same file as in the first row is written again, now with tables that lack its datum. It is
  // read with ReadGeoTIFF because the reason is what matters.
  GdalReading r;
  ASSERT_TRUE(Make("ed50.tif", "Int16", "EPSG:23031", "", r, 1, 60, 440720, 5751320));
  tv::ScriptedSession s;
  tv::ScopedSession scoped(s);
  tv::tDEMDataSet dem;
  const tv::tReadResult result = tv::ReadGeoTIFF(dem, Path("ed50.tif"));
  EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed);
  // The reason has to name the datum the file asks for, so that the user knows which table line is
  // needed.
  EXPECT_NE(result.reason.find("EUR-M is not in the datum tables"), std::string::npos) << result.reason;
}

// A user-defined projection on a datum the shipped tables hold (a
// transverse Mercator on ED50) is labelled with that datum: the corner
// where cs2cs puts it on the datum's ellipsoid, every cell as GDAL reads it.
TEST_F(GeoTIFFPeer, UserDefinedProjectionsOnTableDatumsKeepTheirDatum) {
  const std::string data = std::string(TOLVANE_SOURCE_DIR) + "/data/";
  // Loaded before the file is read, because the reader can label the grid EUR-M only if the
  // current tables hold that datum.
  tv::LoadDatumTables(data + "GT_datum.dat", data + "GT_ellip.dat");
  // The projection itself carries no EPSG code, only the datum and the geographic system do, so it
  // has to be read from its parameters. The text goes to the shell inside single quotes and must
  // not contain one.
  const char* const wkt =
      "PROJCS[\"ED50 / custom TM\",GEOGCS[\"ED50\",DATUM[\"European_Datum_1950\",SPHEROID[\"International "
      "1924\",6378388,297],AUTHORITY[\"EPSG\",\"6230\"]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\","
      "0.0174532925199433],AUTHORITY[\"EPSG\",\"4230\"]],PROJECTION[\"Transverse_Mercator\"],"
      "PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",10],PARAMETER[\"scale_factor\","
      "0.9996],PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]";
  GdalReading r;
  ASSERT_TRUE(Make("ed50tm.tif", "Int16", wkt, "", r, 1, 25, 520000, 5300000));
  tv::ScriptedSession s;
  tv::ScopedSession scoped(s);
  int slot = 0;
  std::string name = Path("ed50tm.tif");
  ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name)) << tv::LoaderState().failureReason;
  tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  ASSERT_TRUE(dem.DEMProjection != nullptr);
  EXPECT_EQ(dem.DEMHeader.DatumCode(), "EUR-M");
  ExpectCellsEqual(dem, r, false, false, "ED50 TM");
  const double e = r.gt[0] + 0.5 * r.gt[1], n = r.gt[3] + 28.5 * r.gt[5];
  // The corner stays on ED50: DEMUTMToLatLong is compared below with a position on the
  // International ellipsoid, not with one shifted to WGS84.
  const tv::tLatLongDeg corner = dem.DEMUTMToLatLong({e, n}).value_or(tv::tLatLongDeg{});
  const double lat = corner.latDeg, lon = corner.lonDeg;
  std::ostringstream cmd;
  cmd.precision(15);
  // Both sides use +ellps=intl and give no shifts, so cs2cs only undoes the projection, and it
  // gives longitude first. The parameters repeat those of the WKT above and must be changed
  // together with them.
  cmd << "echo " << e << " " << n
      << " | cs2cs -f %.10f +proj=tmerc +lat_0=0 +lon_0=10 +k=0.9996 +x_0=500000 +y_0=0 +ellps=intl"
         " +to +proj=longlat +ellps=intl";
  std::string out;
  ASSERT_EQ(tvtest::RunCommand(cmd.str(), &out), 0);
  std::istringstream in(out);
  double wantLon = 0, wantLat = 0;
  in >> wantLon >> wantLat;
  const double dy = (lat - wantLat) * 111320.0;
  const double dx = (lon - wantLon) * 111320.0 * std::cos(wantLat * M_PI / 180);
  EXPECT_LT(std::hypot(dx, dy), 2.5) << "a tenth of a cell: " << lat << " " << lon << " vs " << wantLat << " "
                                    << wantLon;
  tv::CloseAllDEMs();
}

// A projected system the reader has no projection or datum for is refused
// with its EPSG code and the name the writer gave it.
TEST_F(GeoTIFFPeer, ProjectionsNotReadAreRefusedByCodeAndName) {
  // The west and north values place each grid at plausible coordinates of its own system, so the
  // projection is the only thing left to refuse.
  struct Refused {
    const char* srs;
    double west, north;
  } cases[] = {
      {"EPSG:3035", 4000000, 3000000},
      {"EPSG:2056", 2600000, 1200000},
      {"EPSG:28992", 150000, 450000},
      {"EPSG:27572", 600000, 2400000},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.srs);
    GdalReading r;
    if (!Make("refused.tif", "Int16", c.srs, "", r, 1, 25, c.west, c.north)) continue;
    std::string gdalName;
    // The name is asked of the installed GDAL and not written into the table, because the reason
    // quotes the name stored in the file and that comes from the same GDAL.
    ASSERT_EQ(tvtest::RunCommand("/usr/bin/python3 -c \"from osgeo import osr; s = osr.SpatialReference(); "
                                 "s.SetFromUserInput('" + std::string(c.srs) + "'); print(s.GetName())\"",
                                 &gdalName), 0);
    // Python's print ends the name with a line break, which would otherwise end up inside the
    // expected text.
    gdalName = tv::Trim(gdalName);
    tv::ScriptedSession s;
    tv::ScopedSession scoped(s);
    tv::tDEMDataSet dem;
    const tv::tReadResult result = tv::ReadGeoTIFF(dem, Path("refused.tif"));
    EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed);
    // The full phrase is searched for, so code, name and explanation must stand together in this
    // order and form.
    const std::string want = std::string(c.srs) + " (" + gdalName + ") is not a projection this program reads";
    EXPECT_NE(result.reason.find(want), std::string::npos) << result.reason << " | wanted " << want;
    EXPECT_FALSE(dem.HasGrid());
  }
}

// These files carry a UTM system that the layout test loads without trouble, so the refusal can
// only come from the samples or the compression. The reason must say which: sample format 5 is
// TIFF's code for complex integers.
TEST_F(GeoTIFFPeer, LayoutsWeDoNotReadAreRefusedWithTheReason) {
  struct Refused {
    const char* name;
    const char* type;
    int bands;
    const char* options;
    const char* reason;
  } cases[] = {
      {"complex.tif", "CInt16", 1, "", "sample format 5"},
      {"jpeg.tif", "Byte", 1, "COMPRESS=JPEG", "JPEG"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    GdalReading r;
    if (!Make(c.name, c.type, "EPSG:26711", c.options, r, c.bands)) continue;
    tv::ScriptedSession s;
    tv::ScopedSession scoped(s);
    tv::tDEMDataSet dem;
    const tv::tReadResult result = tv::ReadGeoTIFF(dem, Path(c.name));
    EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed);
    EXPECT_NE(result.reason.find(c.reason), std::string::npos)
        << result.reason;
    // A refused file must leave the data set without a grid, not with an empty or partly filled
    // one.
    EXPECT_FALSE(dem.HasGrid());
  }
}

// Three independent parts: a southern UTM zone through LoadDEM, a geographic grid read under both
// pixel conventions, and two projected systems that must be refused.
TEST_F(GeoTIFFPeer, RegistrationFromTheGeoKeys) {
  // A southern UTM zone lands south, with the corner where gdaltransform
  // puts GDAL's south-west cell centre.
  {
    GdalReading r;
    ASSERT_TRUE(Make("south.tif", "Int16", "EPSG:32718", "", r, 1, 30, 300000, 8800000));
    tv::ScriptedSession s;
    tv::ScopedSession scoped(s);
    int slot = 0;
    std::string name = Path("south.tif");
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name)) << tv::LoaderState().failureReason;
    tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    EXPECT_EQ(dem.DEMHeader.UTMZone, 18);
    EXPECT_EQ(dem.DEMHeader.Hemisphere, 'S');
    EXPECT_EQ(dem.DEMHeader.DatumCode(), "WGS84");
    std::ostringstream cmd;
    cmd.precision(15);
    // Unlike cs2cs with an EPSG geographic system, gdaltransform gives longitude first. It adds a
    // height as a third number, which is left unread.
    cmd << "echo " << r.gt[0] + 0.5 * r.gt[1] << " " << r.gt[3] + 28.5 * r.gt[5]
        << " | gdaltransform -s_srs EPSG:32718 -t_srs EPSG:4326";
    std::string out;
    ASSERT_EQ(tvtest::RunCommand(cmd.str(), &out), 0);
    std::istringstream in(out);
    double lon = 0, lat = 0;
    in >> lon >> lat;
    const double dy = (dem.SWLat - lat) * 111320.0;
    const double dx = (dem.SWLong - lon) * 111320.0 * std::cos(lat * M_PI / 180);
    // No datum shift is involved, as file and primary datum are both WGS84, so the limit can be 1
    // m, well below a tenth of the 30 m cell.
    EXPECT_LT(std::hypot(dx, dy), 1.0) << dem.SWLat << " " << dem.SWLong << " vs " << lat << " " << lon;
    tv::CloseAllDEMs();
  }
  // Geographic files become geographic grids in a unit that holds their
  // spacing exactly, pixel-is-area and pixel-is-point alike.
  for (const char* mode : {"", "-mo=AREA_OR_POINT=Point"}) {
    SCOPED_TRACE(mode);
    GdalReading r;
    const double step = 3.0 / 3600;
    // The edges are set half a step out so that the first column is centred on exactly -77 and the
    // first row on 39. GDAL reports an edge-based geotransform under both conventions, so one set
    // of expectations serves both; a reader that mixed them up would move the grid by half a cell.
    ASSERT_TRUE(Make("geo.tif", "Int16", "EPSG:4267", mode, r, 1, step, -77 - step / 2, 39 + step / 2));
    tv::ScriptedSession s;
    tv::ScopedSession scoped(s);
    tv::tDEMDataSet dem;
    const tv::tReadResult result = tv::ReadGeoTIFF(dem, Path("geo.tif"));
    ASSERT_EQ(result.outcome, tv::tReadOutcome::Loaded)
        << result.reason;
    const tv::tDEMHeader& h = dem.DEMHeader;
    EXPECT_EQ(h.GridKind, tv::kLatLongBasedGrid);
    EXPECT_EQ(h.XYUnits, tv::kXYArcSeconds);
    EXPECT_EQ(h.SpacingX, 3);
    EXPECT_EQ(h.SpacingY, 3);
    // In arc seconds the corner is -77 x 3600 = -277200 and, 28 rows south of 39 degrees, 140400 -
    // 84 = 140316. Rounding only removes floating point noise here, as both are whole numbers.
    EXPECT_EQ(h.SWCornerX, std::lround((r.gt[0] + 0.5 * r.gt[1]) * 3600));
    EXPECT_EQ(h.SWCornerX, -77 * 3600);
    EXPECT_EQ(h.SWCornerY, std::lround((r.gt[3] + 28.5 * r.gt[5]) * 3600));
    EXPECT_EQ(h.DatumCode(), "NAS-C");
    EXPECT_EQ(h.DatumIndex, tv::kDatumNAD27);
    // A geographic grid still gets the zone of its longitude: -77 is 103 degrees east of -180,
    // which falls in the 18th band of 6 degrees.
    EXPECT_EQ(h.UTMZone, 18);
    ExpectCellsEqual(dem, r, false, false, "geographic");
  }
  // Projected systems that are not UTM zones, nor systems the reader
  // knows (NAD27 state plane), are refused, never read as a zone made of
  // the code's last digits.
  for (const char* srs : {"EPSG:26729", "EPSG:3035"}) {
    SCOPED_TRACE(srs);
    GdalReading r;
    ASSERT_TRUE(Make("other.tif", "Int16", srs, "", r));
    tv::ScriptedSession s;
    tv::ScopedSession scoped(s);
    tv::tDEMDataSet dem;
    const tv::tReadResult result = tv::ReadGeoTIFF(dem, Path("other.tif"));
    EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed);
    // Dropping the first five characters, "EPSG:", leaves the bare number, so the reason need only
    // mention the code and not a particular spelling of it.
    EXPECT_NE(result.reason.find(std::string(srs).substr(5)), std::string::npos)
        << result.reason;
  }
}

}  // namespace
