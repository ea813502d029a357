// The GIS grid imports (ERDAS LAN, ARC ASCII and float grids, E00 grids,
// Alberta points): the public samples, files GDAL writes at test time read
// cell for cell as GDAL reads them, and the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <fstream>

#include "core/dem_dataset.h"
#include "core/reader_registry.h"
#include "geodesy/projection_params.h"
#include "import/gis_peer_support.h"
#include "import/alberta_import.h"
#include "shell/bytes.h"
#include "commands/gis_grid_imports.h"
#include "import/erdas_lan_import.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/text.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using gistest::Answers;

// Answers an ARC grid import: UTM (zone 11) or geographic, factor 1 (metres;
// 0 leaves the stored unit to the heights' range).
void ArcAnswers(Answers& a, bool utm, double factor = 1) {
  // The zone is set even when utm is false, so callers need not care whether the import asks for
  // it. The factor travels as text: std::to_string turns 100 into "100.000000". Saying yes to
  // overwriting lets a loop reuse one output path for each case.
  a.Set("UTM data", utm ? "yes" : "no")
      .Set("UTM zone", "11")
      .Set("z Multiplier", std::to_string(factor))
      .Set("Edit DEM Header", "ok")
      .Set("Feet input", "no")
      .Set(tv::kPromptOverwriteFile, "yes");
}

// Answers an ERDAS LAN import. With zone left empty, the projection dialog's zone field gets no
// scripted value; a zone is addressed by the dialog's name, a dot and the field's name. Declining
// another import from the same file ends the run after one grid, which is why the callers expect a
// result of 1.
void LANAnswers(Answers& a, const std::string& zone = "") {
  a.Set(tv::kProjectionParamsDialog, "ok").Set("Another import from same file", "no").Set(tv::kPromptOverwriteFile, "yes");
  if (!zone.empty()) a.Set(std::string(tv::kProjectionParamsDialog) + ".UTM Zone", zone);
}

// Answers an E00 import with the heights left unconverted. No zone is set here, because the sample
// names its own in a PRJ section; a test whose file has no such section must add the zone itself.
void E00Answers(Answers& a) {
  a.Set("Edit DEM Header", "ok").Set("Convert feet to meters", "no").Set(tv::kPromptOverwriteFile, "yes");
}

// Shared setting for the import tests: a fresh home and a scratch folder for each test. The import
// functions are given paths but no answers, so each test keeps an Answers or scripted session
// alive around the call to reply to the prompts.
class GISImport : public ::testing::Test {
protected:
  void SetUp() override { gistest::PrepareSettings(dir); }
  // TearDown runs before the fixture's members are destroyed, so the session log setting is
  // changed while the scratch folder still exists.
  void TearDown() override { tv::SetSessionLogFile(""); }
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

// Imports each sample, reads the DEM back and compares it with GDAL's reading of the same file, so
// neither side's expected heights are written down here.
TEST_F(GISImport, ArcAsciiSamplesReadAsGdalDoes) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "no ../shared/testdata";
  if (!gistest::HavePeer()) TV_ORACLE_MISSING() << "GDAL with python is not installed";
  for (const char* name : {"pixel_per_line.asc", "pixel_per_line_comma.asc", "case_sensitive.ASC",
                           "nodata_float.asc", "nodata_int.asc", "float64.asc"}) {
    SCOPED_TRACE(name);
    const std::string in = data + "arc_ascii_grid/" + name, out = dir.File("out.dem");
    Answers a;
    // The multiplier of 100 keeps two decimals of each height. The same 100 must go to
    // ExpectSameCells below, or stored values and GDAL's heights would be on different scales.
    ArcAnswers(a, true, 100);
    ASSERT_TRUE(tv::ImportArcGrid(in, out));
    tv::tDEMDataSet dem;
    ASSERT_TRUE(gistest::ReadNative(out, dem));
    const gistest::PeerGrid g = gistest::GdalRead(in);
    // Cell centres: the DEM's corner is GDAL's south-west cell centre.
    EXPECT_EQ(dem.DEMHeader.SWCornerX, std::lround(g.gt[0] + g.gt[1] / 2));
    // gt[3] is the north edge and gt[5] is negative, so going down rows - 0.5 cells lands on the
    // centre of the southernmost row. With a north edge of 4000000, 7 rows and 30 m cells that is
    // 4000000 - 195 = 3999805.
    EXPECT_EQ(dem.DEMHeader.SWCornerY, std::lround(g.gt[3] + g.gt[5] * (g.rows - 0.5)));
    // The spacing is compared without looking at XYUnits, so this holds for samples whose cell
    // size the header keeps in plain metres. A 2500 m cell, as in the float grid test, is stored
    // as 250 and would not pass here.
    EXPECT_EQ(dem.DEMHeader.SpacingX, std::lround(g.gt[1]));
    gistest::ExpectSameCells(dem, g, 100);
  }
}

