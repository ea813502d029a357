// USGS ASCII exports read back by GDAL: sources are USGS DEMs GDAL writes at
// test time from numpy arrays; `tolvane-cli convert --format usgs` writes
// them again. GDAL must read the datum the output's record A names, and every
// post, taken by PROJ from that datum to the source's, where the source has
// it, with the same height.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "commands/cli_run.h"
#include "shell/paths.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr double kPostToleranceM = 0.5;

// A GeoTIFF from a numpy array (heights with a void), turned into a USGS DEM
// by gdal_translate. argv: out.tif out.dem EPSG cols rows west-post
// north-post spacing (in the CRS's units).
constexpr const char* kMakeSource =
    "import sys, subprocess\n"
    "from osgeo import gdal, osr\n"
    "import numpy as np\n"
    "tif, dem, epsg = sys.argv[1], sys.argv[2], int(sys.argv[3])\n"
    "cols, rows = int(sys.argv[4]), int(sys.argv[5])\n"
    "x0, y0, step = float(sys.argv[6]), float(sys.argv[7]), float(sys.argv[8])\n"
    "ds = gdal.GetDriverByName('GTiff').Create(tif, cols, rows, 1, gdal.GDT_Int16)\n"
    "ds.SetGeoTransform([x0 - step / 2, step, 0, y0 + step / 2, 0, -step])\n"
    "srs = osr.SpatialReference(); srs.ImportFromEPSG(epsg)\n"
    "ds.SetProjection(srs.ExportToWkt())\n"
    "y, x = np.mgrid[0:rows, 0:cols]\n"
    "a = ((x * 37 + y * 11) % 900 + 40).astype(np.int16)\n"
    "a[rows // 3, cols // 2] = 2900\n"
    "a[rows // 2, cols // 3] = -32767\n"
    "b = ds.GetRasterBand(1); b.SetNoDataValue(-32767); b.WriteArray(a)\n"
    "ds = None\n"
    "subprocess.check_call(['gdal_translate', '-q', '-of', 'USGSDEM', tif, dem])\n";

// GDAL's reading of a file: "datum zone cols rows" (the datum as its EPSG
// code), then one "x y z" line
// per post (cell centres, north row first).
constexpr const char* kListPosts =
    "import sys\n"
    "from osgeo import gdal, osr\n"
    "d = gdal.Open(sys.argv[1])\n"
    "g = d.GetGeoTransform()\n"
    "s = osr.SpatialReference(wkt=d.GetProjection())\n"
    "a = d.GetRasterBand(1).ReadAsArray()\n"
    "print(s.GetAuthorityCode('DATUM') or '-', s.GetUTMZone(), d.RasterXSize, d.RasterYSize)\n"
    "for r in range(d.RasterYSize):\n"
    "    for c in range(d.RasterXSize):\n"
    "        print('%.10f %.10f %.4f' % (g[0] + g[1] * (c + 0.5), g[3] + g[5] * (r + 0.5), a[r, c]))\n";

struct Post {
  double x, y, z;
};

struct GdalGrid {
  std::string datum;  // EPSG code of GDAL's datum
  int zone = 0, cols = 0, rows = 0;
  std::vector<Post> posts;
};

// EPSG codes of the datums GDAL reads from USGS files.
const std::string kNAD27 = "6267", kWGS72 = "6322", kWGS84 = "6326", kNAD83 = "6269";

// A PROJ definition of `datum` in `zone` (0: geographic), with the
// three-parameter NAD27 shift the program's datum table uses.
std::string ProjOf(const std::string& datum, int zone) {
  std::string ellipsoid;
  if (datum == kNAD27)
    ellipsoid = "+ellps=clrk66 +towgs84=-8,160,176,0,0,0,0";
  else if (datum == kWGS84 || datum == kNAD83)
    ellipsoid = "+datum=WGS84";
  else
    ADD_FAILURE() << "no PROJ definition for datum " << datum;
  if (zone == 0) return "+proj=longlat " + ellipsoid;
  return "+proj=utm +zone=" + std::to_string(std::abs(zone)) + (zone < 0 ? " +south " : " ") + ellipsoid;
}

// The datum record A names (bytes 891-892), as an EPSG code.
std::string NamedDatum(const std::string& file) {
  if (file.size() < 892) return "short file";
  const std::string code = file.substr(890, 2);
  if (code == " 1") return kNAD27;
  if (code == " 2") return kWGS72;
  if (code == " 3") return kWGS84;
  if (code == " 4") return kNAD83;
  return "code '" + code + "'";
}

struct Case {
  const char* what;
  int epsg;  // of the source
  int cols, rows;
  double westPost, northPost, spacing;  // in the source's units
  std::string expectedDatum;  // EPSG code of the output's datum
};

class USGSExportReadByGdal : public ::testing::Test {
protected:
  void SetUp() override {
    if (!tvtest::HaveCommand("gdal_translate") || !tvtest::HaveCommand("cs2cs") ||
        tvtest::RunCommand(std::string(kPython) + " -c 'import osgeo.gdal, numpy' >/dev/null 2>&1") != 0)
      TV_ORACLE_MISSING() << "GDAL (gdal_translate, python3-gdal, numpy) or PROJ (cs2cs) is not installed";
    tvtest::WriteFile(dir_.File("make.py"), kMakeSource);
    tvtest::WriteFile(dir_.File("posts.py"), kListPosts);
  }

