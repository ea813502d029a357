// tolvane-cli import arcgrid / e00 on grids GDAL writes at test time from
// numpy arrays in UTM systems of three datums: the stored height unit is the
// one asked for (or the finest the heights fit), heights read back in metres
// equal GDAL's within half the stored unit, and zones and datums come from
// the files' projection text or the options (or are asked for). Corners are
// checked with cs2cs from the datum and zone the output is labelled with.
//
// GDAL writes no E00: those files are written from the layout of a grid
// export (as in the shared e00_grid sample) with a PRJ section, and GDAL
// writes the same printed values as an ARC grid to serve as the reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "cli/cli.h"
#include "core/dem_dataset.h"
#include "core/dem_header.h"
#include "import/gis_peer_support.h"
#include "shell/paths.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

struct CliRun {
  int code;
  std::string err;
};

// The import in-process; standard error (the tool's and the session's).
CliRun Import(std::vector<std::string> args) {
  args.insert(args.begin(), {"tolvane-cli", "import"});
  args.push_back("--quiet");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::istringstream in;
  std::ostringstream out, err;
  testing::internal::CaptureStderr();
  const int code = tv::cli::Main(int(argv.size()), argv.data(), in, out, err);
  return {code, err.str() + testing::internal::GetCapturedStderr()};
}

const char* const kMakeGrids = R"PY(
import sys, math, numpy as np
from osgeo import gdal, osr
d = sys.argv[1]
rows, cols, cell = 6, 7, 30.0
r, c = np.mgrid[0:rows, 0:cols].astype(float)
# Heights with fractions all over: the largest magnitude sets each range.
shape = (c * 0.137 + r * 0.0911 + (c * r) % 3 * 0.0123) / (0.137 * 6 + 0.0911 * 5 + 0.0246)

def heights(top):
    return -0.25 * top + 1.25 * top * shape

def mem(arr, gt, epsg, nodata=None):
    ds = gdal.GetDriverByName('MEM').Create('', arr.shape[1], arr.shape[0], 1, gdal.GDT_Float32)
    ds.SetGeoTransform(gt)
    s = osr.SpatialReference(); s.ImportFromEPSG(epsg); ds.SetProjection(s.ExportToWkt())
    b = ds.GetRasterBand(1); b.WriteArray(arr)
    if nodata is not None: b.SetNoDataValue(nodata)
    return ds

def grid(name, driver, arr, epsg, x0=499980.0, y0=4100000.0, prj=None, keep_prj=True):
    gt = (x0, cell, 0.0, y0, 0.0, -cell)
    ext = {'AAIGrid': '.asc', 'EHdr': '.flt'}[driver]
    gdal.GetDriverByName(driver).CreateCopy(d + name + ext, mem(arr, gt, epsg, -9999))
    if prj is not None: open(d + name + '.prj', 'w').write(prj)
    elif not keep_prj:
        import os; os.remove(d + name + '.prj')

def e00_real(v, width=14, digits=7):
    # The export files' form: 0.dddddddE+xx.
    if v == 0: return (' 0.' + '0' * digits + 'E+00').rjust(width)
    e = int(math.floor(math.log10(abs(v)))) + 1
    m = round(abs(v) / 10.0 ** e, digits)
    if m >= 1: m /= 10; e += 1
    return (('-' if v < 0 else ' ') + '0' + ('%.*f' % (digits, m))[1:] + 'E%+03d' % e).rjust(width)

def e00(name, arr, epsg, prj_lines, x0=499980.0, y0=4100000.0):
    # GDAL writes no E00: the text follows the layout of a grid export, the
    # values printed with 7 digits; GDAL writes the same printed values as an
    # ARC grid to read them back as the reference.
    nd = -2147483647.0
    held = np.vectorize(lambda v: float(e00_real(v)))(arr)
    xmin, ymin = x0, y0 - rows * cell
    out = ['EXP  0 /tmp/' + name.upper() + '.E00', 'GRD  2',
           '%10d%10d%2d%s' % (cols, rows, 2, e00_real(nd, 21, 14)),
           e00_real(cell, 21, 14) + e00_real(cell, 21, 14),
           e00_real(xmin, 21, 14) + e00_real(ymin, 21, 14),
           e00_real(xmin + cols * cell, 21, 14) + e00_real(y0, 21, 14)]
    for row in held:
        vals = [e00_real(v) for v in row]
        for k in range(0, cols, 5): out.append(''.join(vals[k:k + 5]))
    out.append('EOG')
    if prj_lines is not None:
        out.append('PRJ  2')
        for l in prj_lines: out += [l, '~']
        out.append('EOP')
    out.append('EOS')
    open(d + name + '.e00', 'w').write('\n'.join(out) + '\n')
    gt = (x0, cell, 0.0, y0, 0.0, -cell)
    gdal.GetDriverByName('AAIGrid').CreateCopy(d + name + '_ref.asc', mem(held, gt, epsg, -9999))

