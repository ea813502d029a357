// The loader's extension-bound readers: BT (and .btz) and GRD98 files made
// by GDAL and GMT read cell for cell as those programs read them; EEZ, BC,
// NTF and fixed binary fixtures built from the formats' descriptions; and
// the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "core/reader_registry.h"
#include "gis_peer_support.h"
#include "import/bc_grid_reader.h"
#include "import/bt_reader.h"
#include "import/eez_reader.h"
#include "import/fixed_binary_reader.h"
#include "import/grd98_reader.h"
#include "import/national_grid_tiles.h"
#include "import/ntf_reader.h"
#include "shell/bytes.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace {

using gistest::Answers;

// Gives each test its own home and temporary directory, with the settings prepared there. gtest
// runs TearDown before the members are destroyed, so the DEMs are closed while both directories
// still exist, even after a test has stopped at a failed ASSERT.
class GridReaders : public ::testing::Test {
protected:
  void SetUp() override {
    gistest::PrepareSettings(dir);
  }
  void TearDown() override {
    tv::CloseAllDEMs();
    tv::SetSessionLogFile("");
  }
  tvtest::FreshHome home;
  tvtest::TempDir dir;
};

// Built from a range, not from a C string, so the zero bytes of a binary file are kept.
std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

TEST_F(GridReaders, BTFilesWrittenByGdalReadCellForCell) {
  if (!gistest::HavePeer()) TV_ORACLE_MISSING() << "GDAL with python is not installed";
  // GDAL writes the files and later reads them back as the reference, so the expected cells do not
  // rest on this program's idea of the format. The four files cover both integer widths, floats, a
  // projected and a geographic system, and the southern half.
  const std::string script = R"PY(
import sys, numpy as np
from osgeo import gdal, osr
d = sys.argv[1]
r, c = np.mgrid[0:6, 0:8]
z = (c * 37 + r * 11) % 200 - 60.0
def write(name, dtype, arr, gt, epsg):
    ds = gdal.GetDriverByName('MEM').Create('', arr.shape[1], arr.shape[0], 1, dtype)
    ds.SetGeoTransform(gt)
    s = osr.SpatialReference(); s.ImportFromEPSG(epsg); ds.SetProjection(s.ExportToWkt())
    ds.GetRasterBand(1).WriteArray(arr)
    gdal.GetDriverByName('BT').CreateCopy(d + name, ds)
utm = (500000.0, 30.0, 0.0, 4000000.0, 0.0, -30.0)
geo = (10.0, 3 / 3600.0, 0.0, 50.0, 0.0, -3 / 3600.0)
write('i16.bt', gdal.GDT_Int16, z, utm, 32633)
deep = z * 50; deep[3, 3] = -10994; deep[0, 0] = 40000
write('i32.bt', gdal.GDT_Int32, deep, geo, 4326)
write('f32.bt', gdal.GDT_Float32, z / 7.0, utm, 32733)
write('deep.bt', gdal.GDT_Float32, deep + 0.4, utm, 32633)
)PY";
  tvtest::WriteFile(dir.File("make.py"), script);
  std::string out;
  ASSERT_EQ(tvtest::RunCommand("/usr/bin/python3 '" + dir.File("make.py") + "' '" + dir.Path() + "' 2>&1", &out), 0) << out;
  // gzip -c leaves f32.bt in place, because the cells of the compressed file are later compared
  // with what GDAL reads from the plain one.
  ASSERT_EQ(tvtest::RunCommand("gzip -c '" + dir.File("f32.bt") + "' > '" + dir.File("f32z.btz") + "'"), 0);
  // The projection text must carry the stem of the grid it belongs to, so the .btz gets its own
  // copy.
  ASSERT_EQ(tvtest::RunCommand("cp '" + dir.File("f32.prj") + "' '" + dir.File("f32z.prj") + "'"), 0);
  struct Case {
    const char* file;
    double factor;  // stored units per GDAL unit
    bool geographic;
    char hemisphere;
  };
  // Float factors follow the largest absolute value: 137/7 → 100; 10994 → 1.
  const Case cases[] = {{"i16.bt", 1, false, 'N'},   {"i32.bt", 1, true, 'N'},
                        {"f32.bt", 100, false, 'S'}, {"f32z.btz", 100, false, 'S'},
                        {"deep.bt", 1, false, 'N'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    int slot = 0;
    std::string name = dir.File(c.file);
    Answers a;
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name));
    tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    // The .btz holds the same bytes as f32.bt once unpacked, so the plain file serves as its
    // reference.
    const gistest::PeerGrid g = gistest::GdalRead(dir.File(std::string(c.file) == "f32z.btz" ? "f32.bt" : c.file));
    gistest::ExpectSameCells(dem, g, c.factor);
    const tv::tDEMHeader& h = dem.DEMHeader;
    EXPECT_EQ(h.IsLatLongBased(), c.geographic);
    if (c.geographic) {
      // GDAL's cell edge at 10 E; the first grid point 1.5" east of it,
      // held exactly in tenths of a second.
      EXPECT_EQ(h.XYUnits, tv::kXYTenthArcSec);
      // Both are in tenths of an arc second: the 3" step is 30, and 10 degrees are 360000, to
      // which half a cell adds 15.
      EXPECT_EQ(h.SpacingX, 30);
      EXPECT_EQ(h.SWCornerX, 10 * 36000 + 15);
    } else {
      // GDAL's origin is the outer corner of the north-west cell, while the header holds the
      // centre of the south-west one. East: 500000 + 15. North: six rows of 30 m down from
      // 4000000, then half a cell up, which gives 3999835.
      EXPECT_EQ(h.SWCornerX, 500015);
      EXPECT_EQ(h.SWCornerY, 4000000 - 6 * 30 + 15);
      EXPECT_EQ(h.Hemisphere, c.hemisphere);
    }
    // Closed here so that the next case starts without this grid still open.
    tv::CloseDEM(slot);
  }
}

