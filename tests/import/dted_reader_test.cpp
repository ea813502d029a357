// The DTED reader: decoding, header rules, refusals, the large-cell
// questions, subsets, the public samples and GDAL as a peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "core/core_test_support.h"
#include "core/native_dem_file.h"
#include "core/reader_registry.h"
#include "import/dted_large_cell.h"
#include "import/dted_reader.h"
#include "import/dted_test_cell.h"
#include "shell/text.h"
#include "support/oracle.h"

namespace {

using tvtest::BuildDTEDCell;
using tvtest::DTEDTestCell;

// Loads go through the loader with a scripted user, so a test queues its expected questions and
// messages on the script before it calls Load. Tests that want the reader's own result call
// ReadDTED directly.
class DTEDReaderTest : public tvtest::CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    tv::RegisterDTEDReader();
  }
  std::string Write(const std::string& name, const DTEDTestCell& cell) {
    const std::string path = dir.File(name);
    tvtest::WriteFile(path, BuildDTEDCell(cell));
    return path;
  }
  // LoadDEM reports the slot it filled through its first argument, and that slot is looked up
  // here. The pointer belongs to the table of open DEMs: don't delete it, and don't use it after
  // CloseAllDEMs. Null means that the load was refused or cancelled.
  tv::tDEMDataSet* Load(const std::string& path) {
    int slot = 0;
    std::string name = path;
    if (!tv::LoadDEM(slot, "DEM to export", name)) return nullptr;
    return tv::OpenDEMs(slot);
  }
};

// ---- decoding -----------------------------------------------------------------

TEST(DTEDDecode, SignedMagnitudeAndNulls) {
  // The top bit is the sign and the other fifteen bits the size: 0x8032 is -0x32, or -50, where
  // two's complement would give -32718. Negative zero, 0x8000, is plain 0. Besides 0x7FFF and
  // 0xFFFF, plus and minus 9999 (0x270F and 0xA70F) also decode to the null 32767, while 10000
  // beside them stays a height.
  const std::map<std::uint16_t, int> cases = {
      {0x0000, 0},     {0x0032, 50},    {0x8032, -50},   {0x8000, 0},
      {0x7FFE, 32766}, {0xFFFF, 32767}, {0x7FFF, 32767}, {0x270F, 32767},
      {0xA70F, 32767}, {0x2710, 10000}, {0x8005, -5},
  };
  for (const auto& [word, expected] : cases)
    EXPECT_EQ(tv::DecodeDTEDElevation(word), expected) << std::hex << word;
}

// ---- header rules -----------------------------------------------------------------

TEST(DTEDHeader, SpacingsUnitsAndNames) {
  struct Case {
    int lonTenths, latTenths;
    std::string lonOrigin, latOrigin;
    int xyUnits, spacingX, spacingY;
    int originX, originY;
    std::string name;
  };
  // Intervals are given in tenths of a second. When both are whole seconds the cell keeps seconds,
  // so 600 by 300 becomes 60 by 30. If either is not, both spacings and the origin go to tenths:
  // in the last case 1 degree 15 minutes 30 seconds is 4530 seconds, stored as 45300. The name
  // takes whole degrees and drops the minutes, giving N01.
  const Case cases[] = {
      // Level 1: three seconds both ways.
      {30, 30, "0770000W", "0380000N", 1, 3, 3, -77 * 3600, 38 * 3600, "N38W077"},
      // Level 0 north of 50 degrees: wider longitude spacing.
      {600, 300, "0100000E", "0600000N", 1, 60, 30, 10 * 3600, 60 * 3600, "N60E010"},
      // A 0.4-second latitude interval puts the cell in tenths of a second.
      {4, 4, "0050000W", "0100000S", 12, 4, 4, -5 * 36000, -10 * 36000, "S10W005"},
      // One interval in seconds, the other in tenths: both in tenths.
      {30, 4, "1790000E", "0011530N", 12, 30, 4, 179 * 36000, (3600 + 930) * 10, "N01E179"},
  };
  for (const Case& c : cases) {
    DTEDTestCell cell;
    cell.lonTenths = c.lonTenths;
    cell.latTenths = c.latTenths;
    cell.lonOrigin = c.lonOrigin;
    cell.latOrigin = c.latOrigin;
    const std::string bytes = BuildDTEDCell(cell);
    tv::tDTEDCellHeader h;
    std::string why;
    ASSERT_TRUE(tv::ParseDTEDHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    bytes.size(), h, why))
        << why;
    EXPECT_EQ(h.xyUnits, c.xyUnits) << c.name;
    EXPECT_EQ(h.spacingX, c.spacingX) << c.name;
    EXPECT_EQ(h.spacingY, c.spacingY) << c.name;
    EXPECT_EQ(h.originX, c.originX) << c.name;
    EXPECT_EQ(h.originY, c.originY) << c.name;
    EXPECT_EQ(h.cellName, c.name);
  }
}

