/*
 * Checks the native DEM file from writing to reading back: exact bytes, datum relabelling,
 * prompts, first-line rules, and the conversion of old data and header pairs. Most tests build a
 * small grid in memory, write it into the fixture's directory, then compare the raw bytes or read
 * them into a fresh data set. Answers to dialogs are scripted before the call that asks. Settings
 * and flags are shared state that the reader and writer consult, so they must be set before the
 * call they are meant to affect.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "core/grid_ops.h"
#include "core/native_dem_file.h"
#include "core/spacing_units.h"
#include "core_test_support.h"
#include "shell/bytes.h"
#include "shell/paths.h"
#include "shell/prompts.h"

namespace {

using tvtest::CoreTest;
using tvtest::MakeGrid;

class NativeFileTest : public CoreTest {
protected:
  // The 3 x 2 grid of the golden files: value = 100 * col + row.
  std::unique_ptr<tv::tDEMDataSet> Small() {
    return MakeGrid(3, 2, [](int c, int r) { return 100 * c + r; });
  }
  // The path sits in a local because WriteDEMFile takes it by reference and fills it in when it is
  // empty. A failed write is only recorded here, since a function that returns a value can't use
  // ASSERT; the caller then compares whatever bytes were found.
  std::string Write(tv::tDEMDataSet& dem, const std::string& name) {
    std::string path = dir.File(name);
    EXPECT_TRUE(tv::WriteDEMFile(dem, path, true));
    return tvtest::ReadFile(path);
  }
};

TEST_F(NativeFileTest, PlainFileGoldenBytes) {
  auto dem = Small();
  const std::string bytes = Write(*dem, "SMALL.DEM");
  // 60 bytes of text lines, 132 of header and 3 x 2 cells of 2 bytes: 60 + 132 + 12 = 204. The two
  // offsets in the text must agree with these sums.
  ASSERT_EQ(bytes.size(), 204u);
  EXPECT_EQ(bytes.substr(0, 60),
            "*KARTOVEX DEM\r60   Offset to Header\r192  Offset to DEM\r*END\r");
  const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto header = dem->DEMHeader.Encode();
  EXPECT_EQ(bytes.substr(60, 132), std::string(header.begin(), header.end()));
  EXPECT_EQ(tv::bytes::I16LE(b + 192), 0);    // column 0, south
  EXPECT_EQ(tv::bytes::I16LE(b + 194), 1);    // column 0, north
  EXPECT_EQ(tv::bytes::I16LE(b + 196), 100);  // column 1, south
  // Last of the six cells: 192 + 5 x 2 = 202, which is column 2, north, or 100 x 2 + 1 = 201.
  // Cells run south to north within a column, and columns run west to east.
  EXPECT_EQ(tv::bytes::I16LE(b + 202), 201);
  EXPECT_EQ(tv::bytes::I16LE(b + 60 + 7), 201);  // recomputed extremes
  EXPECT_EQ(tv::bytes::I16LE(b + 60 + 9), 0);
}

TEST_F(NativeFileTest, RecordAGoldenBytesAndLevel) {
  auto dem = Small();
  dem->USGSRecordA = std::make_unique<std::array<std::uint8_t, 1024>>();
  dem->USGSRecordA->fill(' ');
  (*dem->USGSRecordA)[149] = '2';
  const std::string bytes = Write(*dem, "WITHA.DEM");
  // The third offset line makes the text 97 bytes, so the header ends at 229 and the grid at 241.
  // The 1024-byte record follows the grid: 241 + 1024 = 1265.
  ASSERT_EQ(bytes.size(), 1265u);
  EXPECT_EQ(bytes.substr(0, 97),
            "*KARTOVEX DEM\r97   Offset to Header\r229  Offset to DEM\r"
            "      241 Offset to Logical Record A\r*END\r");
  EXPECT_EQ(bytes[241 + 149], '2');
  tv::tDEMDataSet back;
  ASSERT_EQ(tv::ReadDEMFile(back, dir.File("WITHA.DEM")), tv::tReadOutcome::Loaded);
  // The level comes from the character at index 149 of the record, the one place the test made
  // non-blank.
  EXPECT_EQ(back.USGSLevel, 2);
  EXPECT_EQ(back.Z(2, 1), 201);
  EXPECT_EQ(back.USGSRecordA, nullptr);  // the record is not kept
}

// The formula gives heights from -50 to 249, so negative numbers make the trip too, and one cell
// is set to the missing value. Comparing the second file with the first as a whole also covers
// header fields such as the comment, which are not checked one by one.
TEST_F(NativeFileTest, WriteReadWriteIsByteIdentical) {
  auto dem = MakeGrid(7, 5, [](int c, int r) { return (c * 37 + r * 11) % 300 - 50; });
  dem->SetZ(3, 3, 32767);
  dem->DEMHeader.Comment = "round trip";
  const std::string first = Write(*dem, "A.DEM");
  tv::tDEMDataSet back;
  ASSERT_EQ(tv::ReadDEMFile(back, dir.File("A.DEM")), tv::tReadOutcome::Loaded);
  EXPECT_EQ(back.DEMName, "A");
  EXPECT_EQ(back.Z(3, 3), 32767);
  EXPECT_EQ(Write(back, "B.DEM"), first);
}

TEST_F(NativeFileTest, DatumRelabelling) {
  // The stored index names the datum of the stored corner: the working one
  // only when the set-up moved the corner there.
  struct Case {
    int index;
    std::string working;
    bool keep, shifted;
    int stored;
  };
  // With a shifted corner, index 2 is stored as 1 under WGS84, and index 1 as 2 under NAS-C. Index
  // 4 stays 4 even then. Either keep or an unshifted corner leaves the index alone, as the two
  // rows with 2 stored as 2 show.
  const Case cases[] = {{2, "WGS84", false, true, 1}, {4, "WGS84", false, true, 4},
                        {1, "NAS-C", false, true, 2}, {0, "EUR-A", false, true, 5},
                        {2, "WGS84", true, true, 2},  {2, "WGS84", false, false, 2},
                        {6, "WGS84", false, false, 6}, {5, "WGS84", false, false, 5}};
  for (const Case& c : cases) {
    tv::Settings().PrimaryDatumCode = c.working;
    auto dem = Small();
    dem->DEMHeader.DatumIndex = std::uint8_t(c.index);
    dem->CornerInWorkingDatum = c.shifted;
    tv::KeepDatumOnWrite() = c.keep;
    const std::string bytes = Write(*dem, "D.DEM");
    // The switch is reached by reference and outlives this call, so it goes back to false before
    // another write can pick it up.
    tv::KeepDatumOnWrite() = false;
    // The header starts at byte 60 in a plain file, and the datum index is byte 53 within it.
    EXPECT_EQ(std::uint8_t(bytes[60 + 53]), c.stored) << c.index << " " << c.working;
    // Only the stored bytes are relabelled. The data set in memory must keep its own index,
    // because its corner was not changed by the write.
    EXPECT_EQ(dem->DEMHeader.DatumIndex, c.index);
    EXPECT_TRUE(Logged("Original digitizing datum: " + tv::DatumName(c.index)));
    EXPECT_TRUE(Logged("Rewritten datum: " +
                       (c.stored == c.index ? tv::DatumName(c.index) : c.working)));
  }
}

// 32767 marks a missing cell, so this grid holds no height at all. Answering no makes the write
// return false, and nothing may be left under the name.
TEST_F(NativeFileTest, AllMissingAsksAndNoLeavesNoFile) {
  auto dem = MakeGrid(2, 2, [](int, int) { return 32767; });
  script.ExpectYesNo(tv::kPromptAllMissingProceed, false);
  std::string path = dir.File("EMPTY.DEM");
  EXPECT_FALSE(tv::WriteDEMFile(*dem, path, true));
  EXPECT_FALSE(tv::FileExists(path));
}

// An empty path makes the writer ask for a name and hand the choice back through the argument. The
// HDR file of the same base name must go, since a DEM beside an HDR is how an old pair looks on
// disk.
TEST_F(NativeFileTest, EmptyNameAsksAndCompanionHDRGoes) {
  auto dem = Small();
  tvtest::WriteFile(dir.File("NEW.HDR"), "old header");
  script.ExpectSaveFile("new DEM", dir.File("NEW.DEM"));
  std::string path;
  ASSERT_TRUE(tv::WriteDEMFile(*dem, path, true));
  EXPECT_EQ(path, dir.File("NEW.DEM"));
  EXPECT_FALSE(tv::FileExists(dir.File("NEW.HDR")));
  EXPECT_TRUE(Logged("Starting DEM write " + path));
  EXPECT_TRUE(Logged("Ending DEM write"));
}

TEST_F(NativeFileTest, FirstLineRules) {
  auto dem = Small();
  const std::string good = Write(*dem, "G.DEM");
  struct Case {
    std::string firstLine;
    bool native;
  };
  const Case cases[] = {{"*KARTOVEX DEM ", true}, {"*KARTOVEX DEMX", false},
                        {"KARTOVEX DEM", false}, {"*KARTOVEX DEM", true}};
  for (const Case& c : cases) {
    // Cutting 13 characters drops the original first line but keeps its carriage return. Both
    // 14-character lines get corrected offsets below, so the one ending in X is refused for its
    // text and not for a header read from the wrong place. A trailing blank is accepted.
    std::string content = c.firstLine + good.substr(13);
    // Keep the offsets right: a longer first line moves everything by one.
    if (c.firstLine.size() == 14) {
      content = c.firstLine + "\r61   Offset to Header\r193  Offset to DEM\r*END\r" + good.substr(60);
    }
    tvtest::WriteFile(dir.File("F.DEM"), content);
    tv::tDEMDataSet back;
    const auto outcome = tv::ReadDEMFile(back, dir.File("F.DEM"));
    EXPECT_EQ(outcome == tv::tReadOutcome::Loaded, c.native) << c.firstLine;
    if (c.native) {
      EXPECT_EQ(back.Z(1, 1), 101);
    }
  }
  tv::tDEMDataSet none;
  // A file that does not exist gives the same outcome as a foreign one, not Failed.
  EXPECT_EQ(tv::ReadDEMFile(none, dir.File("MISSING.DEM")), tv::tReadOutcome::NotThisFormat);
}

TEST_F(NativeFileTest, WrapETOPO5OnlyForExactly4320Columns) {
  struct Case {
    std::string name;
    int cols;
    int loadedCols;
  };
  // The wrap repeats the first 1100 columns at the east end: 4320 + 1100 = 5420. The name matches
  // in either case, but XETOPO5 with the right width does not grow, and neither does ETOPO5W with
  // 4400 columns.
  const Case cases[] = {{"ETOPO5.DEM", 4320, 5420}, {"XETOPO5.DEM", 4320, 4320},
                        {"ETOPO5W.DEM", 4400, 4400}, {"etopo5.dem", 4320, 5420}};
  tv::Settings().WrapETOPO5 = true;
  for (const Case& c : cases) {
    auto dem = MakeGrid(c.cols, 2, [](int col, int r) { return col % 1000 + r; });
    Write(*dem, c.name);
    tv::tDEMDataSet back;
    script.progressCaptions.clear();
    ASSERT_EQ(tv::ReadDEMFile(back, dir.File(c.name)), tv::tReadOutcome::Loaded) << c.name;
    EXPECT_EQ(back.DEMHeader.ColCount, c.loadedCols) << c.name;
    ASSERT_EQ(int(back.Columns.size()), c.loadedCols);
    if (c.loadedCols == 5420) {
      // Column 4320 is the first repeated one and 5419 the last: 5419 - 4320 = 1099.
      EXPECT_EQ(back.Columns[4320], back.Columns[0]);
      EXPECT_EQ(back.Columns[5419], back.Columns[1099]);
    }
  }
}

TEST_F(NativeFileTest, CoarseGridRuleAppliesOnReading) {
  auto dem = Small();
  dem->DEMHeader.GridKind = tv::kLatLongBasedGrid;
  dem->DEMHeader.XYUnits = 2;
  // The corner is held in sixtieths of a degree, so -118 becomes -7080 and 33 becomes 1980.
  dem->DEMHeader.SWCornerX = -118 * 60;
  dem->DEMHeader.SWCornerY = 33 * 60;
  dem->DEMHeader.DatumIndex = tv::kDatumSphere;  // stored as is (sphere is never relabelled)
  Write(*dem, "ARCMIN.DEM");
  // The index is patched in the finished bytes, so the writer has no say in it. Coming back as the
  // sphere can then only be the reader's doing.
  tvtest::WriteFile(dir.File("ARCMIN2.DEM"), [&] {
    std::string s = tvtest::ReadFile(dir.File("ARCMIN.DEM"));
    s[60 + 53] = 1;  // a stored WGS84 index
    return s;
  }());
  tv::tDEMDataSet back;
  ASSERT_EQ(tv::ReadDEMFile(back, dir.File("ARCMIN2.DEM")), tv::tReadOutcome::Loaded);
  EXPECT_EQ(back.DEMHeader.DatumIndex, tv::kDatumSphere);
}

// Loaded does not promise a grid. With readGrid off the header is still decoded, so code that goes
// on to use cells has to ask HasGrid first.
TEST_F(NativeFileTest, HeaderOnlyReadLeavesNoGrid) {
  auto dem = Small();
  Write(*dem, "H.DEM");
  tv::FlagGuard guard(tv::Flags().readGrid, false);
  tv::tDEMDataSet back;
  ASSERT_EQ(tv::ReadDEMFile(back, dir.File("H.DEM")), tv::tReadOutcome::Loaded);
  EXPECT_EQ(back.DEMHeader.ColCount, 3);
  EXPECT_FALSE(back.HasGrid());
}

TEST_F(NativeFileTest, OldPairIsConvertedInPlace) {
  struct Case {
    std::string data, header;
  };
  // The header name follows from the data name by extension, DSW to HSW, DAT to HDR and dne to
  // hne. The last row needs a search that ignores case, because the two base names differ in it.
  const Case cases[] = {{"TILE.DSW", "TILE.HSW"}, {"TILE.DAT", "TILE.HDR"},
                        {"tile.dne", "tile.hne"}, {"Mixed.dat", "MIXED.HDR"}};
  for (const Case& c : cases) {
    auto dem = MakeGrid(3, 2, [](int col, int r) { return col * 10 + r; });
    const auto header = dem->DEMHeader.Encode();
    std::string grid;
    for (int col = 0; col < 3; ++col)
      for (int r = 0; r < 2; ++r) {
        // Each cell is two bytes, low byte first. The largest value is 21, so the high byte is
        // always zero.
        grid += char(col * 10 + r);
        grid += '\0';
      }
    tvtest::WriteFile(dir.File(c.data), grid);
    tvtest::WriteFile(dir.File(c.header), std::string(header.begin(), header.end()));
    EXPECT_EQ(tv::OldKXHeaderName(dir.File(c.data)), dir.File(c.header));
    tv::tDEMDataSet loaded;
    // The native reader must turn the raw grid away first, since it has no text lines. After
    // ReadOldKXDEM the same name holds a native file and the header file is gone, so the second
    // native read succeeds.
    EXPECT_EQ(tv::ReadDEMFile(loaded, dir.File(c.data)), tv::tReadOutcome::NotThisFormat);
    ASSERT_EQ(tv::ReadOldKXDEM(loaded, dir.File(c.data)), tv::tReadOutcome::Loaded) << c.data;
    EXPECT_EQ(loaded.Z(2, 1), 21);
    EXPECT_FALSE(tv::FileExists(dir.File(c.header))) << c.header;
    tv::tDEMDataSet native;
    ASSERT_EQ(tv::ReadDEMFile(native, dir.File(c.data)), tv::tReadOutcome::Loaded) << c.data;
    EXPECT_EQ(native.Z(2, 1), 21);
    EXPECT_TRUE(Logged("Reading old KX DEM " + dir.File(c.data)));
  }
}

TEST_F(NativeFileTest, OldPairWithBadHeaderOrShortGridChangesNothing) {
  auto dem = Small();
  const auto header = dem->DEMHeader.Encode();
  // A header of 131 bytes is no header.
  tvtest::WriteFile(dir.File("A.DAT"), std::string(12, '\1'));
  // One byte short of the 132 a header takes. The result is NotThisFormat, which leaves the file
  // open to other readers, whereas a good header with a short grid is Failed.
  tvtest::WriteFile(dir.File("A.HDR"), std::string(header.begin(), header.end() - 1));
  tv::tDEMDataSet a;
  EXPECT_EQ(tv::ReadOldKXDEM(a, dir.File("A.DAT")), tv::tReadOutcome::NotThisFormat);
  // A grid shorter than the header claims.
  tvtest::WriteFile(dir.File("B.DAT"), std::string(11, '\1'));
  tvtest::WriteFile(dir.File("B.HDR"), std::string(header.begin(), header.end()));
  tv::tDEMDataSet b;
  // The header claims 3 x 2 cells, or 12 bytes, and only 11 are there. Both files must survive,
  // because the header is removed only once a conversion has worked.
  EXPECT_EQ(tv::ReadOldKXDEM(b, dir.File("B.DAT")), tv::tReadOutcome::Failed);
  EXPECT_EQ(tvtest::ReadFile(dir.File("B.DAT")), std::string(11, '\1'));
  EXPECT_TRUE(tv::FileExists(dir.File("B.HDR")));
}

TEST_F(NativeFileTest, OldPairStaysWhenTheRewriteFails) {
  auto dem = Small();
  const auto header = dem->DEMHeader.Encode();
  const std::string base = "R";
  const std::string data = dir.File(base + ".DAT");
  tvtest::WriteFile(data, std::string(12, '\2'));
  tvtest::WriteFile(dir.File(base + ".HDR"), std::string(header.begin(), header.end()));
  // No file may grow while the pair is rewritten: the atomic rewrite fails
  // even for a user who may write anywhere.
  struct FileSizeLimit {
    // With a file size limit of zero, a write that would extend a file raises SIGXFSZ, which by
    // default ends the process. Ignoring the signal turns that into an ordinary "File too large"
    // error the writer can report.
    rlimit old{};
    FileSizeLimit() {
      std::signal(SIGXFSZ, SIG_IGN);
      getrlimit(RLIMIT_FSIZE, &old);
      rlimit none = old;
      // Only the soft limit drops. The hard limit stays as it was, so the destructor may raise the
      // soft one again without special rights.
      none.rlim_cur = 0;
      setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FileSizeLimit() {
      // The limit is lifted before the signal gets its default action back; the other way round, a
      // write in between could end the process.
      setrlimit(RLIMIT_FSIZE, &old);
      std::signal(SIGXFSZ, SIG_DFL);
    }
  };
  script.ExpectInfo("Could not write " + data + "\rFile too large");
  tv::tDEMDataSet r;
  {
    // The limit holds for the whole process, so its scope covers this one call and ends before the
    // checks. The grid was read in full, so the outcome is still Loaded even though the pair could
    // not be replaced.
    const FileSizeLimit limit;
    EXPECT_EQ(tv::ReadOldKXDEM(r, data), tv::tReadOutcome::Loaded);
  }
  EXPECT_TRUE(r.HasGrid());
  EXPECT_TRUE(tv::FileExists(dir.File(base + ".HDR")));
  EXPECT_EQ(tvtest::ReadFile(data), std::string(12, '\2'));
}

}  // namespace

// Large grids are filled and read in two halves at once; every cell must
// still land in its own column and row, and the sea-level fill must reach
// both halves.
TEST_F(NativeFileTest, LargeGridRoundTripsCellForCell) {
  const int cols = 2101, rows = 2003;  // over 4M cells, odd counts on both axes
  // Heights run from -500 to 19499 and so never equal the missing value. The one hole, in the last
  // column and row, can't be mistaken for a computed height.
  auto value = [](int c, int r) { return (c * 7 + r * 13) % 20000 - 500; };
  auto dem = MakeGrid(cols, rows, value);
  ASSERT_TRUE(dem);
  dem->SetZ(cols - 1, rows - 1, tv::kMissingElev);
  std::string path = dir.File("LARGE.DEM");
  ASSERT_TRUE(tv::WriteDEMFile(*dem, path, true));
  tv::tDEMDataSet back;
  ASSERT_EQ(tv::ReadDEMFile(back, path), tv::tReadOutcome::Loaded);
  ASSERT_EQ(back.DEMHeader.ColCount, cols);
  ASSERT_EQ(back.DEMHeader.RowCount, rows);
  int wrong = 0;
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) {
      int expected = c == cols - 1 && r == rows - 1 ? tv::kMissingElev : value(c, r);
      // Every mismatch is counted, but only the first four are printed, so a badly broken grid
      // doesn't flood the output.
      if (back.Z(c, r) != expected && ++wrong < 5)
        ADD_FAILURE() << "cell " << c << "," << r << " is " << back.Z(c, r);
    }
  EXPECT_EQ(wrong, 0);

  tv::Settings().MissingToSeaLevel = true;
  tv::tDEMDataSet filled;
  filled.DEMHeader = dem->DEMHeader;
  ASSERT_TRUE(filled.AllocateGrid(true));
  EXPECT_EQ(filled.Z(0, 0), 0);
  EXPECT_EQ(filled.Z(cols - 1, rows - 1), 0);
  tv::tDEMDataSet missing;
  missing.DEMHeader = dem->DEMHeader;
  // The setting is still on here. Passing false must win over it and leave the cells missing.
  ASSERT_TRUE(missing.AllocateGrid(false));
  EXPECT_EQ(missing.Z(cols / 2, rows / 2), tv::kMissingElev);
  EXPECT_EQ(missing.Z(cols - 1, 0), tv::kMissingElev);
}

namespace {

using tvtest::CoreTest;
using tvtest::MakeGrid;

class SubMetreNativeTest : public CoreTest {};

// A centimetre corner and spacing survive the native file, and a subset of
// a decimetre grid lands a whole number of 1.4 m steps from its source.
TEST_F(SubMetreNativeTest, CornerUnitsTravelAndSubsetsStayOnTheLattice) {
  auto dem = MakeGrid(9, 6, [](int c, int r) { return c * 10 + r; });
  tv::tDEMHeader& h = dem->DEMHeader;
  h.XYUnits = tv::kXYDecimetres;
  // 14 decimetres is 1.4 m, while the corner needs centimetres to hold .37 and .91. Spacing and
  // corner therefore carry separate units.
  h.SpacingX = h.SpacingY = 14;
  h.CornerUnits = tv::kCornerCentimetres;
  ASSERT_TRUE(tv::SetProjectedCornerM(h, 500000.37, 4000000.91));
  std::string path = dir.File("CM.DEM");
  ASSERT_TRUE(tv::WriteDEMFile(*dem, path, true));
  tv::tDEMDataSet back;
  ASSERT_EQ(tv::ReadDEMFile(back, path), tv::tReadOutcome::Loaded);
  back.SetUpGeometry();
  EXPECT_EQ(back.DEMHeader.CornerUnits, tv::kCornerCentimetres);
  EXPECT_NEAR(tv::CornerEastingM(back.DEMHeader), 500000.37, 1e-9);
  EXPECT_NEAR(tv::CornerNorthingM(back.DEMHeader), 4000000.91, 1e-9);

  tv::tDEMDataSet part;
  tv::tGridBox box;
  box.firstCol = 3, box.lastCol = 7, box.firstRow = 1, box.lastRow = 4;
  ASSERT_TRUE(tv::CutSubset(back, box, part));
  // Cell (3, 1) lies 3 x 1.4 = 4.2 m east and 1.4 m north of the corner, at 500004.57, 4000002.31.
  // The subset's own corner must be that point to within half a centimetre.
  const auto [e, n] = back.GridToProjected({3, 1});
  const auto [pe, pn] = part.GridToProjected({0, 0});
  EXPECT_NEAR(pe, e, 0.005);
  EXPECT_NEAR(pn, n, 0.005);
  EXPECT_EQ(part.Z(0, 0), back.Z(3, 1));
}

}  // namespace