TEST_F(GridReaders, BTVersionsAndRefusals) {
  // A version 1.0 file as the format first described it: 32-bit data size,
  // float extents of the outermost grid points, float flag at 42.
  std::vector<std::uint8_t> v10(256, 0);
  // Ten characters without a terminator: the version digits end at offset 9, and the column count
  // follows directly at 10.
  std::memcpy(v10.data(), "binterr1.0", 10);
  // Little-endian throughout: columns at 10, rows at 14, bytes per value at 18 and the UTM zone at
  // 24. The refusal cases below spoil these same offsets.
  tv::bytes::PutI32LE(&v10[10], 3);
  tv::bytes::PutI32LE(&v10[14], 2);
  tv::bytes::PutI32LE(&v10[18], 4);
  tv::bytes::PutU16LE(&v10[22], 1);
  tv::bytes::PutU16LE(&v10[24], 18);
  // Copies the bit pattern through memcpy, since reading a float through an integer pointer would
  // be undefined.
  auto putF = [&](std::size_t at, float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    tv::bytes::PutU32LE(&v10[at], u);
  };
  putF(26, 300000);
  putF(30, 300040);  // 2 steps of 20.14 m would be 300040.28: rounded spacing
  putF(34, 4000000);
  putF(38, 4000020);
  tv::bytes::PutU16LE(&v10[42], 1);
  // With 3 columns of 2 rows the pairs are (250, 1), (2, -3) and (4.5, 5), each south value first.
  // The file grows from 256 to 280 bytes, exactly what the header asks for.
  for (float f : {250.f, 1.f, 2.f, -3.f, 4.5f, 5.f}) {  // column by column from the south
    v10.resize(v10.size() + 4);
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    tv::bytes::PutU32LE(&v10[v10.size() - 4], u);
  }
  tvtest::WriteFile(dir.File("v10.bt"), Bytes(v10));
  tv::tDEMDataSet dem;
  {
    // The scope ends this Answers object before the refusal cases create their own.
    Answers a;
    ASSERT_EQ(tv::ReadBTFile(dem, dir.File("v10.bt")), tv::tReadOutcome::Loaded);
  }
  // The extents run between the outermost grid points, so they span one step fewer than there are
  // points: 40 m over 2 steps and 20 m over 1 both give 20.
  EXPECT_EQ(dem.DEMHeader.SpacingX, 20);
  EXPECT_EQ(dem.DEMHeader.SpacingY, 20);
  EXPECT_EQ(dem.DEMHeader.SWCornerX, 300000);
  EXPECT_EQ(dem.DEMHeader.UTMZone, 18);
  EXPECT_EQ(dem.DEMHeader.ZUnits, tv::kZCentimetres);  // largest 250: centimetres
  // 250 m is 25000 cm, which still fits a 16-bit cell. Row 0 is the south, so Z(0, 1) is the
  // second value of the first column, 1 m stored as 100.
  EXPECT_EQ(dem.Z(0, 0), 25000);
  EXPECT_EQ(dem.Z(0, 1), 100);
  EXPECT_EQ(dem.Z(1, 1), -300);
  EXPECT_EQ(dem.Z(2, 0), 450);

  // Each case breaks one thing in a copy of the good file, and the reason must contain the given
  // text; checking the outcome alone would let a refusal for another cause pass.
  struct Refused {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    const char* reason;
  };
  // The good file has 280 bytes. 9000 rows would take 256 + 3 x 9000 x 4 = 108256, and 8401 x 8401
  // cells 282307460, so these fail on length although each count is accepted by itself. Two
  // billion rows are refused for the count, before the length matters.
  const Refused cases[] = {
      {"unknown version", [](auto& b) { b[9] = '7'; }, "version 1.7"},
      {"one column", [](auto& b) { tv::bytes::PutI32LE(&b[10], 1); }, "outside 2 to"},
      // Larger than a DEM holds is read in a part, but only from a file
      // that holds the whole grid.
      {"past 8401", [](auto& b) { tv::bytes::PutI32LE(&b[14], 9000); }, "its header needs"},
      {"past any axis", [](auto& b) { tv::bytes::PutI32LE(&b[14], 2000000000); }, "outside 2 to"},
      {"huge", [](auto& b) { tv::bytes::PutI32LE(&b[10], 8401), tv::bytes::PutI32LE(&b[14], 8401); },
       "its header needs"},
      {"truncated", [](auto& b) { b.resize(b.size() - 3); }, "its header needs"},
      {"data size 3", [](auto& b) { tv::bytes::PutI32LE(&b[18], 3); }, "data size 3"},
      {"metres without a zone", [](auto& b) { tv::bytes::PutU16LE(&b[24], 0); }, "names no UTM zone"},
  };
  for (const Refused& r : cases) {
    SCOPED_TRACE(r.what);
    std::vector<std::uint8_t> b = v10;
    r.spoil(b);
    tvtest::WriteFile(dir.File("bad.bt"), Bytes(b));
    tv::tDEMDataSet d;
    Answers a;
    const tv::tReadResult result = tv::ReadBTFile(d, dir.File("bad.bt"));
    EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed);
    EXPECT_NE(result.reason.find(r.reason), std::string::npos)
        << result.reason;
    // A refused file must not leave a half-built grid in the data set. The set is new for each
    // case, so a grid found here could come from this read alone.
    EXPECT_FALSE(d.HasGrid());
  }
}