def prj_keywords(zone, datum):
    return ['Projection    UTM', 'Zone          %d' % zone, 'Datum         %s' % datum, 'Zunits        NO',
            'Units         METERS', 'Spheroid      ' + ('CLARKE1866' if datum == 'NAD27' else 'GRS1980'),
            'Xshift        0.0000000000', 'Yshift        0.0000000000', 'Parameters']

# Multipliers: heights to 300 m, and to 2000 m where centimetres overflow.
grid('m300', 'AAIGrid', heights(300.0), 26910)
grid('m2000', 'AAIGrid', heights(2000.0), 26910)
# Ranges: the largest height picks cm, dm or m, in each float format.
for top in (250.37, 1000.4, 3500.6):
    tag = str(int(top))
    grid('asc' + tag, 'AAIGrid', heights(top), 26910)
    grid('flt' + tag, 'EHdr', heights(top), 26910)
    e00('e00' + tag, heights(top), 26910, prj_keywords(10, 'NAD83'))
# Zones and datums from what the files state.
grid('z26910', 'AAIGrid', heights(120.0), 26910)
grid('z26710', 'EHdr', heights(120.0), 26710)
grid('z32710', 'AAIGrid', heights(120.0), 32710, y0=6100000.0)
grid('zkw', 'AAIGrid', heights(120.0), 26710, prj='Projection UTM\nZone 10\nDatum NAD27\nUnits METERS\n')
grid('znone', 'AAIGrid', heights(120.0), 32610, keep_prj=False)
e00('ze00', heights(120.0), 26710, prj_keywords(10, 'NAD27'))
e00('ze00none', heights(120.0), 32610, None)
)PY";

bool HavePeers() {
  return gistest::HavePeer() && tvtest::HaveCommand("cs2cs");
}

class GISImportUnits : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HavePeers()) TV_ORACLE_MISSING() << "GDAL with python or PROJ's cs2cs is not installed";
    gistest::PrepareSettings(dir);
    tvtest::WriteFile(dir.File("make.py"), kMakeGrids);
    std::string out;
    ASSERT_EQ(tvtest::RunCommand("/usr/bin/python3 '" + dir.File("make.py") + "' '" + dir.Path() + "' 2>&1", &out), 0)
        << out;
  }
  void TearDown() override { tv::SetSessionLogFile(""); }
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

// The EPSG code of the UTM system a DEM header is labelled with.
int LabelledEPSG(const tv::tDEMHeader& h) {
  const bool south = h.Hemisphere == 'S';
  switch (h.DatumIndex) {
    case tv::kDatumWGS84: return (south ? 32700 : 32600) + h.UTMZone;
    case tv::kDatumWGS72: return (south ? 32300 : 32200) + h.UTMZone;
    case tv::kDatumNAD83: return 26900 + h.UTMZone;
    case tv::kDatumNAD27: return 26700 + h.UTMZone;
    default: return 0;
  }
}

// The DEM's south-west grid point, taken by cs2cs from its labelled system
// into the source's, lies on GDAL's south-west cell centre within 1 m and a
// tenth of a cell in each direction.
void ExpectCornerUnderLabel(const tv::tDEMDataSet& dem, const gistest::PeerGrid& g, int sourceEPSG) {
  const tv::tDEMHeader& h = dem.DEMHeader;
  ASSERT_EQ(h.GridKind, tv::kUTMBasedGrid);
  const int label = LabelledEPSG(h);
  ASSERT_NE(label, 0) << "datum index " << int(h.DatumIndex);
  char cmd[256];
  std::snprintf(cmd, sizeof cmd, "echo '%.3f %.3f' | cs2cs -f %%.4f EPSG:%d +to EPSG:%d", tv::CornerEastingM(h),
                tv::CornerNorthingM(h), label, sourceEPSG);
  std::string out;
  ASSERT_EQ(tvtest::RunCommand(cmd, &out), 0) << out;
  double e = 0, n = 0;
  ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf", &e, &n), 2) << out;
  const double cell = g.gt[1];
  const double tolerance = std::min(1.0, cell / 10);
  EXPECT_NEAR(e, g.gt[0] + cell / 2, tolerance) << "labelled EPSG:" << label;
  EXPECT_NEAR(n, g.gt[3] + g.gt[5] * (g.rows - 0.5), tolerance) << "labelled EPSG:" << label;
}

