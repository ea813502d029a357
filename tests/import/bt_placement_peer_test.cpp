// BT files written by GDAL (gdal_translate -of BT from a GeoTIFF numpy
// fills) land where GDAL puts them, on the datum they were written in: with
// and without the ".prj" GDAL writes beside them, and in the header forms
// the format itself defines (EPSG datum codes, the older USGS numbers, the
// zone's sign). Corners are taken to WGS84 by PROJ with the datum table's
// three-parameter NAD27 shift and compared with ours after set-up; heights
// cell by cell with GDAL's reading. A datum the program does not convert is
// named in the messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "core/reader_registry.h"
#include "core/spacing_units.h"
#include "gis_peer_support.h"
#include "import/bt_reader.h"
#include "shell/flags.h"
#include "shell/settings.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using gistest::Answers;

// Writes GeoTIFFs from numpy arrays, converts them with gdal_translate, and
// makes the header variants: the copy without its ".prj", the codes the
// format defines in place of GDAL's, and a version 1.1 file.
const char* kMakeFiles = R"PY(
import sys, shutil, struct, subprocess, numpy as np
from osgeo import gdal, osr
d = sys.argv[1] + '/'
def tif(name, epsg, gt, cols, rows):
    r, c = np.mgrid[0:rows, 0:cols]
    z = (1524 + (c * 53 + r * 31) % 955).astype(np.int16)
    z[0, 0], z[-1, -1] = 1524, 2478
    ds = gdal.GetDriverByName('GTiff').Create(d + name + '.tif', cols, rows, 1, gdal.GDT_Int16)
    ds.SetGeoTransform(gt)
    s = osr.SpatialReference(); s.ImportFromEPSG(epsg); ds.SetProjection(s.ExportToWkt())
    ds.GetRasterBand(1).WriteArray(z)
    ds = None
    subprocess.check_call(['gdal_translate', '-q', '-of', 'BT', d + name + '.tif', d + name + '.bt'])
def patched(src, dst, version=None, datum=None, zone=None, external=None):
    b = bytearray(open(d + src, 'rb').read())
    if version is not None: b[9] = ord(version)
    if datum is not None: b[26:28] = struct.pack('<h', datum)
    if zone is not None: b[24:26] = struct.pack('<h', zone)
    if external is not None: b[60:62] = struct.pack('<h', external)
    open(d + dst, 'wb').write(b)
tif('nad27', 26711, (400000.0, 30.0, 0.0, 4000020.0, 0.0, -30.0), 9, 7)
tif('wgs84', 32611, (400000.0, 30.0, 0.0, 4000020.0, 0.0, -30.0), 9, 7)
tif('south', 32733, (500000.0, 30.0, 0.0, 7000020.0, 0.0, -30.0), 9, 7)
tif('geo27', 4267, (-117.0, 3 / 3600.0, 0.0, 36.0, 0.0, -3 / 3600.0), 8, 6)
tif('ed50', 23031, (500000.0, 30.0, 0.0, 5000020.0, 0.0, -30.0), 9, 7)
tif('odd', 26711, (400000.0, 20.14, 0.0, 4000000.0, 0.0, -27.25), 7, 5)
for n in ('nad27', 'wgs84', 'south', 'geo27'):
    shutil.copy(d + n + '.bt', d + n + '_noprj.bt')
# The header as the format defines it (EPSG datum code, zone positive in the
# north, no projection file), which GDAL reads as written.
patched('nad27.bt', 'nad27_codes.bt', datum=6267, zone=11, external=0)
patched('south.bt', 'south_codes.bt', datum=6326, zone=-33, external=0)
# Version 1.1: the USGS datum number of NAD27, no projection field.
patched('nad27.bt', 'nad27_v11.bt', version='1', datum=13, zone=11, external=0)
patched('odd.bt', 'odd_v11.bt', version='1', datum=13, zone=11, external=0)
# The projection file in GDAL's other forms: WKT2 and ESRI's.
def prj(src, dst, epsg, form):
    shutil.copy(d + src, d + dst + '.bt')
    s = osr.SpatialReference(); s.ImportFromEPSG(epsg)
    if form == 'esri': s.MorphToESRI(); text = s.ExportToWkt()
    else: text = s.ExportToWkt(['FORMAT=WKT2_2019'])
    open(d + dst + '.prj', 'w').write(text + '\n')