TEST_F(DTEDReaderTest, RefusesCellsItCannotHoldBeforeAllocating) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> change;  // on the cell's bytes
    std::string reason;
  };
  // Byte 47 starts two four-digit counts, longitude lines first and then points per line, so
  // "00030001" reads as 3 x 1. Both are replaced together, which leaves the length of the file
  // unchanged.
  auto counts = [](const char* lonLat) {
    return [lonLat](std::string& b) { b.replace(47, 8, lonLat); };
  };
  // The unchanged cell has 3 lines of 3 points. A record takes 12 bytes plus 2 per point, here 18,
  // and the records start at 3428, so the whole file is 3428 + 3 * 18 = 3482 bytes. Counts of 2 x
  // 2 shrink the record to 16, and record 1 is then looked for at 3444, two bytes before it really
  // starts. An interval of 3000 tenths is 300 seconds, more than the 255 a byte holds.
  const Case cases[] = {
      {"one latitude point", counts("00030001"), "counts 3 x 1 out of range"},
      {"more points than the buffers", counts("00037202"), "counts 3 x 7202 out of range"},
      {"no longitude line", counts("00000003"), "counts 0 x 3 out of range"},
      {"zero interval", [](std::string& b) { b.replace(20, 4, "0000"); }, "intervals 0 x 30 do not fit"},
      {"spacing beyond one byte", [](std::string& b) { b.replace(24, 4, "3000"); },
       "intervals 30 x 3000 do not fit"},
      {"header only", [](std::string& b) { b.resize(3428); }, "file holds 3428 bytes of 3482"},
      // Counts that disagree with the records: the second "record" starts
      // inside the first one's elevations.
      {"counts smaller than the records", counts("00020002"), "data record 1 has no 0xAA sentinel"},
      {"records out of order",
       [](std::string& b) { std::swap_ranges(b.begin() + 3446, b.begin() + 3464, b.begin() + 3464); },
       "data record 1 names longitude line 2"},
  };
  for (const Case& c : cases) {
    std::string bytes = BuildDTEDCell(DTEDTestCell{});
    c.change(bytes);
    const std::string path = dir.File("BAD_CELL.DT1");
    tvtest::WriteFile(path, bytes);
    // The loader shows the path, a carriage return and then the reader's reason, so the wording of
    // the reasons is checked here too.
    script.ExpectInfo(path + "\rDTED file refused: " + c.reason);
    EXPECT_EQ(Load(path), nullptr) << c.what;
    EXPECT_EQ(tv::OpenDEMCount(), 0) << c.what;
  }
}

TEST_F(DTEDReaderTest, PartialCellPlacesEachRecordByItsLongitudeLine) {
  // Two records of a three-line cell, for lines 0 and 2: line 1 is null.
  DTEDTestCell cell;
  std::string bytes = BuildDTEDCell(cell);
  // Record 1 lies at 3428 + 18 = 3446 and is 18 bytes long. The 36 bytes left after the header are
  // two whole records, hence "2 of 3 columns" and one column of 3 missing cells.
  bytes.erase(3446, 18);  // record 1 gone
  const std::string path = dir.File("PART.DT1");
  tvtest::WriteFile(path, bytes);
  script.ExpectYesNo("PART.DT1 ends after 2 of 3 columns; 3 cells missing. Keep the partial DEM",
                     true);
  tv::tDEMDataSet* dem = Load(path);
  ASSERT_NE(dem, nullptr);
  EXPECT_EQ(dem->DEMHeader.ColCount, 3);
  EXPECT_EQ(dem->Z(0, 1), 1);
  EXPECT_EQ(dem->Z(1, 1), tv::kMissingElev);
  EXPECT_EQ(dem->Z(2, 1), 201);
  tv::CloseAllDEMs();
}

TEST_F(DTEDReaderTest, CellCutShortIsAskedAboutAndNoRefusesIt) {
  // Three lines of three points; the file loses the last byte of line 2.
  DTEDTestCell cell;
  const std::string bytes = BuildDTEDCell(cell);
  const std::string path = dir.File("CUT.DT1");
  tvtest::WriteFile(path, bytes.substr(0, bytes.size() - 1));
  const std::string shortfall = "CUT.DT1 ends after 2 of 3 columns; " +
                                std::to_string(cell.rows) + " cells missing";
  // Answering No turns the text of the question, without its last sentence, into the failure
  // reason that the loader then shows.
  script.ExpectYesNo(shortfall + ". Keep the partial DEM", false).ExpectInfo(path + "\r" + shortfall);
  EXPECT_EQ(Load(path), nullptr);
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  // Yes keeps the two whole lines.
  script.ExpectYesNo(shortfall + ". Keep the partial DEM", true);
  tv::tDEMDataSet* dem = Load(path);
  ASSERT_NE(dem, nullptr);
  EXPECT_EQ(dem->Z(1, 1), 101);
  EXPECT_EQ(dem->Z(2, 1), tv::kMissingElev);
  tv::CloseAllDEMs();
}