// Enter on every question of an ARC grid import keeps the heights as the
// file has them: "Feet input" defaults to No.
TEST_F(GISImport, ArcImportDrivenWithEnterKeepsTheHeights) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "no ../shared/testdata";
  const std::string in = data + "arc_ascii_grid/pixel_per_line.asc";
  {
    // The braces end this Answers object before the scripted session below takes over, so the two
    // imports do not share replies.
    Answers a;
    ArcAnswers(a, true, 0);
    ASSERT_TRUE(tv::ImportArcGrid(in, dir.File("told.dem")));
  }
  tv::ScriptedSession s;
  // The one scripted reply. The other questions fall to Enter through the flag on the next line,
  // which is what makes the second import a test of the defaults.
  s.ExpectYesNo("UTM data", true);
  s.enterWhenUnscripted = true;
  {
    tv::ScopedSession scoped(s);
    ASSERT_TRUE(tv::ImportArcGrid(in, dir.File("enter.dem")));
  }
  // Equal heights alone would not show that the question came up. This checks that it was asked
  // and that No was its preset answer.
  EXPECT_NE(std::find(s.yesNoDefaultsSeen.begin(), s.yesNoDefaultsSeen.end(), "Feet input=no"),
            s.yesNoDefaultsSeen.end());
  tv::tDEMDataSet told, entered;
  ASSERT_TRUE(gistest::ReadNative(dir.File("told.dem"), told));
  ASSERT_TRUE(gistest::ReadNative(dir.File("enter.dem"), entered));
  // Z returns stored integers, so equal cells mean equal heights only when the units agree too.
  EXPECT_EQ(entered.DEMHeader.ZUnits, told.DEMHeader.ZUnits);
  // The sizes are asserted, not just expected, because the loop below indexes both grids by the
  // first one's counts.
  ASSERT_EQ(entered.DEMHeader.ColCount, told.DEMHeader.ColCount);
  ASSERT_EQ(entered.DEMHeader.RowCount, told.DEMHeader.RowCount);
  for (int c = 0; c < told.DEMHeader.ColCount; ++c)
    for (int r = 0; r < told.DEMHeader.RowCount; ++r) ASSERT_EQ(entered.Z(c, r), told.Z(c, r)) << c << "," << r;
}

// Cancel in the header editor stops the import with nothing written.
TEST_F(GISImport, ArcImportCancelledInTheHeaderEditorWritesNothing) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "no ../shared/testdata";
  const std::string out = dir.File("cancelled.dem");
  Answers a;
  ArcAnswers(a, true, 100);
  // Replaces the "ok" that ArcAnswers has just set for the same question, so this call must come
  // after it.
  a.Set("Edit DEM Header", "cancel");
  EXPECT_FALSE(tv::ImportArcGrid(data + "arc_ascii_grid/pixel_per_line.asc", out));
  EXPECT_FALSE(tv::FileExists(out));
}

// The float grid samples: ehdr11 (an ARC header with a big-endian .flt) reads
// as GDAL reads it; the BIL samples have no .flt and are refused by name.
TEST_F(GISImport, FloatGridSamples) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "no ../shared/testdata";
  if (!gistest::HavePeer()) TV_ORACLE_MISSING() << "GDAL with python is not installed";
  {
    Answers a;
    ArcAnswers(a, true, 100);
    ASSERT_TRUE(tv::ImportArcGrid(data + "ned_bil_gridfloat/ehdr11.hdr", dir.File("e11.dem")));
    tv::tDEMDataSet dem;
    ASSERT_TRUE(gistest::ReadNative(dir.File("e11.dem"), dem));
    // The import is given the .hdr while GDAL is given the .flt beside it; both lead to the same
    // grid.
    gistest::ExpectSameCells(dem, gistest::GdalRead(data + "ned_bil_gridfloat/ehdr11.flt"), 100);
    // 2500 m cells: 250 x 10 m.
    EXPECT_EQ(dem.DEMHeader.XYUnits, tv::kXY10m);
    EXPECT_EQ(dem.DEMHeader.SpacingX, 250);
  }
  for (const char* name : {"float32.hdr", "ehdr10.hdr"}) {
    Answers a;
    ArcAnswers(a, true);
    ::testing::internal::CaptureStderr();
    // The output path is never created by these refusals, and the message check that follows makes
    // sure the import failed for the missing .flt and not for some other reason.
    EXPECT_FALSE(tv::ImportArcGrid(data + "ned_bil_gridfloat/" + name, dir.File("no.dem")));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("No .flt file beside the chosen .HDR"),
              std::string::npos);
  }
}