  GdalGrid Read(const std::string& path) {
    std::string out;
    EXPECT_EQ(tvtest::RunCommand(std::string(kPython) + " '" + dir_.File("posts.py") + "' '" + path + "' 2>&1", &out),
              0)
        << out;
    GdalGrid g;
    std::istringstream in(out);
    in >> g.datum >> g.zone >> g.cols >> g.rows;
    Post p{};
    while (in >> p.x >> p.y >> p.z) g.posts.push_back(p);
    return g;
  }

  // The posts of `g` in the datum of `to`, by cs2cs.
  std::vector<Post> InDatumOf(const GdalGrid& g, const GdalGrid& to) {
    std::ostringstream input;
    input.precision(15);
    for (const Post& p : g.posts) input << p.x << " " << p.y << "\n";
    tvtest::WriteFile(dir_.File("cs2cs.in"), input.str());
    std::string out;
    EXPECT_EQ(tvtest::RunCommand("cs2cs -f %.10f " + ProjOf(g.datum, g.zone) + " +to " + ProjOf(to.datum, to.zone) +
                                     " < '" + dir_.File("cs2cs.in") + "'",
                                 &out),
              0);
    std::vector<Post> moved;
    std::istringstream in(out);
    std::string line;
    for (std::size_t i = 0; i < g.posts.size() && std::getline(in, line); ++i) {
      std::istringstream fields(line);
      Post p{0, 0, g.posts[i].z};
      fields >> p.x >> p.y;
      moved.push_back(p);
    }
    return moved;
  }

  // The source of `c`, written by GDAL.
  std::string MakeSource(const Case& c) {
    const std::string tag = std::to_string(cases_++);
    const std::string source = dir_.File("src" + tag + ".dem");
    std::ostringstream make;
    make.precision(15);
    make << kPython << " '" << dir_.File("make.py") << "' '" << dir_.File("src" + tag + ".tif") << "' '" << source
         << "' " << c.epsg << " " << c.cols << " " << c.rows << " " << c.westPost << " " << c.northPost << " "
         << c.spacing << " 2>&1";
    std::string made;
    EXPECT_EQ(tvtest::RunCommand(make.str(), &made), 0) << made;
    return source;
  }

  // Converts `source` and compares GDAL's reading of both, post by post:
  // the output must name `expectedDatum`, and heights agree within
  // `zToleranceM` (0 where the source's heights are whole stored units).
  void ConvertAndCompare(const std::string& source, const std::string& expectedDatum, double zToleranceM) {
    const std::string output = dir_.File("out" + std::to_string(cases_++) + ".dem");
    const tvtest::CliRun run = tvtest::RunCli({"convert", source, output, "--format", "usgs", "--quiet"});
    ASSERT_EQ(run.code, 0) << run.err;

    const GdalGrid src = Read(source), out = Read(output);
    ASSERT_GT(src.posts.size(), 1u);
    EXPECT_EQ(out.datum, NamedDatum(tvtest::ReadFile(output)));
    EXPECT_EQ(out.datum, expectedDatum);
    ASSERT_EQ(out.cols, src.cols);
    ASSERT_EQ(out.rows, src.rows);
    ASSERT_EQ(out.posts.size(), src.posts.size());

    const std::vector<Post> moved = InDatumOf(out, src);
    ASSERT_EQ(moved.size(), src.posts.size());
    const double cosLat = std::cos(src.posts[0].y * 3.14159265358979 / 180);
    double worstM = 0;
    for (std::size_t i = 0; i < moved.size(); ++i) {
      double dx = moved[i].x - src.posts[i].x, dy = moved[i].y - src.posts[i].y;
      if (src.zone == 0) {
        dx *= 111320 * cosLat;
        dy *= 110950;
      }
      worstM = std::max(worstM, std::hypot(dx, dy));
      EXPECT_NEAR(moved[i].z, src.posts[i].z, zToleranceM) << "post " << i;
    }
    EXPECT_LT(worstM, kPostToleranceM);
  }

  tvtest::FreshHome home_;
  tvtest::TempDir dir_;
  int cases_ = 0;
};

TEST_F(USGSExportReadByGdal, EveryPostWhereTheSourceHasIt) {
  const double arc = 1.0 / 3600;
  const Case cases[] = {
      // Shifted into the working datum on loading, off the 30 m lattice.
      {"NAD27 UTM quad", 26710, 31, 41, 543960, 4179270, 30, kNAD27},
      {"WGS84 UTM", 32617, 9, 11, 600000, 4000320, 30, kWGS84},
      // Coarser than the spherical threshold: labelled Sphere on loading.
      {"WGS84 geographic, 30 seconds", 4326, 8, 9, -105, 40 + 8 * 30 * arc, 30 * arc, kWGS84},
      {"NAD27 geographic, 30 seconds", 4267, 8, 9, -105, 40 + 8 * 30 * arc, 30 * arc, kNAD27},
      // Shifted at every set-up; GDAL takes geographic corners as written.
      {"NAD27 geographic, 3 seconds", 4267, 10, 12, -81, 38 + 11 * 3 * arc, 3 * arc, kWGS84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = MakeSource(c);
    ConvertAndCompare(source, c.expectedDatum, 0);
  }
}

TEST_F(USGSExportReadByGdal, PublicNAD27QuadStaysOnItsLattice) {
  // A 7.5-minute quad in NAD27 UTM whose profiles start at differing rows.
  const std::string data = tvtest::TestDataDir();
  const std::string quad = data + "/usgsdem/39109h1_truncated.dem";
  if (data.empty() || !tv::FileExists(quad)) TV_SKIP_NO_SAMPLES() << "shared sample " << quad << " is absent";
  // Its heights come in steps of 0.07305 m, held here in decimetres.
  ConvertAndCompare(quad, kNAD27, 0.05 + 1e-6);
}

}  // namespace
