// A DEM never moves: whatever sequence of info, convert, view, header
// rewrite and save it goes through, the corner GDAL reads from the output,
// taken to WGS84 by PROJ, is where the source puts it. Sources are written by
// GDAL at test time (NAD27 UTM and NAD27 geographic), or built here where
// GDAL has no writer (the old two-file form, a rectangular grid).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "cli/cli.h"
#include "commands/header_rewrite.h"
#include "core/dem_dataset.h"
#include "core/header_editor.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "geodesy/datum_tables.h"
#include "import/usgs_ascii_reader.h"
#include "shell/bytes.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

struct LatLong {
  double lat, lon;
};

int Cli(std::vector<std::string> args, std::string* err = nullptr) {
  std::vector<std::string> storage = {"tolvane-cli"};
  storage.insert(storage.end(), args.begin(), args.end());
  storage.push_back("--quiet");
  // These tests write their outputs again and again.
  if (args[0] != "info") storage.push_back("--overwrite");
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  std::istringstream in;
  std::ostringstream out, e;
  const int code = tv::cli::Main(int(argv.size()), argv.data(), in, out, e);
  if (err) *err = e.str();
  return code;
}

// The south-west cell centre of a file as GDAL reads it, moved to WGS84 by
// PROJ with the same three-parameter shift the datum table gives NAD27.
LatLong GdalCornerInWGS84(const std::string& path, const std::string& tmp) {
  const std::string script = tmp + "corner.py";
  tvtest::WriteFile(script,
                    "import sys\n"
                    "from osgeo import gdal, osr\n"
                    "d = gdal.Open(sys.argv[1])\n"
                    "g = d.GetGeoTransform()\n"
                    "x = g[0] + g[1] / 2\n"
                    "y = g[3] + g[5] * (d.RasterYSize - 0.5)\n"
                    "s = osr.SpatialReference(wkt=d.GetProjection())\n"
                    "datum = s.GetAttrValue('DATUM') or ''\n"
                    "zone = s.GetUTMZone()\n"
                    "print('%.6f %.9f %s %d' % (x, y, datum, zone))\n");
  std::string out;
  EXPECT_EQ(tvtest::RunCommand("/usr/bin/python3 '" + script + "' '" + path + "'", &out), 0) << out;
  std::istringstream in(out);
  double x = 0, y = 0;
  std::string datum;
  int zone = 0;
  in >> x >> y >> datum >> zone;
  std::string from = datum.find("1927") != std::string::npos
                         ? "+ellps=clrk66 +towgs84=-8,160,176"
                         : "+datum=WGS84";
  from = zone != 0 ? "+proj=utm +zone=" + std::to_string(std::abs(zone)) +
                         (zone < 0 ? " +south " : " ") + from
                   : "+proj=longlat " + from;
  std::ostringstream cmd;
  cmd.precision(12);
  cmd << "echo " << x << " " << y << " | cs2cs -f %.10f " << from
      << " +to +proj=longlat +datum=WGS84";
  std::string shifted;
  EXPECT_EQ(tvtest::RunCommand(cmd.str(), &shifted), 0);
  std::istringstream s(shifted);
  LatLong p{};
  s >> p.lon >> p.lat;
  return p;
}

double MetresBetween(const LatLong& a, const LatLong& b) {
  const double k = 3.14159265358979 / 180;
  const double dy = (a.lat - b.lat) * 111320, dx = (a.lon - b.lon) * 111320 * std::cos(a.lat * k);
  return std::hypot(dx, dy);
}

std::string AsciiGrid(int cols, int rows, double xll, double yll, double cell) {
  std::ostringstream s;
  s.precision(17);
  s << "ncols " << cols << "\nnrows " << rows << "\nxllcorner " << xll << "\nyllcorner " << yll
    << "\ncellsize " << cell << "\nNODATA_value -9999\n";
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) s << (c * 13 + r * 7) % 300 << " ";
    s << "\n";
  }
  return s.str();
}