// A fuzzer's find: a float-grid header whose ncols has 71 digits. It is
// refused before anything is allocated.
TEST_F(GISImport, FloatGridHeaderWithAnEndlessColumnCountIsRefused) {
  // The digits are a 3 followed by 70 nines, far more than the 19 or so a 64-bit integer can hold.
  // The other header lines are ordinary, so the column count is the one thing wrong with the file.
  tvtest::WriteFile(dir.File("huge.hdr"), "ncols " + std::string(1, '3') + std::string(70, '9') +
                                              "\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 30\n"
                                              "byteorder lsbfirst\n");
  // The .flt has to exist, or the import would be refused for its absence and the column count
  // would go untested. Its 32 bytes are eight zero floats.
  tvtest::WriteFile(dir.File("huge.flt"), std::string(32, '\0'));
  Answers a;
  ArcAnswers(a, true);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(tv::ImportArcGrid(dir.File("huge.hdr"), dir.File("no.dem")));
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(tv::FileExists(dir.File("no.dem")));
}

// Reads the small sample back cell by cell, then makes damaged copies of it and checks that each
// is refused for its own reason and leaves no DEM behind.
TEST_F(GISImport, ErdasSamplesAndRefusals) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "no ../shared/testdata";
  {
    Answers a;
    LANAnswers(a);
    // The result counts grids imported: 1 here, and 0 for each refusal further down.
    ASSERT_EQ(tv::ImportERDASLAN(data + "erdas_lan/fakelan.lan", dir.File("lan.dem")), 1);
    tv::tDEMDataSet dem;
    ASSERT_TRUE(gistest::ReadNative(dir.File("lan.dem"), dem));
    dem.SetUpGeometry();
    // One-degree cells: held exactly as 60 arc-minutes, the south-west cell
    // centre at 47.5 N 1.5 E (GDAL: origin 1, 49, cells of 1 degree).
    EXPECT_EQ(dem.DEMHeader.XYUnits, tv::kXYArcMinutes);
    EXPECT_EQ(dem.DEMHeader.SpacingX, 60);
    EXPECT_NEAR(dem.SWLat, 47.5, 1e-9);
    EXPECT_NEAR(dem.SWLong, 1.5, 1e-9);
    // DEM rows count from the south while the file starts in the north, so the file's first row, 1
    // and 2, is found at row 1 and its second row, 3 and 4, at row 0.
    EXPECT_EQ(dem.Z(0, 1), 1);
    EXPECT_EQ(dem.Z(1, 1), 2);
    EXPECT_EQ(dem.Z(0, 0), 3);
    EXPECT_EQ(dem.Z(1, 0), 4);
  }
  // A file to refuse and a piece of text its error message must contain.
  struct Refused {
    std::string file, reason;
  };
  // Long enough at 200 bytes that the refusal comes from the wrong opening bytes and not from a
  // short file.
  tvtest::WriteFile(dir.File("notlan.lan"), std::string(200, 'x'));
  std::string cut;
  {
    std::ifstream f(data + "erdas_lan/fakelan.lan", std::ios::binary);
    cut.assign(std::istreambuf_iterator<char>(f), {});
  }
  // Counts whose product leaves 64 bits: columns and rows 2^31 - 1, 32767
  // channels.
  std::string huge = cut;
  // Offsets 16 and 20 hold columns and rows as little-endian 32-bit numbers, the same places the
  // window test below fills in. With the channel count at offset 8 the product is near 2^77, so a
  // size worked out in 64 bits would wrap and could look small enough to accept. Each replacement
  // is as long as what it replaces, so the file's size stays the same.
  for (std::size_t at : {16, 20}) huge.replace(at, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  huge.replace(8, 2, std::string("\xFF\x7F", 2));
  tvtest::WriteFile(dir.File("huge.lan"), huge);
  // Shortened only after huge was copied from it. The whole sample is 132 bytes, so one byte less
  // gives the 131 that the expected message names.
  cut.resize(cut.size() - 1);
  tvtest::WriteFile(dir.File("cut.lan"), cut);
  const Refused cases[] = {
      {data + "erdas_lan/fakelan4bit.lan", "4-bit"},
      {dir.File("notlan.lan"), "Invalid ERDAS format"},
      {dir.File("cut.lan"), "holds 131 bytes"},
      {dir.File("huge.lan"), "holds " + std::to_string(huge.size()) + " bytes, its header needs "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Answers a;
    LANAnswers(a);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(tv::ImportERDASLAN(c.file, dir.File("refused.dem")), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.reason), std::string::npos);
    EXPECT_FALSE(tv::FileExists(dir.File("refused.dem")));
  }
}

