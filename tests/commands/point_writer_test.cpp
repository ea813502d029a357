/*
 * Checks the text and binary grid exports at three levels: number formatting and line layout in
 * memory, whole export flows driven by a scripted session, and computed coordinates against a
 * second source. The in-memory tests fill a local dataset and read the text back from an output
 * that has no file. The flow tests fill a numbered DEM slot, queue the prompts and their answers,
 * install the session for a scope, then inspect the result, the recorded messages and the file
 * bytes. Slots outlive a test body, so the fixture closes them after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include <cstdio>
#include <random>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "export/bsq_writer.h"
#include "commands/export_dispatcher.h"
#include "export/grid_utm.h"
#include "commands/format_export_flows.h"
#include "export/point_writer.h"
#include "export/text_output.h"
#include "export/writer_registry.h"
#include "geodesy/datum.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// The point writers give such a cell no line at all, while the BSQ writer puts the value entered
// by the user in its place.
constexpr std::int16_t M = tv::kMissingElev;

// Settings and datum tables are prepared once for the suite. The fill helpers set the header
// first, because AllocateGrid takes its size from it, and derive extremes and geometry last, once
// the cells are in place.
class PointExport : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    tv::ResetSettings(false);
    tv::InitDatumTables();
  }
  void TearDown() override { tv::CloseAllDEMs(); }

  // A UTM grid (zone 17, WGS84) with the given columns, south first.
  static void FillUTM(tv::tDEMDataSet& dem, const std::vector<std::vector<std::int16_t>>& cols,
                      std::int32_t x0 = 500000, std::int32_t y0 = 4500000, std::uint8_t zUnits = 0) {
    auto& h = dem.DEMHeader;
    dem.DEMName = "PTS";
    h.ColCount = std::int16_t(cols.size());
    h.RowCount = std::int16_t(cols[0].size());
    h.SpacingX = h.SpacingY = 30;
    h.SWCornerX = x0;
    h.SWCornerY = y0;
    h.UTMZone = 17;
    h.ZUnits = zUnits;
    h.DatumIndex = tv::kDatumWGS84;
    ASSERT_TRUE(dem.AllocateGrid());
    // The assignment replaces the whole allocated column, so every inner vector must be as long as
    // the first one, which set RowCount.
    for (std::size_t c = 0; c < cols.size(); ++c) dem.Columns[c] = cols[c];
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();
  }
  // A 3 arc-second geographic grid with its south-west point at (lat, lon).
  static void FillGeographic(tv::tDEMDataSet& dem, const std::vector<std::vector<std::int16_t>>& cols,
                             double lat, double lon, std::uint8_t datumIndex = tv::kDatumWGS84,
                             std::uint8_t spacing = 3) {
    auto& h = dem.DEMHeader;
    dem.DEMName = "GEO";
    h.GridKind = tv::kLatLongBasedGrid;
    h.XYUnits = tv::kXYArcSeconds;
    h.ColCount = std::int16_t(cols.size());
    h.RowCount = std::int16_t(cols[0].size());
    h.SpacingX = h.SpacingY = spacing;
    // The header holds whole arc-seconds, and the cast drops any fraction: -78.5 degrees becomes
    // -282600.
    h.SWCornerX = std::int32_t(lon * 3600);
    h.SWCornerY = std::int32_t(lat * 3600);
    h.DatumIndex = datumIndex;
    ASSERT_TRUE(dem.AllocateGrid());
    for (std::size_t c = 0; c < cols.size(); ++c) dem.Columns[c] = cols[c];
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();
  }
  // The null argument leaves the output without a file, so the text stays in memory. Flush comes
  // before Text so that buffered characters are included. EXPECT is used because an ASSERT cannot
  // return from a function that yields a string.
  static std::string Lines(const tv::tDEMDataSet& dem, tv::tPointKind kind, int zFormat = 0) {
    tv::tTextOutput out(nullptr);
    tv::tPointExportOptions o;
    o.kind = kind;
    o.zFormat = zFormat;
    EXPECT_TRUE(tv::WritePointLines(dem, o, out, false));
    out.Flush();
    return out.Text();
  }
};

TEST(TextOutput, FixedMatchesTheGeneralConversion) {
  // The quick formatting must agree with printf-style rounding everywhere,
  // ties and values just beside them included.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> wide(-2e7, 2e7), small(-2, 2);
  std::vector<double> values = {0, -0.0, 0.05, 0.15, 0.25, -0.25, 2.5, 3.5, -0.04, -0.05, 1e-9,
                                4500000.05, 10000000, 99999.95, 123.39999999999999, 0.125};
  for (int i = 0; i < 20000; ++i) values.push_back(i % 2 ? wide(rng) : small(rng));
  // Rounding to multiples of 0.05 puts about half of these values, such as 0.15, midway between
  // two one-decimal results, or as near to it as a double can be.
  for (int i = 0; i < 2000; ++i) values.push_back(std::round(wide(rng) * 20) / 20);  // many ties
  std::uniform_real_distribution<double> huge(-9e13, 9e13);
  for (int i = 0; i < 2000; ++i) values.push_back(huge(rng));  // near the quick path's limit
  // One output for all of them (a buffer per value would cost a megabyte
  // each), compared line by line.
  tv::tTextOutput out(nullptr);
  std::vector<std::string> expected;
  for (double v : values)
    for (int d : {0, 1, 2, 6}) {
      out.Fixed(v, 0, d);
      out.Append('\n');
      // Both sides use width 0, so only the digits and the sign are compared, not the padding.
      expected.push_back(tv::RealToText(v, 0, d, false));
    }
  out.Flush();
  std::istringstream lines(out.Text());
  std::string line;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(std::getline(lines, line));
    ASSERT_EQ(line, expected[i]) << "value " << values[i / 4] << ", decimals index " << i % 4;
  }
}

TEST_F(PointExport, LineLayouts) {
  tv::tDEMDataSet utm, north, deep;
  // Columns run west to east and cells south to north. The 100 therefore sits on the south-west
  // point, and the -5 one step of 30 m east and north of it; the two missing cells produce no
  // lines.
  FillUTM(utm, {{100, M}, {M, -5}});
  // A northing that fills its field and a value that fills its own.
  FillUTM(north, {{12345}}, 500000, 10000000);
  EXPECT_EQ(Lines(utm, tv::tPointKind::UTM),
            "500000.0 4500000.0    100\r\n500030.0 4500030.0     -5\r\n");
  EXPECT_EQ(Lines(utm, tv::tPointKind::Generate),
            "1,500000.0,4500000.0,    100\r\n1,500030.0,4500030.0,     -5\r\nEND\r\n");
  // The northing 10000000.0 is one character longer than 4500000.0, so the line grows and the
  // blank before the elevation has to survive.
  EXPECT_EQ(Lines(north, tv::tPointKind::UTM), "500000.0 10000000.0  12345\r\n");
  EXPECT_EQ(Lines(north, tv::tPointKind::UTM, 2), "500000.0 10000000.0  12345.00\r\n");

  struct ZCase {
    std::uint8_t zUnits;
    std::int16_t stored;
    int choice;
    const char* z;
  };
  // Under unit code 9 the stored 1234 counts hundredths of a metre, and choice 0 writes it
  // unconverted. Under code 1 the 100 feet are 30.48 m, written as 30; under code 0 the -7 is in
  // metres and gives -70 decimetres. The blanks are part of the check: the field is 7 wide for
  // choices 0 and 1, 10 for choice 2 and 8 for choice 3.
  const ZCase zCases[] = {
      {9, 1234, 3, "     123"},    // 12.34 m in decimetres
      {9, 1234, 2, "     12.34"},  // metres with two decimals
      {9, 1234, 1, "     12"},
      {9, 1234, 0, "   1234"},     // as stored
      {1, 100, 1, "     30"},      // feet to metres
      {0, -7, 3, "     -70"},
  };
  for (const ZCase& c : zCases) {
    tv::tDEMDataSet dem;
    FillUTM(dem, {{c.stored}}, 500000, 4500000, c.zUnits);
    EXPECT_EQ(Lines(dem, tv::tPointKind::UTM, c.choice), std::string("500000.0 4500000.0") + c.z + "\r\n")
        << int(c.zUnits) << " choice " << c.choice;
  }

  tv::tDEMDataSet geo;
  FillGeographic(geo, {{7}}, 38, -77);
  EXPECT_EQ(Lines(geo, tv::tPointKind::LatLong), "  38.000000  -77.000000      7\r\n");
  EXPECT_EQ(Lines(geo, tv::tPointKind::LongLat), "-77.000000   38.000000      7\r\n");
  // A three-digit western longitude takes 11 characters where -77.000000 takes 10; the line gets
  // longer and no digit is lost.
  tv::tDEMDataSet farWest;
  FillGeographic(farWest, {{7}}, -45, -179);
  EXPECT_EQ(Lines(farWest, tv::tPointKind::LongLat), "-179.000000  -45.000000      7\r\n");

  // Easting 500000 and northing 4500000 are both multiples of 100 km, so the five digits of each
  // within the grid square are zeros.
  EXPECT_EQ(Lines(utm, tv::tPointKind::MGRS).substr(0, 22), "17TNF0000000000    100");

  tv::tDEMDataSet empty;
  FillUTM(empty, {{M, M}, {M, M}});
  EXPECT_EQ(Lines(empty, tv::tPointKind::UTM), "");
  // With no cell to write, the plain layout is empty, but the Generate layout still needs its
  // closing END.
  EXPECT_EQ(Lines(empty, tv::tPointKind::Generate), "END\r\n");
}

TEST_F(PointExport, RowByRowUTMEqualsTheDatasetsConversion) {
  // North and south of the equator, and a grid reaching into the next zone.
  for (double lat : {38.0, -12.5}) {
    tv::tDEMDataSet geo;
    std::vector<std::vector<std::int16_t>> cols(40, std::vector<std::int16_t>(30, 1));
    // At 90 arc-seconds the 40 columns run from 78.02 W to 77.045 W, so only the first lies west
    // of the zone boundary at 78 W.
    FillGeographic(geo, cols, lat, -78.02, tv::kDatumWGS84, 90);
    const tv::tGridUTM fast(geo);
    for (int c = 0; c < 40; c += 3)
      for (int r = 0; r < 30; r += 7) {
        const auto [e1, n1] = fast.At(c, r);
        const auto [e2, n2] = geo.GridToProjected({double(c), double(r)});
        // The doubles must be equal without a tolerance: the quicker route may not change even the
        // last bit.
        ASSERT_EQ(e1, e2) << c << "," << r;
        ASSERT_EQ(n1, n2) << c << "," << r;
      }
  }
}

TEST_F(PointExport, DialogsMessagesAndFile) {
  tvtest::TempDir dir;
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  // Unit code 5 stores tenths of a metre, so 1000 appears in the file as 100.00 under Z format 2.
  FillUTM(dem, {{1000, M}, {M, 2000}}, 500000, 4500000, 5);
  const std::string out = dir.File("pts.xyz");
  tv::ScriptedSession s;
  s.ExpectSaveFile("extracted XYZ triples", out);
  s.ExpectDialog("ASCII export options", {{"Z format", "2"}});
  std::string name;
  {
    tv::ScopedSession scoped(s);
    EXPECT_EQ(tv::ExportAsPoints(tv::tPointKind::UTM, slot, name), tv::tWriteOutcome::Written);
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(s.filtersSeen, std::vector<std::string>{"XYZ triples|*.XYZ"});
  // The session records each field as the dialog offered it, so Z format shows its default 0 here
  // although the script answers 2.
  EXPECT_EQ(s.dialogFieldsSeen,
            (std::vector<std::string>{"ASCII export options.Z format=0",
                                      "ASCII export options.Default caption=Integer default decim"}));
  EXPECT_EQ(s.progressCaptions, std::vector<std::string>{"Writing ASCII file"});
  EXPECT_EQ(s.messages, (std::vector<std::string>{"ASCII extraction complete to " + out,
                                                  "          with datum " + tv::DatumNameOf("WGS84")}));
  EXPECT_EQ(tvtest::ReadFile(out), "500000.0 4500000.0    100.00\r\n500030.0 4500030.0    200.00\r\n");
}

TEST_F(PointExport, SphericalDEMAsksAboutZonesAndFrame) {
  tvtest::TempDir dir;
  // 1-minute spacing from 78.5 W to 77.5 W: zones 17 and 18.
  std::vector<std::vector<std::int16_t>> cols(61, std::vector<std::int16_t>(2, 50));
  const std::string out = dir.File("sphere.xyz");
  // The refusal has to come first. Both rounds use the same path, and a file written by the
  // accepted round would make the check for no file fail.
  for (bool proceed : {false, true}) {
    SCOPED_TRACE(proceed);
    int slot = 0;
    tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
    FillGeographic(dem, cols, 40, -78.5, tv::kDatumSphere, 60);
    ASSERT_EQ(dem.DEMHeader.DatumIndex, tv::kDatumSphere);
    tv::ScriptedSession s;
    s.ExpectSaveFile("extracted XYZ triples", out);
    s.ExpectDialog("ASCII export options", {});
    s.ExpectYesNo("DEM covers 2 UTM zones; proceed", proceed);
    // The projection dialog is queued only for the accepted round, as a refusal ends the export
    // before it.
    if (proceed) s.ExpectDialog("Pick Projection Parameters", {{"UTM Zone", "18"}});
    std::string name;
    tv::tWriteOutcome outcome;
    {
      tv::ScopedSession scoped(s);
      outcome = tv::ExportAsPoints(tv::tPointKind::UTM, slot, name);
    }
    EXPECT_TRUE(s.Done()) << s.Remaining();
    EXPECT_EQ(outcome, proceed ? tv::tWriteOutcome::Written : tv::tWriteOutcome::Cancelled);
    EXPECT_EQ(tv::FileExists(out), proceed);
    if (proceed) {
      // The first point, 78.5 W 40 N, in zone 18 on WGS84.
      tv::tDatumRecord r;
      tv::DefineDatum("WGS84", 18, r);
      const auto [e, n] = tv::LatLongToUTM(r, {40, -78.5});
      const auto lines = tvtest::ReadLines(out);
      ASSERT_EQ(lines.size(), 61u * 2);
      double fe = 0, fn = 0;
      ASSERT_EQ(std::sscanf(lines[0].c_str(), "%lf %lf", &fe, &fn), 2);
      EXPECT_NEAR(fe, e, 0.051);
      EXPECT_NEAR(fn, n, 0.051);
      // In zone 18 the point is 3.5 degrees west of the meridian at 75 W, which gives an easting
      // near 201000. In zone 17 it would lie east of the meridian and exceed 500000, so this bound
      // tells the zones apart.
      EXPECT_LT(fe, 300000);  // west of zone 18's central meridian
    }
    tv::CloseAllDEMs();
  }
}

TEST_F(PointExport, CancelAndFailureLeaveNoFile) {
  tvtest::TempDir dir;
  std::vector<std::vector<std::int16_t>> cols(300, std::vector<std::int16_t>(3, 5));
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  FillUTM(dem, cols);
  const std::string out = dir.File("abort.xyz");
  {
    tv::ScriptedSession s;
    // The abort comes partway through the 300 columns, when the export has already started.
    s.abortAtPercent = 30;
    s.ExpectDialog("ASCII export options", {});
    tv::ScopedSession scoped(s);
    std::string name = out;
    EXPECT_EQ(tv::ExportAsPoints(tv::tPointKind::UTM, slot, name), tv::tWriteOutcome::Cancelled);
  }
  EXPECT_FALSE(tv::FileExists(out));
  std::string listing;
  // Listing the whole folder, hidden names included, also catches a leftover under a name other
  // than the requested one.
  tvtest::RunCommand("ls -A '" + dir.Path() + "'", &listing);
  EXPECT_EQ(listing, "");

  // A file that cannot be made is a failure and no "saved" line.
  tv::ScriptedSession s;
  s.ExpectDialog("ASCII export options", {});
  std::string bad = dir.File("no/such/folder/x.xyz");
  s.ExpectInfo("Cannot create " + bad + "\rNo such file or directory");
  tv::ScopedSession scoped(s);
  const tv::tDEMWriterInfo* w = tv::FindWriterByName("xyz-utm");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(tv::RunExportWriter(*w, slot, bad), tv::tWriteOutcome::Failed);
  EXPECT_TRUE(s.messages.empty());
}

TEST_F(PointExport, BSQRowsAndDetails) {
  tvtest::TempDir dir;
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  // Columns south first: west (1, 3), east (2, M).
  FillUTM(dem, {{1, 3}, {2, M}});
  const std::string out = dir.File("r.bsq");
  tv::ScriptedSession s;
  s.ExpectSaveFile("16 bit BSQ format DEM", out);
  s.ExpectInput("Missing value", "-9999");
  s.ExpectDialog("BSQ file details", {});
  std::string name;
  {
    tv::ScopedSession scoped(s);
    EXPECT_EQ(tv::ExportAsBSQ(slot, name), tv::tWriteOutcome::Written);
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  EXPECT_EQ(s.progressCaptions, std::vector<std::string>{"Writing DEM..."});
  const std::string bytes = tvtest::ReadFile(out);
  // North row (3, -9999), then south row (1, 2), little-endian.
  EXPECT_EQ(bytes, std::string("\x03\x00\xF1\xD8\x01\x00\x02\x00", 8));
  const auto details = tv::BSQDetails(dem, out);
  ASSERT_EQ(details.size(), 5u);
  EXPECT_EQ(details[0], "16 bit BSQ file " + out);
  EXPECT_EQ(details[1], "2 cols & 2 rows");
  // The corner is the centre of the north row: 4500000 plus one row step of 30 m.
  EXPECT_EQ(details[2], "NW corner UTM (WGS84):  x=500000  & y=4500030");
  EXPECT_EQ(details[3].rfind("NW corner (WGS84): ", 0), 0u);
  EXPECT_EQ(details[4], "x spacing =30     & y spacing = 30 m");
  ASSERT_EQ(s.dialogFieldsSeen.size(), 1u);
  EXPECT_NE(s.dialogFieldsSeen[0].find("x spacing =30"), std::string::npos);
}

TEST_F(PointExport, BSQMissingValueStaysIn16Bits) {
  tvtest::TempDir dir;
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  FillUTM(dem, {{M}});
  tv::ScriptedSession s;
  s.ExpectInput("Missing value", "40000");  // refused, asked again
  s.ExpectInput("Missing value", "-1");
  s.ExpectDialog("BSQ file details", {});
  std::string name = dir.File("m.bsq");
  {
    tv::ScopedSession scoped(s);
    EXPECT_EQ(tv::ExportAsBSQ(slot, name), tv::tWriteOutcome::Written);
  }
  EXPECT_TRUE(s.Done()) << s.Remaining();
  // 40000 is above 32767, the largest signed 16-bit value. The accepted -1 has all bits set, so
  // the single missing cell becomes two FF bytes.
  EXPECT_EQ(tvtest::ReadFile(name), std::string("\xFF\xFF", 2));
}

TEST_F(PointExport, EveryDialogItemHasAWriter) {
  const auto& captions = tv::ExportFormatCaptions();
  // The order is that of the dialog items, since the position in this array is the item number
  // looked up below. A new or moved item needs the array and the loop bound changed together.
  const char* names[] = {"native", "usgs", "xyz-utm", "xyz-latlong", "xyz-longlat", "mgrs", "generate",
                         "dxf-squares-utm", "dxf-triangles-utm", "obj", "bsq", "dxf-squares-latlong",
                         "dxf-triangles-latlong"};
  for (int i = 0; i < 13; ++i) {
    const tv::tDEMWriterInfo* w = tv::FindWriterByItem(i);
    ASSERT_NE(w, nullptr) << i;
    EXPECT_TRUE(bool(w->write));
    EXPECT_EQ(w->caption, captions[std::size_t(i)]);
    EXPECT_EQ(w->cliName, names[i]);
  }
  EXPECT_EQ(tv::FindWriterByItem(8)->memoText, " saved in 3D DXF format (triangles,UTM).");
  EXPECT_EQ(tv::FindWriterByItem(4)->memoText, " saved in ASCII Long/lat format.");
  EXPECT_EQ(tv::FindWriterByName("obj")->extensions, std::vector<std::string>{".OBJ"});
  EXPECT_TRUE(tv::FindWriterByName("bsq")->extensions.empty());
}

}  // namespace

// A geographic WGS84 DEM reaching 28 degrees either side of its zone's
// central meridian, north and south of the equator: every written UTM
// position agrees with cs2cs in that zone to the written decimal.
TEST_F(PointExport, UTMTriplesFarFromTheZoneMeridianAgreeWithCs2cs) {
  if (!tvtest::HaveCommand("cs2cs")) TV_ORACLE_MISSING() << "cs2cs is not installed";
  // 25 arc-seconds: fine enough to stay on the ellipsoid, coarse enough to
  // fit in one DEM's columns.
  constexpr int kSpacingSec = 25, kCols = 28 * 2 * 3600 / kSpacingSec + 1;
  for (double swLat : {44.0, -50.0}) {
    SCOPED_TRACE(swLat);
    tv::tDEMDataSet dem;
    auto& h = dem.DEMHeader;
    dem.DEMName = "WIDE";
    h.GridKind = tv::kLatLongBasedGrid;
    h.XYUnits = tv::kXYArcSeconds;
    h.ColCount = kCols;
    h.RowCount = 2;
    h.SpacingX = h.SpacingY = kSpacingSec;
    h.SWCornerX = -127 * 3600;
    h.SWCornerY = std::int32_t(swLat * 3600);
    h.DatumIndex = tv::kDatumWGS84;
    // The zone is set by hand because the grid runs from 127 W to 71 W, across many zones, and
    // every point has to be written in this one.
    h.UTMZone = 14;  // central meridian 99 W
    h.Hemisphere = swLat < 0 ? 'S' : 'N';
    ASSERT_TRUE(dem.AllocateGrid());
    // No cell is missing, so every grid point gives a line and the lines can be paired with the
    // peer's one by one.
    for (int c = 0; c < kCols; ++c) dem.Columns[std::size_t(c)] = {7, 7};
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();

    std::istringstream written(Lines(dem, tv::tPointKind::UTM));
    std::ostringstream positions;
    // Twelve significant digits leave nine decimals of a degree for a three-digit longitude, about
    // 0.1 mm on the ground and far below the tolerance.
    positions.precision(12);
    // The positions must follow the writer's order, column by column from the west and south
    // before north, because the two outputs are matched by line number alone.
    for (int c = 0; c < kCols; ++c)
      for (int r = 0; r < 2; ++r)
        positions << -127 + c * kSpacingSec / 3600.0 << " " << swLat + r * kSpacingSec / 3600.0
                  << "\n";
    tvtest::TempDir dir;
    tvtest::WriteFile(dir.File("lonlat.txt"), positions.str());
    std::string expected;
    // South of the equator the +south flag adds the false northing of 10000000 m; without it the
    // peer's northings would be negative.
    ASSERT_EQ(tvtest::RunCommand("cs2cs -f %.4f +proj=longlat +datum=WGS84 +to +proj=utm +zone=14" +
                                     std::string(swLat < 0 ? " +south" : "") + " +datum=WGS84 '" +
                                     dir.File("lonlat.txt") + "'",
                                 &expected),
              0);
    std::istringstream peer(expected);
    int compared = 0;
    double worst = 0;
    for (std::string line; std::getline(written, line);) {
      double e = 0, n = 0, pe = 0, pn = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf", &e, &n), 2) << line;
      std::string peerLine;
      ASSERT_TRUE(std::getline(peer, peerLine));
      ASSERT_EQ(std::sscanf(peerLine.c_str(), "%lf %lf", &pe, &pn), 2) << peerLine;
      worst = std::max({worst, std::fabs(e - pe), std::fabs(n - pn)});
      ++compared;
    }
    // The loop ends with the written lines, so a short or empty export would pass the distance
    // check; the count of 16130 rules that out.
    EXPECT_EQ(compared, kCols * 2);
    // Rounding to one decimal can shift a coordinate by up to 0.05 m, and the extra 0.001 allows
    // for the peer's own rounding and small numerical differences.
    EXPECT_LE(worst, 0.051);  // one decimal written
  }
}