TEST_F(DTEDReaderTest, FileWithoutSentinelIsNotThisReaders) {
  const std::string path = dir.File("NOT.DT1");
  // At 4004 bytes the file is longer than the 3428 bytes of DTED headers, so it is the missing
  // sentinel and not the size that decides. The outcome is NotThisFormat rather than Failed, which
  // keeps a foreign file apart from a damaged DTED cell.
  tvtest::WriteFile(path, "HDR1" + std::string(4000, ' '));
  tv::tDEMDataSet dem;
  EXPECT_EQ(tv::ReadDTED(dem, path), tv::tReadOutcome::NotThisFormat);
  EXPECT_FALSE(tv::IsDTEDFile(path));
}

// ---- level 1 through the loader ---------------------------------------------------

TEST_F(DTEDReaderTest, Level1CellLoadsWholeWithItsNameAndListing) {
  DTEDTestCell cell;
  cell.cols = cell.rows = 1201;
  // The two special words are set on neighbouring columns of row 7: a null and a signed-magnitude
  // -50. The rest of the pattern runs from 0 to 2999, so the negative word alone must set the
  // minimum, and a null counted as a height would show up as a maximum of 32767.
  cell.word = [](int c, int r) {
    if (c == 5 && r == 7) return std::uint16_t(0xFFFF);
    if (c == 6 && r == 7) return std::uint16_t(0x8032);
    return std::uint16_t((c * 3 + r) % 3000);
  };
  const std::string path = Write("N38.DT1", cell);
  tv::tDEMDataSet* dem = Load(path);
  ASSERT_NE(dem, nullptr);
  const tv::tDEMHeader& h = dem->DEMHeader;
  // The short file name N38.DT1 gives way to the name made from the cell's origin. The next test
  // has a longer file name, which is kept, in capitals.
  EXPECT_EQ(dem->DEMName, "N38W077");
  EXPECT_EQ(h.ColCount, 1201);
  EXPECT_EQ(h.RowCount, 1201);
  EXPECT_EQ(h.SpacingX, 3);
  EXPECT_EQ(h.SpacingY, 3);
  EXPECT_EQ(h.XYUnits, tv::kXYArcSeconds);
  EXPECT_EQ(h.GridKind, tv::kLatLongBasedGrid);
  EXPECT_EQ(h.DatumIndex, tv::kDatumWGS84);
  EXPECT_EQ(h.SWCornerX, -77 * 3600);
  EXPECT_EQ(h.SWCornerY, 38 * 3600);
  EXPECT_EQ(h.UTMZone, 18);
  EXPECT_NEAR(dem->SWLat, 38.0, 1e-12);
  EXPECT_NEAR(dem->SWLong, -77.0, 1e-12);
  // 1201 points make 1200 intervals of 3 seconds, or 3600 seconds: the extent runs between the
  // outer points, not the outer edges of cells.
  EXPECT_NEAR(dem->LatExtent, 1.0, 1e-12);
  EXPECT_EQ(dem->Z(5, 7), tv::kMissingElev);
  EXPECT_EQ(dem->Z(6, 7), -50);
  EXPECT_EQ(dem->Z(1200, 1200), (1200 * 3 + 1200) % 3000);
  EXPECT_EQ(h.ElevMin, -50);
  EXPECT_EQ(h.ElevMax, 2999);
  // The header listing: an empty line, then the fields as stored.
  const auto log = Log();
  // The lines after the sentinel are checked by their distance from it, so a field added to or
  // moved within the listing shifts these offsets.
  auto it = std::find(log.begin(), log.end(), "Recognition sentinel: UHL1");
  ASSERT_NE(it, log.end());
  EXPECT_EQ(*(it - 1), "");
  EXPECT_EQ(*(it + 1), "Long origin: 0770000W");
  EXPECT_EQ(*(it + 2), "Lat origin: 0380000N");
  EXPECT_EQ(*(it + 8), "Num long lines: 1201");
  EXPECT_TRUE(Logged("Recognition sentinel: DSI"));
  EXPECT_TRUE(Logged("Horiz datum: WGS84"));
  EXPECT_TRUE(Logged("Opened DEM 1  N38W077"));
  EXPECT_TRUE(script.progressCaptions.end() != std::find(script.progressCaptions.begin(),
                                                         script.progressCaptions.end(),
                                                         "Reading DTED...N38W077"));
}

TEST_F(DTEDReaderTest, LongFileNameIsKeptAndWGS72IsHonoured) {
  DTEDTestCell cell;
  cell.horizontalDatum = "WGS72";
  tv::tDEMDataSet* dem = Load(Write("cell_n38w077.dt1", cell));
  ASSERT_NE(dem, nullptr);
  EXPECT_EQ(dem->DEMName, "CELL_N38W077.DT1");
  EXPECT_EQ(dem->DEMHeader.DatumIndex, tv::kDatumWGS72);
}

// ---- large cells ----------------------------------------------------------------