class DEMStaysPut : public ::testing::Test {
protected:
  void SetUp() override {
    if (!tvtest::HaveCommand("gdal_translate") || !tvtest::HaveCommand("cs2cs"))
      TV_ORACLE_MISSING() << "GDAL (gdal_translate) or PROJ (cs2cs) is not installed";
    tv::ResetSettings(false);
    tv::Settings().PrimaryDatumCode = "WGS84";
    tv::LoadDatumTables("", "");
  }
  // A USGS file GDAL writes from a small grid in `srs`.
  std::string GdalSource(const std::string& name, const std::string& srs, double xll, double yll,
                         double cell) {
    tvtest::WriteFile(dir.File(name + ".asc"), AsciiGrid(6, 5, xll, yll, cell));
    EXPECT_EQ(tvtest::RunCommand("gdal_translate -q -of USGSDEM -a_srs " + srs + " '" +
                                 dir.File(name + ".asc") + "' '" + dir.File(name + ".dem") + "' 2>&1"),
              0);
    return dir.File(name + ".dem");
  }
  // The corner of `path` (any format we write) after it has been converted
  // to USGS ASCII, where GDAL can read it.
  LatLong CornerOf(const std::string& path, const std::string& tag) {
    const std::string usgs = dir.File(tag + ".usgs.dem");
    EXPECT_EQ(Cli({"convert", path, usgs, "--format", "usgs"}), 0) << tag;
    return GdalCornerInWGS84(usgs, dir.Path());
  }
  // The header editor: OK without a change, then Yes to "Rewrite DEM".
  void RewriteHeader(const std::string& path) {
    tv::ScriptedSession script;
    tv::ScopedSession scoped(script);
    script.ExpectDialog(tv::kEditHeaderDialog, {}).ExpectYesNo("Rewrite DEM", true);
    EXPECT_TRUE(tv::RewriteDEMHeader(path));
    EXPECT_TRUE(script.Done()) << script.Remaining();
  }
  // Loads as the map window does (set up again for viewing) and saves.
  void ViewAndSave(const std::string& from, const std::string& to) {
    tv::ScriptedSession script;
    tv::ScopedSession scoped(script);
    int slot = 0;
    std::string name = from;
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM to view", name));
    tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    dem.SetUpGeometry();
    dem.SetUpGeometry();
    std::string target = to;
    EXPECT_TRUE(tv::WriteDEMFile(dem, target, true));
    tv::CloseAllDEMs();
  }

  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

TEST_F(DEMStaysPut, EveryStepKeepsTheCornerWhereTheSourcePutsIt) {
  const double arc3 = 3.0 / 3600;
  struct Case {
    const char* what;
    std::string srs;
    double xll, yll, cell;
  };
  const Case cases[] = {
      {"NAD27 UTM", "EPSG:26717", 600000 - 15, 4000020 - 15, 30},
      {"NAD27 geographic", "EPSG:4267", -81 - arc3 / 2, 38 - arc3 / 2, arc3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tag = c.srs.substr(5);
    const std::string source = GdalSource("src" + tag, c.srs, c.xll, c.yll, c.cell);
    const LatLong truth = GdalCornerInWGS84(source, dir.Path());
    const std::string before = tvtest::ReadFile(source);

    EXPECT_EQ(Cli({"info", source}), 0);
    EXPECT_EQ(Cli({"info", source}), 0);
    EXPECT_EQ(tvtest::ReadFile(source), before);
    EXPECT_LT(MetresBetween(CornerOf(source, tag + "direct"), truth), 1.0);

    // native -> native -> native, each converted back out for GDAL.
    const std::string a = dir.File(tag + "a.dem"), b = dir.File(tag + "b.dem");
    ASSERT_EQ(Cli({"convert", source, a, "--format", "native"}), 0);
    ASSERT_EQ(Cli({"convert", a, b, "--format", "native"}), 0);
    EXPECT_LT(MetresBetween(CornerOf(a, tag + "a"), truth), 1.0);
    EXPECT_LT(MetresBetween(CornerOf(b, tag + "b"), truth), 1.0);

    RewriteHeader(b);
    RewriteHeader(b);
    EXPECT_LT(MetresBetween(CornerOf(b, tag + "rewritten"), truth), 1.0);

    const std::string viewed = dir.File(tag + "viewed.dem");
    ViewAndSave(b, viewed);
    ViewAndSave(viewed, viewed);
    EXPECT_LT(MetresBetween(CornerOf(viewed, tag + "viewed"), truth), 1.0);
  }
}

TEST_F(DEMStaysPut, OldPairIsReadInPlaceOfItselfOnlyByTheWindow) {
  // The pair: the header and grid of a NAD27 UTM file as its reader filled
  // them, before any set-up.
  const std::string source = GdalSource("pairsrc", "EPSG:26717", 600000 - 15, 4000020 - 15, 30);
  const LatLong truth = GdalCornerInWGS84(source, dir.Path());
  tv::tDEMDataSet dem;
  ASSERT_EQ(tv::ReadUSGSASCIIDEM(dem, source), tv::tReadOutcome::Loaded);
  ASSERT_EQ(dem.DEMHeader.DatumIndex, tv::kDatumNAD27);
  const auto header = dem.DEMHeader.Encode();
  std::string grid;
  for (int c = 0; c < dem.DEMHeader.ColCount; ++c)
    for (int r = 0; r < dem.DEMHeader.RowCount; ++r) {
      std::uint8_t two[2];
      tv::bytes::PutI16LE(two, std::uint16_t(dem.Columns[c][r]));
      grid.append(reinterpret_cast<char*>(two), 2);
    }
  const std::string data = dir.File("TILE.DAT"), hdr = dir.File("TILE.HDR");
  tvtest::WriteFile(data, grid);
  tvtest::WriteFile(hdr, std::string(reinterpret_cast<const char*>(header.data()), header.size()));

  EXPECT_EQ(Cli({"info", data}), 0);
  EXPECT_EQ(Cli({"info", data}), 0);
  EXPECT_EQ(tvtest::ReadFile(data), grid) << "info must not rewrite the pair";
  EXPECT_TRUE(tv::FileExists(hdr));
  EXPECT_LT(MetresBetween(CornerOf(data, "pair"), truth), 1.0);

  // The window's load replaces the pair, keeping the file's own datum.
  {
    tv::ScriptedSession script;
    tv::ScopedSession scoped(script);
    int slot = 0;
    std::string name = data;
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM to view", name));
    tv::CloseAllDEMs();
  }
  EXPECT_FALSE(tv::FileExists(hdr));
  const std::string native = tvtest::ReadFile(data);
  ASSERT_GT(native.size(), 192u);
  EXPECT_EQ(std::uint8_t(native[60 + 53]), tv::kDatumNAD27);
  EXPECT_LT(MetresBetween(CornerOf(data, "pair-native"), truth), 1.0);
}

TEST_F(DEMStaysPut, GridsTheShiftSkipsKeepTheirLabel) {
  // A rectangular grid and a local one: no shift, so no relabelling, however
  // often they are loaded and saved.
  for (std::uint8_t index : {tv::kDatumRect, tv::kDatumLocal}) {
    SCOPED_TRACE(int(index));
    tv::tDEMDataSet dem;
    dem.DEMHeader = tv::NewDEMHeader();
    dem.DEMHeader.ColCount = 3;
    dem.DEMHeader.RowCount = 2;
    dem.DEMHeader.DatumIndex = index;
    dem.DEMHeader.SWCornerX = 1000;
    dem.DEMHeader.SWCornerY = 2000;
    ASSERT_TRUE(dem.AllocateGrid());
    for (int c = 0; c < 3; ++c) dem.SetZ(c, 1, std::int16_t(c + 1));
    std::string path = dir.File("RECT.DEM");
    ASSERT_TRUE(tv::WriteDEMFile(dem, path, true));
    const std::string first = tvtest::ReadFile(path);
    ASSERT_EQ(Cli({"convert", path, dir.File("R2.DEM"), "--format", "native"}), 0);
    ViewAndSave(dir.File("R2.DEM"), dir.File("R3.DEM"));
    const std::string last = tvtest::ReadFile(dir.File("R3.DEM"));
    EXPECT_EQ(std::uint8_t(last[60 + 53]), index);
    EXPECT_EQ(last.substr(60 + 33, 8), first.substr(60 + 33, 8)) << "corner";
  }
}

}  // namespace