// GRD98 written by GMT on this (little-endian) machine, and the same file
// with every 32-bit word swapped as a big-endian machine writes it.
TEST_F(GridReaders, GRD98WrittenByGmtInBothByteOrders) {
  if (!tvtest::HaveCommand("gmt")) TV_ORACLE_MISSING() << "GMT (gmt) is not installed";
  // GMT chooses the width of the values itself. This records that the 32-bit form really turned
  // up, since otherwise the test could pass without having covered it.
  bool sawWide = false;
  const std::string nc = dir.File("t.nc"), le = dir.File("le.g03"), be = dir.File("be.g03");
  // Values that fit 16 bits, and a wider range GMT stores in 32 bits.
  for (const char* formula : {"X Y ADD 40 ADD 1000 MUL", "X Y ADD 40 ADD 10000 MUL 1500 SUB"}) {
  SCOPED_TRACE(formula);
  std::string out;
  ASSERT_EQ(tvtest::RunCommand("cd '" + dir.Path() + "' && gmt grdmath -R-78/-77.5/38/38.25 -I1m " + formula + " = '" +
                                   nc + "' && gmt grdconvert '" + nc + "' -G'" + le + "=rf' 2>&1",
                               &out),
            0)
      << out;
  std::string bytes = tvtest::ReadFile(le);
  // Word 18, counted from 0, starts at byte 18 x 4 = 72. The file is little-endian here, so that
  // byte alone holds the small number.
  sawWide = sawWide || bytes[72] == 4;
  // Header words are 32-bit; values as wide as word 18 says.
  const std::size_t valueSize = std::size_t(bytes[72]);
  // Has to be read before the swap below, which moves the width from byte 72 to byte 75. It is
  // also the step of the value loop, where 0 would never end.
  ASSERT_TRUE(valueSize == 2 || valueSize == 4);
  // The header is 128 bytes, 32 words of 4. The values after it are reversed at their own width,
  // because swapping 16-bit values as 32-bit words would also exchange neighbouring cells.
  for (std::size_t i = 0; i + 4 <= 128; i += 4) std::swap(bytes[i], bytes[i + 3]), std::swap(bytes[i + 1], bytes[i + 2]);
  for (std::size_t i = 128; i + valueSize <= bytes.size(); i += valueSize)
    std::reverse(bytes.begin() + long(i), bytes.begin() + long(i + valueSize));
  tvtest::WriteFile(be, bytes);
  std::string z;
  // -ZTLa prints one value per cell as text, from the top row down and from left to right, with no
  // coordinates to parse.
  ASSERT_EQ(tvtest::RunCommand("gmt grd2xyz '" + le + "=rf' -ZTLa 2>&1", &z), 0) << z;
  std::vector<double> gmt;
  std::istringstream in(z);
  // Reading ends at the first item that is not a number; the size check against 31 x 16 below
  // catches a list cut short that way.
  for (double v; in >> v;) gmt.push_back(v);
  for (const std::string& path : {le, be}) {
    SCOPED_TRACE(path);
    tv::tDEMDataSet dem;
    Answers a;
    const tv::tReadResult result = tv::ReadGRD98File(dem, path);
    ASSERT_EQ(result.outcome, tv::tReadOutcome::Loaded) << result.reason;
    const tv::tDEMHeader& h = dem.DEMHeader;
    // Half a degree at one minute is 30 steps and so 31 columns; a quarter of a degree is 15 steps
    // and 16 rows.
    ASSERT_EQ(h.ColCount, 31);
    ASSERT_EQ(h.RowCount, 16);
    ASSERT_EQ(gmt.size(), 31u * 16u);
    EXPECT_EQ(h.XYUnits, tv::kXYArcSeconds);
    EXPECT_EQ(h.SpacingX, 60);
    EXPECT_EQ(h.SWCornerX, -78 * 3600);
    // 750 m is 7500 dm and fits 16 bits, but 6000 m would be 60000 dm, past 32767.
    EXPECT_EQ(h.SWCornerY, 38 * 3600);
    // Up to 6000 m does not fit decimetres: metres keep every value.
    EXPECT_EQ(h.ZUnits, std::string(formula).find("10000") != std::string::npos ? tv::kZMetres : tv::kZDecimetres);
    // GMT's list starts in the north and DEM rows count from the south, hence 15 - r. Rounding to
    // whole units may move a height by half a unit, 0.5 m or 0.05 m; the tolerances add a little
    // for the floating-point comparison.
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 31; ++c)
        ASSERT_NEAR(dem.Z(c, 15 - r) * tv::ZUnitFactor(h.ZUnits), gmt[std::size_t(r * 31 + c)],
                    h.ZUnits == tv::kZMetres ? 0.51 : 0.051)
            << c << "," << r;
  }
  }
  EXPECT_TRUE(sawWide) << "GMT wrote no 32-bit GRD98 values";
  // Word 18 (bytes per value) other than 2 or 4: not a GRD98 grid.
  std::string bytes = tvtest::ReadFile(le);
  // le still holds the second formula's little-endian file, so changing this one byte makes the
  // whole word 3.
  bytes[72] = 3;
  tvtest::WriteFile(dir.File("bad.g03"), bytes);
  tv::tDEMDataSet bad;
  Answers a;
  EXPECT_EQ(tv::ReadGRD98File(bad, dir.File("bad.g03")), tv::tReadOutcome::Failed);
}