class DTEDLargeCellTest : public DTEDReaderTest {
protected:
  // Level 2 (3601 x 3601) is made once for the suite.
  static void SetUpTestSuite() {
    // This runs before any fixture object exists, so the big file goes into a directory that the
    // suite owns. At 3601 records of 7214 bytes it is about 26 MB, too much to build again for
    // each test. Tests must leave it unchanged because they share it.
    shared_ = new tvtest::TempDir;
    DTEDTestCell cell;
    cell.lonTenths = cell.latTenths = 10;
    cell.cols = cell.rows = 3601;
    cell.word = Pattern;
    tvtest::WriteFile(shared_->File("N38.DT2"), BuildDTEDCell(cell));
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  // The values stay below 4000, clear of the sign bit and of the null words, so they can be
  // compared with loaded heights directly. The unequal factors for column and row make most
  // swapped indices show.
  static std::uint16_t Pattern(int c, int r) { return std::uint16_t((c * 7 + r * 3) % 4000); }
  std::string Level2() const { return shared_->File("N38.DT2"); }
  // A side of 1501 is enough to bring up the large-cell dialog, which the 1201-point level 1 cell
  // does not, and is much cheaper to build than level 2. The interval is in tenths of a second: 10
  // gives 1 second and 300 gives 30.
  std::string Square(int n, int tenths) {
    DTEDTestCell cell;
    cell.lonTenths = cell.latTenths = tenths;
    cell.cols = cell.rows = n;
    cell.word = Pattern;
    return Write("N38.DT2", cell);
  }
  static tvtest::TempDir* shared_;
};
tvtest::TempDir* DTEDLargeCellTest::shared_ = nullptr;

TEST_F(DTEDLargeCellTest, Level2ThinnedBySixGives601Cells) {
  script.ExpectDialog(tv::kLargeDEMDialog, {{"Open DEM", "Thin"}, {"Thinning factor", "6"}});
  tv::tDEMDataSet* dem = Load(Level2());
  ASSERT_NE(dem, nullptr);
  // The dialog opened on "Subset" with the proposed factor 6.
  const auto& seen = script.dialogFieldsSeen;
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Options for very large DEM.Open DEM=Subset"),
            seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Options for very large DEM.Thinning factor=6"),
            seen.end());
  const tv::tDEMHeader& h = dem->DEMHeader;
  EXPECT_EQ(h.ColCount, 601);
  EXPECT_EQ(h.RowCount, 601);
  EXPECT_EQ(h.SpacingX, 6);
  EXPECT_EQ(h.SpacingY, 6);
  EXPECT_FLOAT_EQ(dem->GridStepX, 6.0f);
  // Thinning picks source cells and does not average them: cell (1, 2) is source cell (6, 12),
  // with the value 42 + 36 = 78. Index 600 is source 3600, the last line, so the outer edge is
  // kept and the extent below stays one degree.
  for (int j : {0, 1, 300, 600})
    for (int i : {0, 2, 599, 600}) EXPECT_EQ(dem->Z(j, i), Pattern(6 * j, 6 * i)) << j << "," << i;
  EXPECT_NEAR(dem->LatExtent, 1.0, 1e-12);
}

TEST_F(DTEDLargeCellTest, ReadEntireAndFactorZeroReadEverything) {
  const std::string path = Square(1501, 10);
  // A factor of 0 stands for no thinning and must give the same grid as reading the entire DEM:
  // all 1501 columns at 1 second.
  for (const std::map<std::string, std::string>& answer :
       {std::map<std::string, std::string>{{"Open DEM", "Read entire DEM"}},
        std::map<std::string, std::string>{{"Open DEM", "Thin"}, {"Thinning factor", "0"}}}) {
    script.ExpectDialog(tv::kLargeDEMDialog, answer);
    tv::tDEMDataSet* dem = Load(path);
    ASSERT_NE(dem, nullptr);
    EXPECT_EQ(dem->DEMHeader.ColCount, 1501);
    EXPECT_EQ(dem->DEMHeader.SpacingX, 1);
    // Column and row differ on purpose. The expected value is (10500 + 4497) % 4000 = 2997, while
    // swapped indices would give 2993.
    EXPECT_EQ(dem->Z(1500, 1499), Pattern(1500, 1499));
    tv::CloseAllDEMs();
  }
}

TEST_F(DTEDLargeCellTest, FactorsThatDoNotFitAreRefusedInTheDialog) {
  // 30-second spacing: 12 x 30 would not fit the one-byte field.
  const std::string path = Square(1501, 300);
  // A bad factor brings a message and then the dialog again, not a failed load. 21 is outside the
  // range, and 12 * 30 = 360 and 10 * 30 = 300 exceed 255; the 10 is the proposed factor, which
  // Subset uses for its preview. 8 * 30 = 240 fits.
  script.ExpectDialog(tv::kLargeDEMDialog, {{"Open DEM", "Thin"}, {"Thinning factor", "21"}})
      .ExpectInfo("Thinning factor must be 0 to 20")
      .ExpectDialog(tv::kLargeDEMDialog, {{"Open DEM", "Thin"}, {"Thinning factor", "12"}})
      .ExpectInfo("Thinning factor 12 too large for a spacing of 30")
      .ExpectDialog(tv::kLargeDEMDialog, {{"Open DEM", "Subset"}})
      .ExpectInfo("Thinning factor 10 too large for a spacing of 30")
      .ExpectDialog(tv::kLargeDEMDialog, {{"Open DEM", "Thin"}, {"Thinning factor", "8"}});
  tv::tDEMDataSet* dem = Load(path);
  ASSERT_NE(dem, nullptr);
  // Cells 0, 8, 16 and so on up to 1496 are kept, which makes 1496 / 8 + 1 = 188. The last source
  // column, 1500, is no multiple of 8 and drops out.
  EXPECT_EQ(dem->DEMHeader.ColCount, 188);
  EXPECT_EQ(dem->DEMHeader.SpacingX, 240);
}

