// The point, raster and model exports checked against other programs: DEMs
// made by GDAL at test time go through the loader and the writers here, and
// the files are compared with GDAL's own XYZ listing and arrays, GeoConvert's
// MGRS references, ezdxf's reading of the DXF and assimp's of the OBJ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "export/bsq_writer.h"
#include "export/model_writer.h"
#include "commands/format_export_flows.h"
#include "export/point_writer.h"
#include "geodesy/datum.h"
#include "shell/settings.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// The scripts run under this interpreter whatever PATH says, so osgeo, numpy and ezdxf must be
// importable from it.
constexpr const char* kPython = "/usr/bin/python3";

struct XYZ {
  double x, y, z;
  // Orders by x, then y, then z, so that two listings of the same points written in different
  // orders can be lined up by sorting.
  bool operator<(const XYZ& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
};

// "x y z" lines (any separator of blanks) into triples.
std::vector<XYZ> ReadTriples(const std::string& text, bool dropVoid = false) {
  std::vector<XYZ> out;
  std::istringstream in(text);
  XYZ p{};
  // Reading ends at the first token that is not a number, so a heading in a file would shorten the
  // list and show up as a difference in size.
  while (in >> p.x >> p.y >> p.z)
    if (!dropVoid || p.z != -32767) out.push_back(p);
  std::sort(out.begin(), out.end());
  return out;
}

// The same points in both lists, coordinates within `tolerance`.
void ExpectSameTriples(std::vector<XYZ> ours, std::vector<XYZ> peer, double tolerance) {
  // Points are paired by index, so both lists must arrive sorted the same way. The size check
  // comes first because the loop indexes peer by the length of ours.
  ASSERT_EQ(ours.size(), peer.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    EXPECT_NEAR(ours[i].x, peer[i].x, tolerance) << i;
    EXPECT_NEAR(ours[i].y, peer[i].y, tolerance) << i;
    // Heights must agree exactly; the tolerance covers only the coordinates.
    EXPECT_EQ(ours[i].z, peer[i].z) << i;
  }
}

class ExportPeers : public ::testing::Test {
protected:
  void SetUp() override {
    if (!tvtest::HaveCommand("gdal_translate") || !tvtest::HavePythonModule("osgeo.gdal"))
      TV_ORACLE_MISSING() << "GDAL (gdal_translate, python3-gdal) is not installed";
    tv::ResetSettings(false);
    tv::InitDatumTables();
  }
  void TearDown() override { tv::CloseAllDEMs(); }