// Every cell in metres (stored value times its unit) against GDAL's value
// within half the stored unit; `overflowed` counts the peer's values that
// the unit cannot hold, which must be missing.
void ExpectHeightsInMetres(const tv::tDEMDataSet& dem, const gistest::PeerGrid& g, long* overflowed = nullptr) {
  const tv::tDEMHeader& h = dem.DEMHeader;
  ASSERT_EQ(h.ColCount, g.cols);
  ASSERT_EQ(h.RowCount, g.rows);
  const double unitM = tv::ZUnitFactor(h.ZUnits);
  long over = 0;
  int bad = 0;
  for (int r = 0; r < g.rows && bad < 5; ++r)
    for (int c = 0; c < g.cols && bad < 5; ++c) {
      const std::int16_t ours = dem.Z(c, g.rows - 1 - r);
      if (g.Missing(c, r)) {
        if (ours != tv::kMissingElev) ++bad, ADD_FAILURE() << "col " << c << " row " << r << " should be missing";
        continue;
      }
      const double peer = g.At(c, r);
      const double steps = std::round(peer / unitM);
      if (steps < -32767 || steps > 32765) {
        ++over;
        if (ours != tv::kMissingElev) ++bad, ADD_FAILURE() << "col " << c << " row " << r << " overflows yet holds " << ours;
        continue;
      }
      if (ours == tv::kMissingElev || std::fabs(ours * unitM - peer) > unitM / 2 + 1e-6 * std::max(1.0, std::fabs(peer))) {
        ++bad;
        ADD_FAILURE() << "col " << c << " row from north " << r << ": " << ours << " x " << unitM << " m, GDAL "
                      << peer << " m";
      }
    }
  if (overflowed) {
    *overflowed = over;
  } else {
    EXPECT_EQ(over, 0);
  }
}

bool ReadOutput(const std::string& path, tv::tDEMDataSet& dem) {
  return tv::FileExists(path) && gistest::ReadNative(path, dem);
}