TEST_F(DTEDLargeCellTest, CancelledQuestionLoadsNothing) {
  const std::string path = Square(1501, 10);
  // The final false cancels the dialog. Unlike the cancelled boxes of the fixed grid, this one
  // gives a reason, which the loader shows.
  script.ExpectDialog(tv::kLargeDEMDialog, {}, false).ExpectInfo(path + "\rDEM loading cancelled");
  EXPECT_EQ(Load(path), nullptr);
  EXPECT_EQ(tv::OpenDEMCount(), 0);
}

// The cell is read twice: thinned by 10 for the picture in which the user marks a rectangle, then
// at full resolution for the window marked. The factor serves the picking alone, so the result
// keeps the 1-second spacing.
TEST_F(DTEDLargeCellTest, SubsetOnAFactorTenPreviewReadsFullResolution) {
  const std::string path = Square(1501, 10);
  const std::string saved = dir.File("SUB.DEM");
  script.ExpectDialog(tv::kLargeDEMDialog, {{"Open DEM", "Subset"}, {"Save Subset DEM", "yes"}})
      .ExpectDialog(tv::kSubsetPickerDialog,
                    {{"left", "3"}, {"right", "7"}, {"top", "140"}, {"bottom", "145"}})
      .ExpectSaveFile("subset DEM", saved);
  tv::tDEMDataSet* dem = Load(path);
  ASSERT_NE(dem, nullptr);
  const auto& seen = script.dialogFieldsSeen;
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Subset DEM.factor=10"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Subset DEM.caption=DEM: N38W077"), seen.end());
  // Preview rows 151: rows (150-145)*10 .. (150-140)*10, columns 30 .. 70.
  const tv::tDEMHeader& h = dem->DEMHeader;
  EXPECT_EQ(h.ColCount, 41);
  EXPECT_EQ(h.RowCount, 51);
  EXPECT_EQ(h.SpacingX, 1);
  // With 1-second cells the first column and row are also the offsets in seconds: the corner moves
  // 30 seconds east and 50 north.
  EXPECT_EQ(h.SWCornerX, -77 * 3600 + 30);
  EXPECT_EQ(h.SWCornerY, 38 * 3600 + 50);
  EXPECT_NEAR(dem->SWLong, -77 + 30 / 3600.0, 1e-12);
  EXPECT_NEAR(dem->SWLat, 38 + 50 / 3600.0, 1e-12);
  for (int j : {0, 20, 40})
    for (int i : {0, 25, 50}) EXPECT_EQ(dem->Z(j, i), Pattern(30 + j, 50 + i));
  EXPECT_TRUE(Logged("Subset DTED"));
  EXPECT_TRUE(Logged("   Rows:      50     100"));
  EXPECT_TRUE(Logged("   Cols:      30      70"));
  EXPECT_EQ(CountLogged("   SW full: "), 1);
  EXPECT_EQ(CountLogged("   SW sub: "), 1);
  EXPECT_EQ(CountLogged("Recognition sentinel: UHL1"), 1);  // listed on the first pass only
  ASSERT_TRUE(tv::FileExists(saved));
  // The saved file holds a 192-byte header and two bytes for each cell of the subset: 192 + 2 * 41
  // * 51 = 4374. This shows that the subset was saved and not the preview or the whole cell.
  EXPECT_EQ(tv::FileSize(saved), 192 + 2 * 41 * 51);
}