  // A UTM grid (zone 17, 30 m) with voids and negatives as a USGS DEM
  // written by GDAL; returns the file.
  std::string MakeUTMDEM(int cols, int rows) {
    // The corner given is that of the cell, not of the grid point: 599985 plus half of 30 puts the
    // first column at 600000, and 4000005 puts the lowest row at 4000020. Grid points therefore
    // fall on whole metres, which the MGRS comparison relies on.
    std::ostringstream s;
    s << "ncols " << cols << "\nnrows " << rows << "\nxllcorner 599985\nyllcorner 4000005\ncellsize 30\n"
      << "NODATA_value -9999\n";
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        // Heights run from -50 to 149; column 1 of row 0, for example, gets 37 - 50 = -13.
        long v = (c * 37 + r * 11) % 200 - 50;
        // Scatters voids through the grid: (0,0) gives 0 and column 2 of row 1 gives 10 + 3 = 13,
        // so both are void. In the 9 by 11 grid each column gets one, leaving 90 of 99 points.
        if ((c * 5 + r * 3) % 13 == 0) v = -9999;
        s << v << " ";
      }
      s << "\n";
    }
    tvtest::WriteFile(dir_.File("src.asc"), s.str());
    const std::string dem = dir_.File("utm.dem");
    EXPECT_EQ(tvtest::RunCommand("gdal_translate -q -of USGSDEM -a_srs EPSG:32617 '" + dir_.File("src.asc") +
                                 "' '" + dem + "' 2>&1"),
              0);
    return dem;
  }
  // A level-0 DTED cell (121 x 121, 30") with a void, written by GDAL.
  std::string MakeDTEDCell() {
    // The origin is moved out by half a pixel so that the sample centres, not the pixel edges,
    // fall on the degree lines. 121 samples at 1/120 degree then cover 78W to 77W and 38N to 39N
    // with both edges included. Two samples are set to the void value, one of them in the
    // north-west corner.
    const std::string script = dir_.File("make_dted.py");
    tvtest::WriteFile(script,
                      "import sys\n"
                      "from osgeo import gdal, osr\n"
                      "import numpy as np\n"
                      "n = 121; px = 1.0 / (n - 1)\n"
                      "ds = gdal.GetDriverByName('MEM').Create('', n, n, 1, gdal.GDT_Int16)\n"
                      "ds.SetGeoTransform([-78 - px / 2, px, 0, 39 + px / 2, 0, -px])\n"
                      "srs = osr.SpatialReference(); srs.ImportFromEPSG(4326)\n"
                      "ds.SetProjection(srs.ExportToWkt())\n"
                      "y, x = np.mgrid[0:n, 0:n]\n"
                      "a = ((x * 37 + y * 11) % 3000 - 400).astype(np.int16)\n"
                      "a[60, 40] = -32767; a[0, 0] = -32767\n"
                      "ds.GetRasterBand(1).SetNoDataValue(-32767)\n"
                      "ds.GetRasterBand(1).WriteArray(a)\n"
                      "gdal.GetDriverByName('DTED').CreateCopy(sys.argv[1], ds)\n");
    const std::string cell = dir_.File("n38w078.dt0");
    std::string out;
    EXPECT_EQ(tvtest::RunCommand(std::string(kPython) + " '" + script + "' '" + cell + "' 2>&1", &out), 0) << out;
    return cell;
  }
  int Load(const std::string& path) {
    int slot = 0;
    // LoadDEM takes the name as a modifiable string, so it gets a copy of the constant path.
    std::string name = path;
    EXPECT_TRUE(tv::LoadDEM(slot, "DEM to export", name));
    return slot;
  }
  std::string GdalXYZ(const std::string& path) {
    // Each call writes over the same scratch file, which is harmless because the text is returned.
    // GDAL lists void points too, so callers drop those with -32767 themselves.
    const std::string xyz = dir_.File("gdal.xyz");
    EXPECT_EQ(tvtest::RunCommand("gdal_translate -q -of XYZ '" + path + "' '" + xyz + "' 2>&1"), 0);
    return tvtest::ReadFile(xyz);
  }
  // Runs a writer on `slot` into `file`, answering the Z format dialog.
  void Write(const tv::tDEMWriterInfo& w, int slot, const std::string& file, bool zDialog) {
    // Declared before the scope object that refers to it, so it is destroyed after it.
    tv::ScriptedSession s;
    if (zDialog) s.ExpectDialog("ASCII export options", {});
    tv::ScopedSession scoped(s);
    std::string name = file;
    // A failed assertion leaves this helper but not the calling test, which then goes on to read
    // the output file.
    ASSERT_EQ(tv::RunFormatExport(w, slot, name), tv::tWriteOutcome::Written) << w.cliName;
  }
  void Write(const std::string& format, int slot, const std::string& file, bool zDialog = false) {
    const tv::tDEMWriterInfo* w = tv::FindWriterByName(format);
    // Stops here on an unknown format name, before the pointer is dereferenced below.
    ASSERT_NE(w, nullptr);
    Write(*w, slot, file, zDialog);
  }

  tvtest::TempDir dir_;
};

TEST_F(ExportPeers, UTMPointsMatchGdalXYZ) {
  const std::string dem = MakeUTMDEM(9, 11);
  const int slot = Load(dem);
  Write("xyz-utm", slot, dir_.File("ours.xyz"), true);
  const std::vector<XYZ> ours = ReadTriples(tvtest::ReadFile(dir_.File("ours.xyz")));
  const std::vector<XYZ> gdal = ReadTriples(GdalXYZ(dem), true);
  // Guards against two empty lists passing as equal; 90 points are expected here.
  EXPECT_GT(gdal.size(), 80u);
  ExpectSameTriples(ours, gdal, 1e-3);
}

TEST_F(ExportPeers, LatLongPointsMatchGdalXYZ) {
  const std::string cell = MakeDTEDCell();
  const int slot = Load(cell);
  const std::vector<XYZ> gdal = ReadTriples(GdalXYZ(cell), true);  // long, lat, z
  // 121 * 121 = 14641 samples, less the two voids.
  EXPECT_EQ(gdal.size(), 121u * 121 - 2);
  Write("xyz-longlat", slot, dir_.File("longlat.xyz"), true);
  ExpectSameTriples(ReadTriples(tvtest::ReadFile(dir_.File("longlat.xyz"))), gdal, 1e-6);
  Write("xyz-latlong", slot, dir_.File("latlong.xyz"), true);
  std::vector<XYZ> swapped = ReadTriples(tvtest::ReadFile(dir_.File("latlong.xyz")));
  // Swapping the axes changes the sort key, so the list has to be sorted again before points are
  // paired by index.
  for (XYZ& p : swapped) std::swap(p.x, p.y);
  std::sort(swapped.begin(), swapped.end());
  ExpectSameTriples(swapped, gdal, 1e-6);
}