// The multiplier names the stored unit; one no unit matches is refused, and
// heights a unit cannot hold are counted with the range that fits.
TEST_F(GISImportUnits, MultiplierSetsTheStoredUnit) {
  struct Case {
    const char* grid;
    const char* multiplier;
    int exitCode;
    int zUnits;
    const char* message;  // on standard error
  };
  const Case cases[] = {
      {"m300", "1", 0, tv::kZMetres, ""},
      {"m300", "10", 0, tv::kZDecimetres, ""},
      {"m300", "100", 0, tv::kZCentimetres, ""},
      {"m300", "3.28084", 0, tv::kZFeet, ""},
      {"m2000", "100", 0, tv::kZCentimetres, "heights from -327.67 to 327.65 m fit"},
      {"m300", "2", 1, tv::kZMetres, "A z multiplier of 2 stores heights in a unit the DEM header cannot name"},
      {"m300", "0.5", 1, tv::kZMetres, "cannot name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + " x " + c.multiplier);
    const std::string in = dir.File(std::string(c.grid) + ".asc"), out = dir.File("out.dem");
    std::remove(out.c_str());
    const CliRun r = Import({"arcgrid", in, out, "--z-multiplier", c.multiplier});
    ASSERT_EQ(r.code, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    tv::tDEMDataSet dem;
    if (c.exitCode != 0) {
      EXPECT_FALSE(tv::FileExists(out));
      continue;
    }
    ASSERT_TRUE(ReadOutput(out, dem));
    EXPECT_EQ(dem.DEMHeader.ZUnits, c.zUnits);
    const gistest::PeerGrid g = gistest::GdalRead(in);
    long overflowed = 0;
    ExpectHeightsInMetres(dem, g, &overflowed);
    if (*c.message) {
      ASSERT_GT(overflowed, 0);
      EXPECT_NE(r.err.find(std::to_string(overflowed) + " cells do not fit 16-bit heights in centimetres"),
                std::string::npos)
          << r.err;
    } else {
      EXPECT_EQ(overflowed, 0);
    }
  }
}

// Without a multiplier every float source stores the finest unit the
// heights' range fits: centimetres below 320 m, decimetres below 3200 m.
TEST_F(GISImportUnits, FloatSourcesStoreTheFinestUnitTheRangeFits) {
  struct Case {
    const char* top;
    int zUnits;
  };
  const Case ranges[] = {{"250", tv::kZCentimetres}, {"1000", tv::kZDecimetres}, {"3500", tv::kZMetres}};
  struct Format {
    const char* kind;
    const char* prefix;
    const char* ext;       // the file given to the import
    const char* peerExt;   // the file GDAL reads
  };
  const Format formats[] = {{"arcgrid", "asc", ".asc", ".asc"},
                            {"arcgrid", "flt", ".hdr", ".flt"},
                            {"e00", "e00", ".e00", "_ref.asc"}};
  for (const Format& f : formats)
    for (const Case& c : ranges) {
      const std::string base = dir.File(std::string(f.prefix) + c.top);
      SCOPED_TRACE(base + f.ext);
      const std::string out = dir.File("out.dem");
      std::remove(out.c_str());
      const CliRun r = Import({f.kind, base + f.ext, out});
      ASSERT_EQ(r.code, 0) << r.err;
      tv::tDEMDataSet dem;
      ASSERT_TRUE(ReadOutput(out, dem));
      EXPECT_EQ(dem.DEMHeader.ZUnits, c.zUnits);
      const gistest::PeerGrid g = gistest::GdalRead(base + f.peerExt);
      ExpectHeightsInMetres(dem, g);
      ExpectCornerUnderLabel(dem, g, 26910);
    }
}

// Zone, hemisphere and datum come from the .prj or the PRJ section, else
// from the options; with neither the zone is asked; bad options are refused.
TEST_F(GISImportUnits, ZonesComeFromTheFilesOrTheOptions) {
  struct Case {
    const char* kind;
    const char* file;
    std::vector<std::string> options;
    int exitCode;
    const char* peer;       // file GDAL reads for the corner and heights
    int sourceEPSG;         // the system the grid was written in
    const char* message;    // on standard error when the import fails
  };
  const Case cases[] = {
      {"arcgrid", "z26910.asc", {}, 0, "z26910.asc", 26910, ""},
      {"arcgrid", "z26710.hdr", {}, 0, "z26710.flt", 26710, ""},
      {"arcgrid", "z32710.asc", {}, 0, "z32710.asc", 32710, ""},
      {"arcgrid", "zkw.asc", {}, 0, "zkw.asc", 26710, ""},
      {"e00", "ze00.e00", {}, 0, "ze00_ref.asc", 26710, ""},
      {"arcgrid", "znone.asc", {"--zone", "10"}, 0, "znone.asc", 32610, ""},
      {"e00", "ze00none.e00", {"--zone", "10", "--hemisphere", "N"}, 0, "ze00none_ref.asc", 32610, ""},
      {"arcgrid", "znone.asc", {}, 2, "", 0, "answer it with --answer \"UTM zone=...\""},
      {"e00", "ze00none.e00", {}, 2, "", 0, "answer it with --answer \"UTM zone=...\""},
      {"arcgrid", "znone.asc", {"--zone", "99"}, 1, "", 0, "--zone wants a UTM zone from 1 to 60, not \"99\""},
      {"arcgrid", "znone.asc", {"--zone", "0"}, 1, "", 0, "--zone wants a UTM zone from 1 to 60"},
      {"e00", "ze00none.e00", {"--zone", "abc"}, 1, "", 0, "--zone wants a UTM zone from 1 to 60"},
      {"e00", "ze00none.e00", {"--zone", "-5"}, 1, "", 0, "--zone wants a UTM zone from 1 to 60"},
      {"arcgrid", "z26910.asc", {"--hemisphere", "X"}, 1, "", 0, "--hemisphere wants N or S"},
  };
  for (const Case& c : cases) {
    std::string trace = std::string(c.kind) + " " + c.file;
    for (const auto& o : c.options) trace += " " + o;
    SCOPED_TRACE(trace);
    const std::string out = dir.File("out.dem");
    std::remove(out.c_str());
    std::vector<std::string> args = {c.kind, dir.File(c.file), out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun r = Import(args);
    ASSERT_EQ(r.code, c.exitCode) << r.err;
    if (c.exitCode != 0) {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      EXPECT_FALSE(tv::FileExists(out));
      continue;
    }
    tv::tDEMDataSet dem;
    ASSERT_TRUE(ReadOutput(out, dem));
    EXPECT_EQ(dem.DEMHeader.UTMZone, 10);
    const gistest::PeerGrid g = gistest::GdalRead(dir.File(c.peer));
    ExpectCornerUnderLabel(dem, g, c.sourceEPSG);
    ExpectHeightsInMetres(dem, g);
  }
}

}  // namespace