TEST_F(GridReaders, EEZFromItsDescription) {
  // Builds the header text, in which the position of a line gives its meaning: 3 rows, 2 columns,
  // the data's extremes -10 and -250, the missing value -99999, four filler lines, then the
  // corner, and last the spacings with the zone. Without the tag the row line says <JROW>, which
  // must be refused.
  auto pru = [](bool withTag) {
    std::string s = "NOS EEZ bathymetry\nsome remark line\n";
    s += std::string(withTag ? "3                     <IROW>" : "3                     <JROW>") + "\n";
    s += "2\n-10\n-250\n-99999\nx\nx\nx\nx\n600000.4\n4000000\n100 100 19\n";
    return s;
  };
  // The data file is named .dat here and .DAT further down, beside a .PRU each time, so both
  // spellings have to be found on a file system that tells them apart.
  tvtest::WriteFile(dir.File("b.PRU"), pru(true));
  // Column after column, each from the north.
  tvtest::WriteFile(dir.File("b.dat"), "-10\n-20\n-30\n-40\n-99999\n-250\n");
  tv::tDEMDataSet dem;
  Answers a;
  const tv::tReadResult result = tv::ReadEEZFile(dem, dir.File("b.PRU"));
  ASSERT_EQ(result.outcome, tv::tReadOutcome::Loaded)
      << result.reason;
  const tv::tDEMHeader& h = dem.DEMHeader;
  EXPECT_EQ(h.ColCount, 2);
  EXPECT_EQ(h.RowCount, 3);
  EXPECT_EQ(h.SpacingX, 100);
  // The corner's tenth of a metre is kept, not rounded away.
  EXPECT_EQ(h.CornerUnits, tv::kCornerDecimetres);
  EXPECT_DOUBLE_EQ(tv::CornerEastingM(h), 600000.4);
  EXPECT_EQ(h.UTMZone, 19);
  // The first three numbers are column 0 from the north, so -10 lands in the top row 2 and -30 in
  // row 0. Column 1 then reads -40, missing, -250.
  EXPECT_EQ(dem.Z(0, 2), -10);
  EXPECT_EQ(dem.Z(0, 0), -30);
  EXPECT_EQ(dem.Z(1, 2), -40);
  EXPECT_EQ(dem.Z(1, 1), tv::kMissingElev);
  EXPECT_EQ(dem.Z(1, 0), -250);

  tvtest::WriteFile(dir.File("c.PRU"), pru(false));
  // A data file is present, so the refusal can be tied to the header's missing tag.
  tvtest::WriteFile(dir.File("c.DAT"), "1\n");
  tv::tDEMDataSet refused;
  const tv::tReadResult refusal = tv::ReadEEZFile(refused, dir.File("c.PRU"));
  EXPECT_EQ(refusal.outcome, tv::tReadOutcome::Failed);
  EXPECT_NE(refusal.reason.find("<IROW>"), std::string::npos);
  tvtest::WriteFile(dir.File("d.PRU"), pru(true));
  // Three heights where 2 x 3 = 6 are needed: a short file must fail as a whole, not load with a
  // column left empty.
  tvtest::WriteFile(dir.File("d.DAT"), "1\n2\n3\n");
  tv::tDEMDataSet shortData;
  EXPECT_EQ(tv::ReadEEZFile(shortData, dir.File("d.PRU")), tv::tReadOutcome::Failed);
}