// Checks how the sample's placement, units and missing cells arrive in the DEM, then two refusals
// that must leave no output file.
TEST_F(GISImport, E00SampleAndRefusals) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "no ../shared/testdata";
  Answers a;
  E00Answers(a);
  ASSERT_EQ(tv::ImportE00Grids(data + "e00_grid/fake_e00grid.e00", dir.File("e00.dem")), 1);
  tv::tDEMDataSet dem;
  ASSERT_TRUE(gistest::ReadNative(dir.File("e00.dem"), dem));
  // 1000 m cells held as 100 x 10 m; the corner 500000, 3996000 is the
  // cells' outer edge, so the first grid point is 500 m in.
  EXPECT_EQ(dem.DEMHeader.XYUnits, tv::kXY10m);
  EXPECT_EQ(dem.DEMHeader.SpacingX, 100);
  EXPECT_EQ(dem.DEMHeader.SWCornerX, 500500);  // a projected corner is metres
  EXPECT_EQ(dem.DEMHeader.SWCornerY, 3996500);
  // Its PRJ section names the zone and datum.
  EXPECT_EQ(dem.DEMHeader.UTMZone, 15);
  EXPECT_EQ(dem.DEMHeader.DatumIndex, tv::kDatumNAD83);
  // Heights of at most 50 m are held in centimetres.
  EXPECT_EQ(dem.DEMHeader.ZUnits, tv::kZCentimetres);
  const int top = dem.DEMHeader.RowCount - 1;
  EXPECT_EQ(dem.Z(0, top), tv::kMissingElev);  // the header's nodata, -32767
  // Stored centimetres: 100 is a height of 1 m and 5000 one of 50 m.
  EXPECT_EQ(dem.Z(1, top), 100);
  EXPECT_EQ(dem.Z(2, top), 5000);
  EXPECT_EQ(dem.Z(3, top), tv::kMissingElev);
  EXPECT_EQ(dem.Z(0, 0), tv::kMissingElev);

  // The file opens with a proper EXP line and holds an ARC section, so it gets as far as the
  // search for a grid and fails there.
  tvtest::WriteFile(dir.File("nogrd.e00"), "EXP  0 X\nARC  2\n1 2 3\nEOS\n");
  // The Answers object from the first import is still alive, so these calls run with the same
  // replies.
  for (const auto& [file, reason] :
       {std::pair<std::string, std::string>{data + "e00_grid/fake_e00grid_compressed.e00", "Compressed E00"},
        {dir.File("nogrd.e00"), "No GRD section"}}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(tv::ImportE00Grids(file, dir.File("refused.dem")), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(reason), std::string::npos) << file;
    EXPECT_FALSE(tv::FileExists(dir.File("refused.dem")));
  }
}