TEST(DTEDSubsetPicker, PixelsToFullResolution) {
  struct Case {
    tv::tPixelRect r;
    int factor, previewRows;
    tv::tCellWindow want;
  };
  // Pixel rows count down from the north and grid rows up from the south, so top and bottom change
  // places: with 601 preview rows and factor 6, rows 3 to 4 become (600 - 4) * 6 = 3576 to (600 -
  // 3) * 6 = 3582. Both ends are inclusive, so a single pixel gives a window of one cell.
  const Case cases[] = {
      {{0, 0, 0, 0}, 10, 151, {0, 0, 1500, 1500}},
      {{0, 150, 0, 150}, 10, 151, {0, 1500, 0, 1500}},
      {{3, 7, 140, 145}, 10, 151, {30, 70, 50, 100}},
      {{1, 2, 3, 4}, 6, 601, {6, 12, 3576, 3582}},
  };
  for (const Case& c : cases) {
    const tv::tCellWindow w = tv::SubsetFromPreview(c.r, c.factor, c.previewRows);
    EXPECT_EQ(w.firstCol, c.want.firstCol);
    EXPECT_EQ(w.lastCol, c.want.lastCol);
    EXPECT_EQ(w.firstRow, c.want.firstRow);
    EXPECT_EQ(w.lastRow, c.want.lastRow);
    EXPECT_EQ(w.firstCol % c.factor, 0);
    EXPECT_EQ(w.firstRow % c.factor, 0);
  }
  // The sides may arrive in either order and beyond the picture. They are put in order and cut to
  // 0 to 150, but a rectangle with no part inside the picture, like the second one, is rejected
  // instead of being squeezed onto the edge.
  tv::tPixelRect r{9, 2, 200, -5};
  ASSERT_TRUE(tv::NormalisePixelRect(r, 151, 151));
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.right, 9);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 150);
  tv::tPixelRect off{200, 300, 0, 5};
  EXPECT_FALSE(tv::NormalisePixelRect(off, 151, 151));

  tv::tSubsetDrag drag;
  drag.Press(5, 5);
  EXPECT_EQ(drag.Status(), "Drag to SE corner");
  EXPECT_FALSE(drag.Release(5, 9));  // no width yet
  drag.Press(5, 5);
  // The move goes above the pressed point, but the release settles the corner: the rectangle ends
  // at (9, 12) and nothing of (8, 2) remains.
  drag.Move(8, 2);
  EXPECT_TRUE(drag.Release(9, 12));
  EXPECT_EQ(drag.Rect().left, 5);
  EXPECT_EQ(drag.Rect().right, 9);
  EXPECT_EQ(drag.Rect().top, 5);
  EXPECT_EQ(drag.Rect().bottom, 12);
}

// ---- public samples ---------------------------------------------------------------

TEST_F(DTEDReaderTest, PublicSamplesBehaveAsGdalSays) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty() || !tv::FileExists(data + "/dted/n43.dt0"))
    TV_SKIP_NO_SAMPLES() << "public DTED samples not present";
  const std::string folder = data + "/dted/";
  // n43.dt0 and its copies with a bad checksum (checksums are not read) and
  // with WGS72 in the DSI: 121 x 121, GDAL's corner values and extremes.
  for (const char* name : {"n43.dt0", "n43_bad_crc.dt0", "n43_wgs72.dt0"}) {
    tv::tDEMDataSet* dem = Load(folder + name);
    ASSERT_NE(dem, nullptr) << name;
    const tv::tDEMHeader& h = dem->DEMHeader;
    EXPECT_EQ(h.ColCount, 121);
    EXPECT_EQ(h.RowCount, 121);
    EXPECT_EQ(h.SpacingX, 30);
    EXPECT_EQ(h.SWCornerX, -80 * 3600);
    EXPECT_EQ(h.SWCornerY, 43 * 3600);
    // GDAL rows count from the north: (row, col).
    EXPECT_EQ(dem->Z(0, 120), 294) << name;    // NW(0,0)
    EXPECT_EQ(dem->Z(120, 120), 247) << name;  // NE(0,120)
    EXPECT_EQ(dem->Z(0, 0), 202) << name;      // SW(120,0)
    EXPECT_EQ(dem->Z(120, 0), 182) << name;    // SE
    EXPECT_EQ(dem->Z(60, 60), 75) << name;     // C(60,60)
    EXPECT_EQ(h.ElevMin, 75);
    EXPECT_EQ(h.ElevMax, 460);
    // Set up as a 30-second grid, the cell counts as spherical (coarse
    // grid rule); the reader itself labels it with the DSI's datum.
    EXPECT_EQ(h.DatumIndex, tv::kDatumSphere);
    tv::CloseAllDEMs();
    // The same file is read again without the loader, because set-up has replaced the datum label
    // by then; only the direct read shows what the reader took from the header.
    tv::tDEMDataSet raw;
    ASSERT_EQ(tv::ReadDTED(raw, folder + name), tv::tReadOutcome::Loaded);
    EXPECT_EQ(raw.DEMHeader.DatumIndex,
              std::string(name) == "n43_wgs72.dt0" ? tv::kDatumWGS72 : tv::kDatumWGS84);
  }
  // Refused with a message: a header with no records (GDAL opens it and
  // then fails to read profile 0) and a truncated cell behind a tape label.
  // (The tape label before the latter is not a cell header of this reader.)
  const std::pair<const char*, const char*> refused[] = {
      {"n43_coord_inverted.dt0", "DTED file refused: file holds 3428 bytes of 34162"},
      {"w118n033_trunc.dt1", "Not acceptable DEM"}};
  for (const auto& [name, message] : refused) {
    script.ExpectInfo(folder + name + "\r" + message);
    EXPECT_EQ(Load(folder + name), nullptr) << name;
    EXPECT_EQ(tv::OpenDEMCount(), 0);
  }
  // The partial and sparse cells hold two of the 121 records the header
  // promises; as GDAL does, each record is placed by its longitude count and
  // the other lines are null: 242 valid cells (all 0 in these samples).
  for (const char* name : {"n43_partial_cols.dt0", "n43_sparse_cols.dt0"}) {
    script.ExpectYesNo(std::string(name) +
                           " ends after 2 of 121 columns; 14399 cells missing. Keep the partial DEM",
                       true);
    tv::tDEMDataSet* dem = Load(folder + name);
    ASSERT_NE(dem, nullptr) << name;
    int valid = 0;
    for (int c = 0; c < 121; ++c)
      for (int r = 0; r < 121; ++r) valid += dem->Z(c, r) != tv::kMissingElev;
    EXPECT_EQ(valid, 242) << name;
    const bool sparse = std::string(name) == "n43_sparse_cols.dt0";
    EXPECT_NE(dem->Z(2, 5), tv::kMissingElev) << name;
    EXPECT_NE(dem->Z(sparse ? 4 : 3, 5), tv::kMissingElev) << name;
    EXPECT_EQ(dem->Z(sparse ? 3 : 4, 5), tv::kMissingElev) << name;
    tv::CloseAllDEMs();
  }
}