TEST_F(GridReaders, BCGridByteOrdersAndDisagreement) {
  const std::string fields = "TILE92B,a,b,c,10,500000,5500000,h,i,j,k,l,";
  struct Case {
    const char* order;
    bool little;
  };
  // The order text is matched by case: "LSB first" means little-endian, while lower-case "lsb" is
  // read as big-endian, just like "MSB".
  for (const Case& c : {Case{"LSB first", true}, Case{"MSB", false}, Case{"lsb", false}}) {
    SCOPED_TRACE(c.order);
    tvtest::WriteFile(dir.File("t.CSV"), fields + c.order + ",3,2\n");
    std::vector<std::uint8_t> grd(12);
    const std::int16_t values[] = {1, 2, 3, -4, 500, -600};  // north row first
    for (int i = 0; i < 6; ++i) {
      // The cast keeps the two's complement bits, so -4 is written big-endian as FF FC.
      if (c.little)
        tv::bytes::PutI16LE(&grd[std::size_t(2 * i)], values[i]);
      else
        tv::bytes::PutU16BE(&grd[std::size_t(2 * i)], std::uint16_t(values[i]));
    }
    tvtest::WriteFile(dir.File("t.grd"), Bytes(grd));
    tv::tDEMDataSet dem;
    Answers a;
    ASSERT_EQ(tv::ReadBCGridFile(dem, dir.File("t.CSV")), tv::tReadOutcome::Loaded);
    EXPECT_EQ(dem.DEMName, "TILE92B");
    // No field of the description holds 25; the reader supplies this spacing itself.
    EXPECT_EQ(dem.DEMHeader.SpacingX, 25);
    // The file starts with the north row, which is row 1 of the DEM, and its second row is row 0.
    EXPECT_EQ(dem.Z(0, 1), 1);
    EXPECT_EQ(dem.Z(2, 1), 3);
    EXPECT_EQ(dem.Z(0, 0), -4);
    EXPECT_EQ(dem.Z(2, 0), -600);
  }
  // t.grd from the last round is still there with its 12 bytes, while 4 x 2 cells of 2 bytes would
  // need 16.
  tvtest::WriteFile(dir.File("t.CSV"), fields + "LSB,4,2\n");
  tv::tDEMDataSet dem;
  Answers a;
  const tv::tReadResult result = tv::ReadBCGridFile(dem, dir.File("t.CSV"));
  EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed);
  EXPECT_NE(result.reason.find("holds 12 bytes, not the 16"), std::string::npos);
}