TEST_F(ExportPeers, MGRSMatchesGeoConvert) {
  if (!tvtest::HaveCommand("GeoConvert")) TV_ORACLE_MISSING() << "GeoConvert (geographiclib-tools) is not installed";
  const int slot = Load(MakeUTMDEM(6, 7));
  // Both files come from the same slot and must list their points in the same order, because the
  // references are compared line by line without sorting.
  Write("xyz-utm", slot, dir_.File("utm.xyz"), true);
  Write("mgrs", slot, dir_.File("mgrs.txt"), true);
  // GeoConvert is given the UTM positions of the same points, in order.
  std::istringstream utm(tvtest::ReadFile(dir_.File("utm.xyz")));
  std::string input;
  double e = 0, n = 0, z = 0;
  while (utm >> e >> n >> z) input += "17n " + std::to_string(e) + " " + std::to_string(n) + "\n";
  tvtest::WriteFile(dir_.File("utm.in"), input);
  std::string peer;
  ASSERT_EQ(tvtest::RunCommand("GeoConvert -m < '" + dir_.File("utm.in") + "'", &peer), 0);
  std::istringstream peerLines(peer);
  const auto ours = tvtest::ReadLines(dir_.File("mgrs.txt"));
  // The 6 by 7 grid has 42 points and 3 voids, so 39 lines are expected. An empty file would
  // otherwise pass the loop unnoticed.
  ASSERT_GT(ours.size(), 30u);
  // A reference to one metre has 15 characters: three for zone and band, two for the square and
  // five digits each for easting and northing. Whatever follows on our line is not compared.
  for (const std::string& line : ours) {
    std::string reference;
    ASSERT_TRUE(bool(std::getline(peerLines, reference)));
    // Grid points on whole metres: rounding and GeoConvert's truncation agree.
    EXPECT_EQ(line.substr(0, 15), reference);
  }
}

TEST_F(ExportPeers, BSQEqualsGdalArrayWithTheMissingValue) {
  const std::string dem = MakeUTMDEM(9, 11);
  const int slot = Load(dem);
  const std::string bsq = dir_.File("r.bsq");
  {
    tv::ScriptedSession s;
    // The value typed here replaces the voids in the output, so the script makes the same
    // replacement in GDAL's array before comparing.
    s.ExpectInput("Missing value", "-9999");
    s.ExpectDialog("BSQ file details", {});
    tv::ScopedSession scoped(s);
    std::string name = bsq;
    ASSERT_EQ(tv::ExportAsBSQ(slot, name), tv::tWriteOutcome::Written);
  }
  const std::string script = dir_.File("cmp.py");
  // The reshape also checks the size, since it fails unless the file holds one 16-bit value per
  // cell: 9 * 11 * 2 = 198 bytes. Requiring at least one -9999 keeps a grid that lost its voids
  // from passing.
  tvtest::WriteFile(script,
                    "import sys\n"
                    "from osgeo import gdal\n"
                    "import numpy as np\n"
                    "a = gdal.Open(sys.argv[1]).ReadAsArray().astype(np.int16)\n"
                    "a[a == -32767] = -9999\n"
                    "b = np.fromfile(sys.argv[2], dtype='<i2').reshape(a.shape)\n"
                    "print('same' if (a == b).all() and (a == -9999).any() else 'differ')\n");
  std::string out;
  ASSERT_EQ(tvtest::RunCommand(std::string(kPython) + " '" + script + "' '" + dem + "' '" + bsq + "' 2>&1", &out), 0)
      << out;
  EXPECT_EQ(out, "same\n");
}

// Squares whose four corners all hold a value.
long long FullSquares(const tv::tDEMDataSet& dem) {
  // Heights of 32000 and above count as missing. The bounds stop one short of the last column and
  // row, so a 9 by 11 grid has at most 8 * 10 = 80 squares.
  long long n = 0;
  for (int c = 0; c + 1 < dem.DEMHeader.ColCount; ++c)
    for (int r = 0; r + 1 < dem.DEMHeader.RowCount; ++r)
      if (dem.Z(c, r) < 32000 && dem.Z(c + 1, r) < 32000 && dem.Z(c, r + 1) < 32000 && dem.Z(c + 1, r + 1) < 32000)
        ++n;
  return n;
}