// ---- GDAL as the writer --------------------------------------------------------------

class DTEDGdalPeerTest : public DTEDReaderTest {};

TEST_F(DTEDGdalPeerTest, CellsWrittenByGdalReadCellForCell) {
  if (!tvtest::HaveGdal()) TV_ORACLE_MISSING() << "GDAL with python bindings not installed";
  const std::string make = dir.File("make_source.py");
  // The origin is set half a pixel outside the cell so that the pixel centres fall on the whole
  // degrees, where DTED has its posts. The heights run from -400 to 2599, which tests the sign
  // coding, and one pixel is null.
  tvtest::WriteFile(make,
                    "import sys\n"
                    "from osgeo import gdal, osr\n"
                    "import numpy as np\n"
                    "out, n, lat, lon = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])\n"
                    "px = 1.0 / (n - 1)\n"
                    "ds = gdal.GetDriverByName('GTiff').Create(out, n, n, 1, gdal.GDT_Int16)\n"
                    "ds.SetGeoTransform([lon - px / 2, px, 0, lat + 1 + px / 2, 0, -px])\n"
                    "srs = osr.SpatialReference(); srs.ImportFromEPSG(4326)\n"
                    "ds.SetProjection(srs.ExportToWkt())\n"
                    "y, x = np.mgrid[0:n, 0:n]\n"
                    "a = ((x * 37 + y * 11) % 3000 - 400).astype(np.int16)\n"
                    "a[n // 2, n // 3] = -32767\n"
                    "ds.GetRasterBand(1).SetNoDataValue(-32767)\n"
                    "ds.GetRasterBand(1).WriteArray(a)\n"
                    "ds = None\n");
  struct Level {
    int n;
    const char* ext;
    bool large;
  };
  for (const Level& level : {Level{121, "dt0", false}, Level{1201, "dt1", false},
                             Level{3601, "dt2", true}}) {
    const std::string tif = dir.File("source.tif");
    const std::string cell = dir.File(std::string("n36w121.") + level.ext);
    std::string out;
    ASSERT_EQ(tvtest::RunCommand(tvtest::GdalPython() + " " + make + " " + tif + " " +
                                     std::to_string(level.n) + " 36 -121 2>&1",
                                 &out),
              0)
        << out;
    ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -of DTED " + tif + " " + cell + " 2>&1", &out), 0)
        << out;
    tvtest::GdalRaster gdal;
    std::string error;
    ASSERT_TRUE(tvtest::ReadWithGdal(cell, dir, gdal, &error)) << error;

    // Of the three levels only the 3601-point one brings up the large-cell dialog, so only there
    // is an answer queued.
    if (level.large) script.ExpectDialog(tv::kLargeDEMDialog, {{"Open DEM", "Read entire DEM"}});
    tv::tDEMDataSet* dem = Load(cell);
    ASSERT_NE(dem, nullptr) << level.ext;
    ASSERT_EQ(dem->DEMHeader.ColCount, gdal.width);
    ASSERT_EQ(dem->DEMHeader.RowCount, gdal.height);
    // Differences are counted and checked once per cell file, since a misplaced level 2 grid could
    // otherwise print close to 13 million failures.
    int differences = 0;
    for (int col = 0; col < gdal.width; ++col)
      for (int row = 0; row < gdal.height; ++row) {
        // GDAL's row 0 is the northernmost and ours the southernmost, so at 121 rows our row 0 is
        // compared with GDAL's row 120. GDAL's null is translated to ours before the comparison.
        int expected = gdal.At(col, gdal.height - 1 - row);
        if (expected == -32767) expected = tv::kMissingElev;
        if (dem->Z(col, row) != expected) ++differences;
      }
    EXPECT_EQ(differences, 0) << level.ext;
    // GDAL's geotransform is the outer edge of the corner pixels.
    EXPECT_NEAR(dem->SWLong, gdal.gt[0] + gdal.gt[1] / 2, 1e-9) << level.ext;
    EXPECT_NEAR(dem->SWLat, gdal.gt[3] + gdal.gt[5] * (gdal.height - 0.5), 1e-9) << level.ext;
    EXPECT_NEAR(dem->GridStepX / dem->UnitsPerDegree, gdal.gt[1], 1e-12);
    tv::CloseAllDEMs();
  }
}