TEST_F(GridReaders, FixedBinaryGridsAskTheirLayout) {
  // Little-endian floats, rows from the north, answered as a "similar" grid.
  std::vector<std::uint8_t> bin(3 * 2 * 4);
  const float values[] = {1.25f, -9999.f, 3.f, 4.f, 5.04f, -9998.98f};
  for (int i = 0; i < 6; ++i) {
    std::uint32_t u;
    std::memcpy(&u, &values[i], 4);
    tv::bytes::PutU32LE(&bin[std::size_t(4 * i)], u);
  }
  tvtest::WriteFile(dir.File("p.bin"), Bytes(bin));
  int slot = 0;
  std::string name = dir.File("p.bin");
  {
    Answers a;
    // The answers are given by prompt text. With the second prompt answered "yes" the layout is
    // taken from the fields that follow; the end of this test answers it "no" and gets
    // NotThisFormat.
    a.Set(tv::kVurezoPrompt, "no").Set(tv::kRoraredoPrompt, "yes").Set("Num cols", "3").Set("Num rows", "2");
    a.Set("x spacing", "5").Set("y spacing", "5").Set("SW corner X", "400000").Set("SW corner Y", "4500000");
    a.Set("Pick Projection Parameters", "ok");
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM", name));
  }
  tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
  // Heights are stored as ten times the metres, so 5.04 becomes 50 and loses its last digit.
  EXPECT_EQ(dem.DEMHeader.ZUnits, tv::kZDecimetres);
  EXPECT_EQ(dem.Z(0, 1), 13);  // 1.25 x 10 rounded
  EXPECT_EQ(dem.Z(1, 1), tv::kMissingElev);
  EXPECT_EQ(dem.Z(1, 0), 50);
  // -9998.98 is not missing by value, but ten times it leaves the 16-bit
  // range: stored missing, never wrapped.
  EXPECT_EQ(dem.Z(2, 0), tv::kMissingElev);
  // The first grid is closed before the same file is read again with another layout.
  tv::CloseDEM(slot);

  Answers a;
  a.Set(tv::kVurezoPrompt, "no").Set(tv::kRoraredoPrompt, "yes").Set("Num cols", "4").Set("Num rows", "2");
  a.Set("x spacing", "5").Set("y spacing", "5").Set("SW corner X", "400000").Set("SW corner Y", "4500000");
  a.Set("Pick Projection Parameters", "ok");
  // Calls the reader directly instead of LoadDEM, to see the outcome and the reason. The file has
  // 3 x 2 x 4 = 24 bytes and the answers now claim 4 columns.
  tv::tDEMDataSet refused;
  const tv::tReadResult result = tv::ReadFixedBinaryGrid(refused, name);
  EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed);
  EXPECT_NE(result.reason.find("not 4 x 2 x 4 = 32"), std::string::npos)
      << result.reason;
  // The other answers stay in place, so this one alone turns a failed read into NotThisFormat, the
  // outcome that disowns the file instead of reporting it broken.
  a.Set(tv::kRoraredoPrompt, "no");
  EXPECT_EQ(tv::ReadFixedBinaryGrid(refused, name), tv::tReadOutcome::NotThisFormat);
}