prj('nad27.bt', 'nad27_wkt2', 26711, 'wkt2')
prj('nad27.bt', 'nad27_esri', 26711, 'esri')
prj('geo27.bt', 'geo27_esri', 4267, 'esri')
prj('south.bt', 'south_esri', 32733, 'esri')
)PY";

struct LatLong {
  double lat = 0, lon = 0;
};

// GDAL's south-west and north-east cell centres of `path`, taken to WGS84
// latitude and longitude by cs2cs from the datum GDAL reads (NAD27 with the
// datum table's shift, else WGS84).
struct PeerCorners {
  LatLong sw, ne;
  std::string datum;
  int zone = 0;  // negative in the south, 0 geographic
};

PeerCorners GdalCornersInWGS84(const std::string& path, const tvtest::TempDir& dir) {
  tvtest::WriteFile(dir.File("corners.py"),
                    "import sys\n"
                    "from osgeo import gdal, osr\n"
                    "d = gdal.Open(sys.argv[1])\n"
                    "g = d.GetGeoTransform()\n"
                    "s = osr.SpatialReference(wkt=d.GetProjection())\n"
                    "zone = s.GetUTMZone()\n"
                    "print('%.9f %.9f %.9f %.9f %s %d' % (g[0] + g[1] / 2, g[3] + g[5] * (d.RasterYSize - 0.5),\n"
                    "      g[0] + g[1] * (d.RasterXSize - 0.5), g[3] + g[5] / 2,\n"
                    "      (s.GetAttrValue('DATUM') or '').replace(' ', '_'), zone))\n");
  std::string out;
  EXPECT_EQ(tvtest::RunCommand("/usr/bin/python3 '" + dir.File("corners.py") + "' '" + path + "' 2>&1", &out), 0)
      << out;
  std::istringstream in(out);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  PeerCorners p;
  in >> x0 >> y0 >> x1 >> y1 >> p.datum >> p.zone;
  const std::string ellps = p.datum.find("1927") != std::string::npos
                                ? "+ellps=clrk66 +towgs84=-8,160,176"
                                : "+datum=WGS84";
  const std::string from = p.zone != 0 ? "+proj=utm +zone=" + std::to_string(std::abs(p.zone)) +
                                             (p.zone < 0 ? " +south " : " ") + ellps
                                       : "+proj=longlat " + ellps;
  std::ostringstream cmd;
  cmd.precision(15);
  cmd << "printf '%s\\n%s\\n' '" << x0 << " " << y0 << "' '" << x1 << " " << y1
      << "' | cs2cs -f %.10f " << from << " +to +proj=longlat +datum=WGS84";
  std::string shifted;
  EXPECT_EQ(tvtest::RunCommand(cmd.str(), &shifted), 0);
  std::istringstream s(shifted);
  double h = 0;
  s >> p.sw.lon >> p.sw.lat >> h >> p.ne.lon >> p.ne.lat;
  return p;
}

double MetresBetween(const LatLong& a, const LatLong& b) {
  const double k = 3.14159265358979 / 180;
  const double dy = (a.lat - b.lat) * 111320, dx = (a.lon - b.lon) * 111320 * std::cos(a.lat * k);
  return std::hypot(dx, dy);
}