TEST_F(DTEDGdalPeerTest, CellCutAfterAFewRecordsKeepsThemOrRefusesBeforeMakingTheGrid) {
  if (!tvtest::HaveGdal()) TV_ORACLE_MISSING() << "GDAL with python bindings not installed";
  const std::string make = dir.File("make_cell.py");
  tvtest::WriteFile(make,
                    "import sys\n"
                    "from osgeo import gdal, osr\n"
                    "import numpy as np\n"
                    "n = 121\n"
                    "px = 1.0 / (n - 1)\n"
                    "ds = gdal.GetDriverByName('MEM').Create('', n, n, 1, gdal.GDT_Int16)\n"
                    "ds.SetGeoTransform([6 - px / 2, px, 0, 46 + 1 + px / 2, 0, -px])\n"
                    "srs = osr.SpatialReference(); srs.ImportFromEPSG(4326)\n"
                    "ds.SetProjection(srs.ExportToWkt())\n"
                    "y, x = np.mgrid[0:n, 0:n]\n"
                    "ds.GetRasterBand(1).WriteArray(((x * 13 + y * 7) % 900 + 5).astype(np.int16))\n"
                    "gdal.GetDriverByName('DTED').CreateCopy(sys.argv[1], ds)\n");
  const std::string whole = dir.File("n46e006.dt0");
  std::string out;
  ASSERT_EQ(tvtest::RunCommand(tvtest::GdalPython() + " " + make + " " + whole + " 2>&1", &out), 0)
      << out;
  tvtest::GdalRaster gdal;
  std::string error;
  ASSERT_TRUE(tvtest::ReadWithGdal(whole, dir, gdal, &error)) << error;
  ASSERT_EQ(gdal.width, 121);

  // The first three records and half of the fourth.
  std::ifstream in(whole, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t recordLength = tv::DTEDRecordLength(gdal.height);
  const std::string cut = dir.File("CUT3.DT0");
  // With 121 points a record is 12 + 242 = 254 bytes, so the cut leaves 762 bytes of whole records
  // and 127 of the fourth. The half record counts for nothing: 118 columns, or 118 * 121 = 14278
  // cells, are reported missing.
  tvtest::WriteFile(cut, bytes.substr(0, tv::kDTEDDataOffset + 3 * recordLength + recordLength / 2));
  const std::string shortfall = "CUT3.DT0 ends after 3 of 121 columns; " +
                                std::to_string(118 * gdal.height) + " cells missing";

  struct Case {
    bool keep;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    script.ExpectYesNo(shortfall + ". Keep the partial DEM", c.keep);
    // The reader is called without the loader, so the reason comes back in the result without the
    // path before it and no message is scripted. A refusal must also leave the dataset with no
    // grid and no columns.
    tv::tDEMDataSet dem;
    const tv::tReadResult result = tv::ReadDTED(dem, cut);
    if (!c.keep) {
      EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed);
      EXPECT_EQ(result.reason, shortfall);
      EXPECT_FALSE(dem.HasGrid());
      EXPECT_TRUE(dem.Columns.empty());
      continue;
    }
    ASSERT_EQ(result.outcome, tv::tReadOutcome::Loaded) << result.reason;
    ASSERT_EQ(dem.DEMHeader.ColCount, 121);
    ASSERT_EQ(dem.DEMHeader.RowCount, gdal.height);
    int differences = 0;
    for (int col = 0; col < 121; ++col)
      for (int row = 0; row < gdal.height; ++row) {
        const int expected = col < 3 ? gdal.At(col, gdal.height - 1 - row) : tv::kMissingElev;
        differences += dem.Z(col, row) != expected;
      }
    EXPECT_EQ(differences, 0);
  }

  // The same three records under counts declaring more columns than any
  // grid may hold: a refused partial DEM is refused for its shortfall, the
  // grid never tried; a kept one then meets the grid's own limit.
  std::string wide = bytes.substr(0, tv::kDTEDDataOffset + 3 * recordLength);
  // Only the four digits of the longitude count change. The points per line stay at 121, so the
  // three records keep their length and are still found whole.
  wide.replace(47, 4, "9000");
  const std::string widePath = dir.File("WIDE.DT0");
  tvtest::WriteFile(widePath, wide);
  const std::string wideShortfall = "WIDE.DT0 ends after 3 of 9000 columns; " +
                                    std::to_string(8997LL * gdal.height) + " cells missing";
  script.ExpectYesNo(wideShortfall + ". Keep the partial DEM", false);
  tv::tDEMDataSet refused;
  const tv::tReadResult r = tv::ReadDTED(refused, widePath);
  EXPECT_EQ(r.outcome, tv::tReadOutcome::Failed);
  EXPECT_EQ(r.reason, wideShortfall);
  // Yes gets past the shortfall, and the size limit is met only then. That message is scripted
  // here and not in the refused case, which shows the order of the two checks.
  script.ExpectYesNo(wideShortfall + ". Keep the partial DEM", true).ExpectInfo("DEM too large to load");
  tv::tDEMDataSet kept;
  EXPECT_EQ(tv::ReadDTED(kept, widePath).outcome, tv::tReadOutcome::Failed);
  EXPECT_FALSE(kept.HasGrid());
}

}  // namespace