TEST_F(ExportPeers, DXFReadByEzdxf) {
  if (!tvtest::HavePythonModule("ezdxf")) TV_ORACLE_MISSING() << "ezdxf (python3-ezdxf) is not installed";
  // Every face vertex must be one of the grid points GDAL lists, with its z.
  const std::string script = dir_.File("faces.py");
  // Points are looked up by coordinates rounded to multiples of the tolerance, so small
  // differences in the written digits still find their grid point. Voids are left out of the
  // table, which makes a face that touches one count as bad. The script prints the number of faces
  // and the number of bad vertices.
  tvtest::WriteFile(script,
                    "import sys, ezdxf\n"
                    "tol = float(sys.argv[3])\n"
                    "pts = {}\n"
                    "for line in open(sys.argv[2]):\n"
                    "    x, y, z = map(float, line.split())\n"
                    "    if z != -32767: pts[(round(x / tol), round(y / tol))] = z\n"
                    "doc = ezdxf.readfile(sys.argv[1])\n"
                    "faces = doc.modelspace().query('3DFACE')\n"
                    "bad = 0\n"
                    "for f in faces:\n"
                    "    for v in (f.dxf.vtx0, f.dxf.vtx1, f.dxf.vtx2, f.dxf.vtx3):\n"
                    "        z = pts.get((round(v[0] / tol), round(v[1] / tol)))\n"
                    "        if z is None or abs(z - v[2]) > 1e-9: bad += 1\n"
                    "print(len(faces), bad)\n");
  struct Case {
    const char* format;
    bool latLong;
    // Multiplied by the count of full squares to give the expected faces: one quadrilateral or two
    // triangles each.
    int facesPerSquare;
  };
  const Case cases[] = {{"dxf-squares-utm", false, 1},
                        {"dxf-triangles-utm", false, 2},
                        {"dxf-squares-latlong", true, 1},
                        {"dxf-triangles-latlong", true, 2}};
  const std::string utm = MakeUTMDEM(9, 11);
  const std::string utmPoints = GdalXYZ(utm);
  tvtest::WriteFile(dir_.File("utm-points.xyz"), utmPoints);
  const std::string cell = MakeDTEDCell();
  tvtest::WriteFile(dir_.File("cell-points.xyz"), GdalXYZ(cell));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const int slot = Load(c.latLong ? cell : utm);
    const long long squares = FullSquares(*tv::OpenDEMs(slot));
    const std::string dxf = dir_.File(std::string(c.format) + ".dxf");
    Write(c.format, slot, dxf);
    // Closed on each pass, so the next case loads its DEM with none left open.
    tv::CloseAllDEMs();
    std::string out;
    ASSERT_EQ(tvtest::RunCommand(std::string(kPython) + " '" + script + "' '" + dxf + "' '" +
                                     dir_.File(c.latLong ? "cell-points.xyz" : "utm-points.xyz") + "' " +
                                     (c.latLong ? "1e-6" : "1e-3") + " 2>&1",
                                 &out),
              0)
        << out;
    // The trailing 0 demands that no vertex missed its grid point or differed from it in height.
    EXPECT_EQ(out, std::to_string(squares * c.facesPerSquare) + " 0\n");
  }
}

TEST_F(ExportPeers, OBJReadByAssimp) {
  if (!tvtest::HaveCommand("assimp")) TV_ORACLE_MISSING() << "assimp (assimp-utils) is not installed";
  const int slot = Load(MakeUTMDEM(9, 11));
  const long long squares = FullSquares(*tv::OpenDEMs(slot));
  const std::string obj = dir_.File("model.obj");
  Write("obj", slot, obj);
  std::string info;
  // The status is that of grep, the last command in the pipe, so it is zero only if at least one
  // of the two lines was found.
  ASSERT_EQ(tvtest::RunCommand("assimp info '" + obj + "' --raw 2>&1 | grep -E '^(Vertices|Faces):'", &info), 0);
  // Each square counts four vertices of its own, even where neighbouring squares share corners.
  // The blanks are the padding assimp prints.
  EXPECT_EQ(info, "Vertices:           " + std::to_string(4 * squares) + "\nFaces:              " +
                      std::to_string(squares) + "\n");
}

}  // namespace