class BTPlacement : public ::testing::Test {
protected:
  void SetUp() override {
    if (!gistest::HavePeer() || !tvtest::HaveCommand("cs2cs"))
      TV_ORACLE_MISSING() << "GDAL with python, or PROJ (cs2cs), is not installed";
    gistest::PrepareSettings(dir);
    tv::Settings().PrimaryDatumCode = "WGS84";
    tvtest::WriteFile(dir.File("make.py"), kMakeFiles);
    std::string out;
    ASSERT_EQ(tvtest::RunCommand("/usr/bin/python3 '" + dir.File("make.py") + "' '" + dir.Path() + "' 2>&1", &out),
              0)
        << out;
  }
  void TearDown() override {
    tv::CloseAllDEMs();
    tv::SetSessionLogFile("");
  }
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

TEST_F(BTPlacement, DatumZoneAndCornersAsGdalPlacesThem) {
  struct Case {
    const char* file;
    // The file whose GDAL reading is the truth: the file itself where GDAL
    // reads its header right; for GDAL's own files without their ".prj"
    // (GDAL then reads the reversed zone as southern and the shifted datum
    // code as WGS84) the same file with it.
    const char* truth;
    std::uint8_t datumIndex;
    bool geographic;
    int zone;
    char hemisphere;
  };
  const Case cases[] = {
      {"nad27.bt", "nad27.bt", tv::kDatumNAD27, false, 11, 'N'},
      {"nad27_noprj.bt", "nad27.bt", tv::kDatumNAD27, false, 11, 'N'},
      {"nad27_codes.bt", "nad27_codes.bt", tv::kDatumNAD27, false, 11, 'N'},
      {"nad27_v11.bt", "nad27_v11.bt", tv::kDatumNAD27, false, 11, 'N'},
      {"wgs84.bt", "wgs84.bt", tv::kDatumWGS84, false, 11, 'N'},
      {"wgs84_noprj.bt", "wgs84.bt", tv::kDatumWGS84, false, 11, 'N'},
      {"south.bt", "south.bt", tv::kDatumWGS84, false, 33, 'S'},
      {"south_noprj.bt", "south.bt", tv::kDatumWGS84, false, 33, 'S'},
      {"south_codes.bt", "south_codes.bt", tv::kDatumWGS84, false, 33, 'S'},
      {"geo27.bt", "geo27.bt", tv::kDatumNAD27, true, 11, 'N'},
      {"geo27_noprj.bt", "geo27.bt", tv::kDatumNAD27, true, 11, 'N'},
      {"nad27_wkt2.bt", "nad27_wkt2.bt", tv::kDatumNAD27, false, 11, 'N'},
      {"nad27_esri.bt", "nad27_esri.bt", tv::kDatumNAD27, false, 11, 'N'},
      {"geo27_esri.bt", "geo27_esri.bt", tv::kDatumNAD27, true, 11, 'N'},
      {"south_esri.bt", "south_esri.bt", tv::kDatumWGS84, false, 33, 'S'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const PeerCorners truth = GdalCornersInWGS84(dir.File(c.truth), dir);
    EXPECT_EQ(truth.datum.find("1927") != std::string::npos, c.datumIndex == tv::kDatumNAD27) << truth.datum;
    int slot = 0;
    std::string name = dir.File(c.file);
    Answers a;
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name)) << tv::LoaderState().failureReason;
    tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    const tv::tDEMHeader& read = dem.HeaderAsRead;
    EXPECT_EQ(read.DatumIndex, c.datumIndex);
    EXPECT_EQ(read.IsLatLongBased(), c.geographic);
    EXPECT_EQ(read.UTMZone, c.zone);
    EXPECT_EQ(read.Hemisphere, c.hemisphere);
    {
      // GDAL complains on standard error about the shifted datum code it
      // wrote itself (it finds no such system): kept out of its reading.
      setenv("CPL_LOG", dir.File("gdal.log").c_str(), 1);
      const gistest::PeerGrid g = gistest::GdalRead(dir.File(c.file));
      unsetenv("CPL_LOG");
      gistest::ExpectSameCells(dem, g, 1);
    }

    // Both corners in WGS84, the datum the set-up labels the grid with.
    ASSERT_EQ(tv::Settings().PrimaryDatumCode, "WGS84");
    const double cellM = std::min(dem.XSpacingM, dem.YSpacingM);
    const double tolerance = std::min(1.0, cellM / 10);
    const LatLong sw{dem.SWLat, dem.SWLong};
    const tv::tLatLongDeg neCorner =
        dem.GridToLatLong({double(dem.DEMHeader.ColCount - 1), double(dem.DEMHeader.RowCount - 1)});
    const LatLong ne{neCorner.latDeg, neCorner.lonDeg};
    EXPECT_LT(MetresBetween(sw, truth.sw), tolerance);
    EXPECT_LT(MetresBetween(ne, truth.ne), tolerance);
    tv::CloseDEM(slot);
  }
}