// A LAN file wider than a DEM can be: the window asked for is kept inside
// the file, and the second channel in each row is stepped over.
TEST_F(GISImport, ErdasWindowIsClampedAndChannelsSkipped) {
  const int cols = 9000, rows = 3, channels = 2;
  // Each cell takes two bytes per channel: 9000 x 3 x 2 x 2 = 108000 bytes after the header.
  std::vector<std::uint8_t> lan(tv::kLANHeaderSize + std::size_t(cols) * rows * channels * 2, 0);
  std::memcpy(lan.data(), "HEAD74", 6);
  tv::bytes::PutU16LE(&lan[6], 2);
  tv::bytes::PutU16LE(&lan[8], channels);
  tv::bytes::PutI32LE(&lan[16], cols);
  tv::bytes::PutI32LE(&lan[20], rows);
  tv::bytes::PutU16LE(&lan[88], 1);  // UTM
  // Copies the float's bits into an integer so that they can be written low byte first whatever
  // the byte order of the machine running the test.
  auto putF = [&](std::size_t at, float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    tv::bytes::PutU32LE(&lan[at], u);
  };
  // The position fields are 32-bit floats. Whole numbers up to 2^24, about 16.7 million, are exact
  // in that type, so the corner checks below can ask for equality.
  putF(112, 300015);
  putF(116, 4500015);
  putF(120, 30);
  putF(124, 30);
  // The sum stays at or below 2 x 1000 + 8999 = 10999, so the remainder changes nothing and
  // heights run from -5000 to 5999. The second channel's 7777 lies outside that range, so a cell
  // read from the wrong channel cannot pass for a right one.
  auto value = [](int row, int col) { return std::int16_t((row * 1000 + col) % 30000 - 5000); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // Each file row holds all its first-channel cells, then all its second-channel cells. Row 1,
      // column 0 therefore starts (1 x 9000 x 2 + 0) x 2 = 36000 bytes after the header, and its
      // second-channel partner 18000 bytes later.
      const std::size_t at = tv::kLANHeaderSize + (std::size_t(r) * cols * channels + std::size_t(c)) * 2;
      tv::bytes::PutI16LE(&lan[at], value(r, c));
      tv::bytes::PutI16LE(&lan[at + std::size_t(cols) * 2], 7777);  // the second channel
    }
  tvtest::WriteFile(dir.File("wide.lan"), std::string(lan.begin(), lan.end()));
  Answers a;
  LANAnswers(a, "17");
  // The window's start counts from zero, and its size is far too large on purpose. From column
  // 8000 of 9000 there are 1000 columns left, and from row 1 of 3 there are 2 rows left, which are
  // the counts expected below.
  a.Set("Left column", "8000").Set("Top row", "1").Set("# cols", "9000").Set("# rows", "9000");
  ASSERT_EQ(tv::ImportERDASLAN(dir.File("wide.lan"), dir.File("wide.dem")), 1);
  tv::tDEMDataSet dem;
  ASSERT_TRUE(gistest::ReadNative(dir.File("wide.dem"), dem));
  const tv::tDEMHeader& h = dem.DEMHeader;
  EXPECT_EQ(h.ColCount, 1000);
  EXPECT_EQ(h.RowCount, 2);
  EXPECT_EQ(h.UTMZone, 17);
  // The header gives the centre of the upper-left cell, so no half cell is added: 300015 + 240000
  // = 540015 for the window's first column.
  EXPECT_EQ(h.SWCornerX, 300015 + 30 * 8000);
  // The window reaches the last file row, two cells below the first: 4500015 - 60 = 4499955.
  EXPECT_EQ(h.SWCornerY, 4500015 - 30 * 2);
  // First, second and last column of the window. DEM row 1 is file row 1 and DEM row 0 is file row
  // 2, so Z(0, 1) must be 1000 + 8000 - 5000 = 4000 and Z(999, 0) must be 5999.
  for (int c : {0, 1, 999}) {
    EXPECT_EQ(dem.Z(c, 1), value(1, 8000 + c));
    EXPECT_EQ(dem.Z(c, 0), value(2, 8000 + c));
  }
}