// An NTF tile as the format lays it out: records before "50" skipped, one
// "51" record per column, fixed-width heights from the south.
std::string NTFTile(bool large) {
  // The small kind has 401 points per side with 4 digits each, the large one 501 with 5. At the
  // spacings checked below, 50 m and 10 m, that is 400 x 50 = 20 km and 500 x 10 = 5 km per side.
  const int n = large ? 501 : 401, width = large ? 5 : 4;
  std::string s = "01VOLUME HEADER                                                              0%\n";
  s += "02DATABASE                                                                     0%\n";
  s += "50GRID HEADER                                                                  0%\n";
  char buf[16];
  for (int c = 0; c < n; ++c) {
    std::string line = "51" + std::string(large ? 14 : 0, '0');
    // The small kind has no heights in its "51" record: two more records are skipped and the
    // heights begin in a "00" record. In the large kind they follow in the "51" record itself,
    // after 14 further characters.
    if (!large) {
      s += line + "\n00skipped one\n00skipped two\n";
      line = "00";
    }
    for (int r = 0; r < n; ++r) {
      // Both formulas stay within the field width, and column and row have different factors, so a
      // grid read with its axes exchanged would show.
      const int v = large ? (c * 13 + r * 5) % 50000 : (c * 3 + r * 7) % 900;
      std::snprintf(buf, sizeof buf, "%0*d", width, v);
      // A height is not split between records. With 78 characters before the end mark, a small
      // continuation record takes (78 - 2) / 4 = 19 heights, so a column of 401 needs 22. "1%"
      // says the column goes on, "0%" closes it.
      if (line.size() + std::size_t(width) > 78) {
        s += line + "1%\n";
        line = "00";
      }
      line += buf;
    }
    s += line + "0%\n";
  }
  return s + "99VOLUME END\n";
}