// Cells of 20.14 by 27.25 m in a version 1.1 file: the reader hands the
// unit chooser the spacing the extents give, and does what it says: refuses
// with its reason, or stores what it chose.
TEST_F(BTPlacement, TheTrueSpacingGoesToTheUnitChooser) {
  const tv::SpacingPolicy kept = tv::Flags().spacing;
  for (tv::SpacingPolicy policy : {tv::SpacingPolicy::Refuse, tv::SpacingPolicy::Round}) {
    SCOPED_TRACE(policy == tv::SpacingPolicy::Refuse ? "refuse" : "round");
    tv::Flags().spacing = policy;
    const gistest::PeerGrid g = gistest::GdalRead(dir.File("odd_v11.bt"));
    ASSERT_NEAR(g.gt[1], 20.14, 1e-9);
    ASSERT_NEAR(g.gt[5], -27.25, 1e-9);
    const double west = g.gt[0] + g.gt[1] / 2, south = g.gt[3] + g.gt[5] * (g.rows - 0.5);
    const tv::tSpacingChoice want = tv::ChooseSpacingUnits(g.gt[1], -g.gt[5], false, g.cols, g.rows, west, south);
    tv::tDEMDataSet dem;
    Answers a;
    const tv::tReadResult got = tv::ReadBTFile(dem, dir.File("odd_v11.bt"));
    if (!want.ok) {
      EXPECT_EQ(got, tv::tReadOutcome::Failed);
      EXPECT_EQ(got.reason, want.failure);
      EXPECT_FALSE(dem.HasGrid());
    } else {
      ASSERT_EQ(got, tv::tReadOutcome::Loaded) << got.reason;
      EXPECT_EQ(dem.DEMHeader.XYUnits, want.xyUnits);
      EXPECT_EQ(dem.DEMHeader.SpacingX, want.spacingX);
      EXPECT_EQ(dem.DEMHeader.SpacingY, want.spacingY);
      gistest::ExpectSameCells(dem, g, 1);
    }
  }
  tv::Flags().spacing = kept;
}

// The extremes are those of the cells, as GDAL computes them.
TEST_F(BTPlacement, HeaderExtremesAreTheCells) {
  std::string out;
  ASSERT_EQ(tvtest::RunCommand("gdalinfo -mm '" + dir.File("nad27.bt") + "' 2>&1", &out), 0);
  EXPECT_NE(out.find("Computed Min/Max=1524.000,2478.000"), std::string::npos) << out;
  tv::tDEMDataSet dem;
  Answers a;
  ASSERT_EQ(tv::ReadBTFile(dem, dir.File("nad27.bt")), tv::tReadOutcome::Loaded);
  EXPECT_EQ(dem.DEMHeader.ElevMin, 1524);
  EXPECT_EQ(dem.DEMHeader.ElevMax, 2478);
}

// A datum this program does not convert (ED50 here) is not silently
// relabelled: the grid is read as WGS84 and the message list says so, with
// the code the header holds.
TEST_F(BTPlacement, AnUnconvertedDatumIsNamedInTheMessages) {
  tv::ScriptedSession script;
  tv::ScopedSession scoped(script);
  tv::tDEMDataSet dem;
  ASSERT_EQ(tv::ReadBTFile(dem, dir.File("ed50.bt")), tv::tReadOutcome::Loaded);
  EXPECT_EQ(dem.DEMHeader.DatumIndex, tv::kDatumWGS84);
  EXPECT_EQ(dem.DEMHeader.UTMZone, 31);
  EXPECT_EQ(dem.DEMHeader.Hemisphere, 'N');
  bool named = false;
  for (const std::string& m : script.messages)
    named = named || (m.find("datum code 8230") != std::string::npos && m.find("WGS84") != std::string::npos);
  EXPECT_TRUE(named) << (script.messages.empty() ? "" : script.messages.back());
}

}  // namespace