// One numpy array written by GDAL as LAN (UTM Int16, geographic Byte),
// AAIGrid (with and without NODATA) and EHdr floats (both byte orders).
TEST_F(GISImport, GridsWrittenByGdalReadCellForCell) {
  if (!gistest::HavePeer()) TV_ORACLE_MISSING() << "GDAL with python is not installed";
  // The pattern gives whole numbers from -60 to 139 plus 0.25. Rounding and adding 60 brings them
  // into 0 to 199 for the Byte file, while taking 20 away keeps negative heights in the Int16 one.
  // Two cells are set to -9999 for the NODATA grid, and one is NaN in the float grids.
  const std::string script = R"PY(
import sys, numpy as np
from osgeo import gdal, osr
d = sys.argv[1]
r, c = np.mgrid[0:7, 0:9]
z = ((c * 37 + r * 11) % 200 - 60).astype(float) + 0.25
def mem(dtype, arr, gt, epsg, nodata=None):
    ds = gdal.GetDriverByName('MEM').Create('', arr.shape[1], arr.shape[0], 1, dtype)
    ds.SetGeoTransform(gt)
    s = osr.SpatialReference(); s.ImportFromEPSG(epsg); ds.SetProjection(s.ExportToWkt())
    b = ds.GetRasterBand(1); b.WriteArray(arr)
    if nodata is not None: b.SetNoDataValue(nodata)
    return ds
utm = (600000.0, 30.0, 0.0, 4000000.0, 0.0, -30.0)
geo = (-77.0, 3 / 3600.0, 0.0, 38.0, 0.0, -3 / 3600.0)
gdal.GetDriverByName('LAN').CreateCopy(d + 'utm16.lan', mem(gdal.GDT_Int16, np.round(z) - 20, utm, 32617))
gdal.GetDriverByName('LAN').CreateCopy(d + 'geo8.lan', mem(gdal.GDT_Byte, np.round(z) + 60, geo, 4326))
zn = z.copy(); zn[2, 3] = -9999; zn[0, 0] = -9999
gdal.GetDriverByName('AAIGrid').CreateCopy(d + 'nodata.asc', mem(gdal.GDT_Float32, zn, utm, 32617, -9999))
gdal.GetDriverByName('AAIGrid').CreateCopy(d + 'plain.asc', mem(gdal.GDT_Float32, z, utm, 32617))
zf = z.copy(); zf[4, 4] = np.nan
gdal.GetDriverByName('EHdr').CreateCopy(d + 'lsb.flt', mem(gdal.GDT_Float32, zf, utm, 32617))
# The same grid big-endian, as older systems wrote it.
zf.astype('>f4').tofile(d + 'msb.flt')
hdr = open(d + 'lsb.hdr').read().replace('BYTEORDER      I', 'BYTEORDER      M')
open(d + 'msb.hdr', 'w').write(hdr)
)PY";
  tvtest::WriteFile(dir.File("make.py"), script);
  std::string out;
  // The script joins file names straight on to its argument, so it relies on dir.Path() ending in
  // a separator.
  ASSERT_EQ(tvtest::RunCommand("/usr/bin/python3 '" + dir.File("make.py") + "' '" + dir.Path() + "' 2>&1", &out), 0) << out;

  // For the ARC files, factor is both the multiplier answered and the scale of the comparison; for
  // the LAN files, which are not asked for one here, it is just the scale. For a LAN file, utm
  // picks which corner check applies.
  struct Case {
    const char* file;
    bool lan;
    bool utm;
    double factor;
  };
  // The quarter metre in each height is exact in hundredths but falls halfway between two tenths,
  // so plain.asc with its factor of 10 also exercises rounding.
  const Case cases[] = {
      {"utm16.lan", true, true, 1},   {"geo8.lan", true, false, 1}, {"nodata.asc", false, true, 100},
      {"plain.asc", false, true, 10}, {"lsb.hdr", false, true, 100}, {"msb.hdr", false, true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string in = dir.File(c.file), dem = dir.File("out.dem");
    Answers a;
    if (c.lan) {
      // The zone is given for the geographic file as well; 17 is the zone of EPSG:32617, in which
      // the script places the UTM grids.
      LANAnswers(a, "17");
      ASSERT_EQ(tv::ImportERDASLAN(in, dem), 1);
    } else {
      ArcAnswers(a, c.utm, c.factor);
      ASSERT_TRUE(tv::ImportArcGrid(in, dem));
    }
    tv::tDEMDataSet d;
    ASSERT_TRUE(gistest::ReadNative(dem, d));
    std::string peerPath = in;
    // The header is what the import opens, but GDAL is pointed at the data file, so the last four
    // characters are swapped.
    if (std::string(c.file).find(".hdr") != std::string::npos) peerPath.replace(peerPath.size() - 4, 4, ".flt");
    const gistest::PeerGrid g = gistest::GdalRead(peerPath);
    gistest::ExpectSameCells(d, g, c.factor);
    // Needed before SWLat and SWLong are read in the geographic case below.
    d.SetUpGeometry();
    if (c.utm) {
      EXPECT_EQ(d.DEMHeader.SWCornerX, 600015);
      // Seven rows down from the north edge and half a cell back up: 4000000 - 210 + 15 = 3999805.
      EXPECT_EQ(d.DEMHeader.SWCornerY, 4000000 - 7 * 30 + 15);
    } else {
      // Cells are 3 arc-seconds wide, so the first centre is 1.5 arc-seconds east of the edge, and
      // the southernmost centre is 6.5 cells below 38 degrees north.
      EXPECT_NEAR(d.SWLong, -77 + 1.5 / 3600, 1e-9);
      EXPECT_NEAR(d.SWLat, 38 - 6.5 * 3 / 3600, 1e-9);
    }
  }
}