TEST_F(GridReaders, NTFTilesOnNationalGridSquares) {
  TV_REQUIRE_TOOLS("cs2cs");
  struct Case {
    const char* name;
    bool large;
    double east, north;
  };
  // The letters give a 100 km square and the digits tens of km within it: SU starts at 400000,
  // 100000, so SU12 is at 410000, 120000. NE adds 5 km both ways. NT starts at 300000, 600000,
  // which puts NT27 at 320000, 670000.
  for (const Case& c : {Case{"DTMSU12.NTF", false, 410000, 120000}, Case{"DTSU12NE.NTF", true, 415000, 125000},
                        Case{"DTMNT27.ntf", false, 320000, 670000}}) {
    SCOPED_TRACE(c.name);
    tvtest::WriteFile(dir.File(c.name), NTFTile(c.large));
    tv::tDEMDataSet dem;
    Answers a;
    const tv::tReadResult result = tv::ReadNTFFile(dem, dir.File(c.name));
    ASSERT_EQ(result.outcome, tv::tReadOutcome::Loaded) << result.reason;
    const tv::tDEMHeader& h = dem.DEMHeader;
    EXPECT_EQ(h.ColCount, c.large ? 501 : 401);
    EXPECT_EQ(h.SpacingX, c.large ? 10 : 50);
    EXPECT_EQ(h.ZUnits, c.large ? tv::kZDecimetres : tv::kZMetres);
    EXPECT_EQ(h.SWCornerX, c.east);
    EXPECT_EQ(h.SWCornerY, c.north);
    EXPECT_EQ(h.DatumIndex, tv::kDatumUKOS);
    // Column 2, row 3 from the south. The exchanged cell would hold other numbers: small 27
    // against 23, large 41 against 49.
    EXPECT_EQ(dem.Z(2, 3), c.large ? 2 * 13 + 3 * 5 : 2 * 3 + 3 * 7);
    EXPECT_EQ(dem.Z(400, 400), c.large ? (400 * 13 + 400 * 5) : (400 * 3 + 400 * 7) % 900);
    ASSERT_TRUE(dem.DEMProjection);
    // The tile corner against PROJ's National Grid (OSGB36 latitude/longitude).
    {
      std::string out;
      ASSERT_EQ(tvtest::RunCommand("echo " + std::to_string(c.east) + " " + std::to_string(c.north) +
                                       " | cs2cs -f %.9f EPSG:27700 EPSG:4277 2>&1",
                                   &out),
                0);
      // EPSG:4277 has latitude as its first axis, so cs2cs prints it before the longitude; a
      // height printed after them is left unread.
      double lat = 0, lon = 0;
      std::istringstream(out) >> lat >> lon;
      const std::optional<tv::tLatLongRad> position = dem.DEMProjection->Inverse({c.east, c.north});
      ASSERT_TRUE(position.has_value());
      // 2e-6 degrees of latitude is about 0.2 m on the ground.
      EXPECT_NEAR(position->latRad * 180 / M_PI, lat, 2e-6);
      EXPECT_NEAR(position->lonRad * 180 / M_PI, lon, 2e-6);
      // Starts from PROJ's position, not from the result of Inverse above, so equal errors in the
      // two directions cannot cancel out.
      const std::optional<tv::tEastNorthM> plane =
          dem.DEMProjection->Forward({lat * M_PI / 180, lon * M_PI / 180});
      ASSERT_TRUE(plane.has_value());
      EXPECT_NEAR(plane->eastingM, c.east, 0.05);
      EXPECT_NEAR(plane->northingM, c.north, 0.05);
    }
  }
  // A name that is no grid reference, and a tile cut short.
  tvtest::WriteFile(dir.File("DTMXX12.NTF"), NTFTile(false));
  std::string cut = NTFTile(false);
  cut.resize(cut.size() * 9 / 10);
  // The cut removes about 70000 of some 700000 bytes and the blanks add 80000, so the file ends up
  // longer than a whole tile. A check of the length would miss it; the heights of a column have to
  // be counted.
  cut += std::string(80000, ' ');
  tvtest::WriteFile(dir.File("DTMSU34.NTF"), cut);
  for (const auto& [file, reason] : {std::pair<const char*, const char*>{"DTMXX12.NTF", "not a National Grid reference"},
                                     {"DTMSU34.NTF", "heights, not 401"}}) {
    tv::tDEMDataSet dem;
    Answers a;
    const tv::tReadResult result = tv::ReadNTFFile(dem, dir.File(file));
    EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed);
    EXPECT_NE(result.reason.find(reason), std::string::npos) << result.reason;
  }
}

}  // namespace