// An E00 grid and an ARC ASCII grid of the same array import to the same
// DEM.
// The message list shows the E00 file's header lines, none of its heights.
TEST_F(GISImport, E00ImportListsTheHeaderNotTheHeights) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "no ../shared/testdata";
  const std::string file = data + "e00_grid/fake_e00grid.e00";
  Answers a;
  E00Answers(a);
  // Echoing sends the message list to the error stream, where the capture below can read it.
  a.session.SetEchoMessages(true);
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(tv::ImportE00Grids(file, dir.File("e00.dem")), 1);
  const std::string shown = ::testing::internal::GetCapturedStderr();
  const std::vector<std::string> lines = tvtest::ReadLines(file);
  // Line index 6, the first line of heights, is used below, so at least seven lines must be there.
  ASSERT_GE(lines.size(), 7u);
  // EXP, GRD and the four lines of the grid header...
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NE(shown.find(tv::Trim(lines[i])), std::string::npos) << lines[i];
  // ...and not the first line of heights.
  EXPECT_EQ(shown.find(tv::Trim(lines[6])), std::string::npos) << shown;
}

// Builds one small array as text in both formats, imports each and compares the two DEMs field by
// field. A change to size, corner or cell size in one header must be made in the other: the E00
// extent ends at 350000 + 7 x 25 = 350175 and 5000000 + 4 x 25 = 5000100.
TEST_F(GISImport, E00AndArcGridOfOneArrayAgree) {
  const int cols = 7, rows = 4;
  std::string asc = "ncols 7\nnrows 4\nxllcorner 350000\nyllcorner 5000000\ncellsize 25\nNODATA_value -9999\n";
  std::string e00 =
      "EXP  0 /tmp/x.e00\nGRD  2\n         7         4 1-0.21474836470000E+10\n"
      " 0.25000000000000E+02 0.25000000000000E+02\n 0.35000000000000E+06 0.50000000000000E+07\n"
      " 0.35017500000000E+06 0.50001000000000E+07\n";
  char buf[32];
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int c = 0; c < cols; ++c) {
      // Heights climb in steps of 13.5 from -120 to 244.5, so half metres occur and whole-metre
      // storage would lose them.
      double v = (r * 7 + c) * 13.5 - 120;
      if (r == 1 && c == 2) v = -9999;
      asc += std::to_string(v) + (c + 1 < cols ? " " : "\n");
      // Each E00 value fills 14 characters. The missing cell prints as -2.1474836E+09, which is
      // -2147483600 and not quite the header's -2147483647, so the reader has to recognise nodata
      // despite the lost digits.
      std::snprintf(buf, sizeof buf, "%14.7E", v == -9999 ? -2147483647.0 : v);
      line += buf;
      // Lines hold at most five values and each grid row starts a new one, so a row of seven is
      // written as five values and then two.
      if ((c + 1) % 5 == 0 || c + 1 == cols) {
        e00 += line + "\n";
        line.clear();
      }
    }
  }
  e00 += "EOG\nEOS\n";
  tvtest::WriteFile(dir.File("g.asc"), asc);
  tvtest::WriteFile(dir.File("g.e00"), e00);
  {
    Answers a;
    ArcAnswers(a, true, 0);  // the stored unit by the heights' range, as for E00
    ASSERT_TRUE(tv::ImportArcGrid(dir.File("g.asc"), dir.File("asc.dem")));
  }
  {
    Answers a;
    E00Answers(a);
    // This E00 text has no PRJ section, so the zone must come from the answers. It is set both as
    // a question of its own and as a field of the header editor, and matches the zone ArcAnswers
    // gives the other import.
    a.Set("UTM zone", "11");
    a.Set("Edit DEM Header.UTM zone", "11");
    ASSERT_EQ(tv::ImportE00Grids(dir.File("g.e00"), dir.File("e00.dem")), 1);
  }
  tv::tDEMDataSet x, y;
  ASSERT_TRUE(gistest::ReadNative(dir.File("asc.dem"), x));
  ASSERT_TRUE(gistest::ReadNative(dir.File("e00.dem"), y));
  for (auto f : {&tv::tDEMHeader::ColCount, &tv::tDEMHeader::RowCount})
    EXPECT_EQ(x.DEMHeader.*f, y.DEMHeader.*f);
  EXPECT_EQ(x.DEMHeader.SWCornerX, y.DEMHeader.SWCornerX);
  EXPECT_EQ(x.DEMHeader.SWCornerY, y.DEMHeader.SWCornerY);
  EXPECT_EQ(x.DEMHeader.SpacingX, y.DEMHeader.SpacingX);
  EXPECT_EQ(x.DEMHeader.XYUnits, y.DEMHeader.XYUnits);
  EXPECT_EQ(x.DEMHeader.ZUnits, y.DEMHeader.ZUnits);
  // 350012.5 m: held in decimetres, not rounded to a whole metre.
  EXPECT_EQ(x.DEMHeader.CornerUnits, tv::kCornerDecimetres);
  EXPECT_DOUBLE_EQ(tv::CornerEastingM(x.DEMHeader), 350012.5);
  EXPECT_EQ(x.DEMHeader.CornerUnits, y.DEMHeader.CornerUnits);
  // Compares the stored columns whole, so missing cells must agree as well as heights.
  EXPECT_EQ(x.Columns, y.Columns);
  // The missing cell was written in file row 1 from the north; with four rows that is DEM row 4 -
  // 1 - 1 = 2.
  EXPECT_EQ(x.Z(2, 2), tv::kMissingElev);
}

// Feeds six hand-made records to the import and checks which points end up in which feature file.
// The record builder and the field positions below must stay in step, since the fields are found
// by column and not by separators.
TEST_F(GISImport, AlbertaRecordsSortByFeatureCode) {
  // Columns: type 1-2, code 4-13, x 16-24, y 26-35, z 37-44, second point
  // x 47-55, y 57-66, z 68-75.
  auto rec = [](const std::string& type, const std::string& code, const char* p1, const char* p2) {
    // Two characters of type, a space, ten of code and two spaces put the first point at column
    // 16. That point is 29 characters long, so two more spaces put the second at column 47.
    std::string s = type + " " + code + "  " + p1;
    if (p2) s += "  " + std::string(p2);
    return s + "\n";
  };
  std::string dd1;
  dd1 += rec("01", "HA35000000", "100000000 5000000000 01234567", nullptr);
  // The code is blank, and both points are expected in the same file as the record before it, so a
  // blank code carries on the previous feature.
  dd1 += rec("00", "          ", "100001000 5000001000 01234000", "100002000 5000002000 01233000");
  dd1 += rec("02", "HA28200000", "200000000 6000000000 00500500", "200001000 6000001000 00500000");
  // Has the same code as the first record but type 07, and its point is expected in neither the
  // grid point list nor the total.
  dd1 += rec("07", "HA35000000", "300000000 7000000000 00000100", nullptr);
  dd1 += rec("02", "HA36000000", "400000000 8000000000", nullptr);  // too short: skipped
  // A complete record whose code belongs to none of the features checked here; it must not add to
  // the total either.
  dd1 += rec("02", "HA99999999", "500000000 9000000000 00000100", nullptr);
  tvtest::WriteFile(dir.File("a.DD1"), dd1);
  Answers a;
  // One point from the first record and two each from the second and third make 5.
  EXPECT_EQ(tv::ImportAlbertaDEM(dir.File("a.DD1"), dir.Path()), 5);
  // Coordinates and heights are stored in thousandths and written with one decimal: 100000000
  // becomes 100000.0, and 01234567, which is 1234.567, becomes 1234.6.
  EXPECT_EQ(tvtest::ReadLines(dir.File("Reg grid point.xyz")),
            (std::vector<std::string>{"100000.0  5000000.0   1234.6", "100001.0  5000001.0   1234.0",
                                      "100002.0  5000002.0   1233.0"}));
  EXPECT_EQ(tvtest::ReadLines(dir.File("Spot height.xyz")),
            (std::vector<std::string>{"200000.0  6000000.0    500.5", "200001.0  6000001.0    500.0"}));
  EXPECT_TRUE(tvtest::ReadLines(dir.File("DEM structure line.xyz")).empty());
}

}  // namespace
