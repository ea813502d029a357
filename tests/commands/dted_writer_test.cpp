// The DTED writer: field layout, angle splitting, elevation words, the
// lattice and its limits, and GDAL as the reader of what it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "core/core_test_support.h"
#include "commands/dted_export_flow.h"
#include "export/dted_writer.h"
#include "geodesy/coord_text.h"
#include "import/dted_test_cell.h"
#include "shell/bytes.h"
#include "support/oracle.h"

namespace {

// A lat/long-based WGS84 DEM in arc-seconds, values from f(col, row).
template <class F>
tv::tDEMDataSet& GeographicDEM(int cols, int rows, int spacing, double swLat, double swLong, F f) {
  // The DEM belongs to the program's table of open DEMs, not to this function, so the reference
  // outlives the call. Tests that build several call CloseAllDEMs first and must not use the old
  // reference after that.
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  tv::tDEMHeader& h = dem.DEMHeader;
  h.ColCount = std::int16_t(cols);
  h.RowCount = std::int16_t(rows);
  h.SpacingX = h.SpacingY = std::uint8_t(spacing);
  h.XYUnits = tv::kXYArcSeconds;
  h.GridKind = tv::kLatLongBasedGrid;
  h.DatumIndex = tv::kDatumWGS84;
  // Rounded rather than cut off, so that a product just under a whole second does not lose one:
  // -77.5 degrees gives -279000.
  h.SWCornerX = std::int32_t(std::lround(swLong * 3600));
  h.SWCornerY = std::int32_t(std::lround(swLat * 3600));
  dem.DEMName = "GEO";
  EXPECT_TRUE(dem.AllocateGrid());
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) dem.SetZ(c, r, std::int16_t(f(c, r)));
  // Both calls come after the heights and header are filled in, as the extremes are taken from the
  // stored values.
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  return dem;
}

// An offset past the end of the file makes substr throw, so the caller asserts the file size
// first.
std::string Text(const std::string& file, std::size_t offset, std::size_t n) {
  return file.substr(offset, n);
}

// Every degrees-minutes-seconds field of the UHL and DSI, with its degree
// digits: none may hold 60 minutes or seconds.
void ExpectNoSixty(const std::string& file) {
  struct F {
    std::size_t offset;
    int degDigits;
    bool tenths;
  };
  // The first two fields lie in the 80-byte UHL; the rest are written as 80 plus their offset in
  // the DSI.
  const F fields[] = {{4, 3, false},   {12, 3, false},  {80 + 185, 2, true}, {80 + 194, 3, true},
                      {80 + 204, 2, false}, {80 + 211, 3, false}, {80 + 219, 2, false},
                      {80 + 226, 3, false}, {80 + 234, 2, false}, {80 + 241, 3, false},
                      {80 + 249, 2, false}, {80 + 256, 3, false}};
  for (const F& f : fields) {
    // Minutes follow the degree digits and seconds follow the minutes. For "0773000W" at offset 4
    // with 3 degree digits, they are read at 7 and 9.
    const int minutes = std::stoi(file.substr(f.offset + std::size_t(f.degDigits), 2));
    const int seconds = std::stoi(file.substr(f.offset + std::size_t(f.degDigits) + 2, 2));
    EXPECT_LT(minutes, 60) << "field at " << f.offset;
    EXPECT_LT(seconds, 60) << "field at " << f.offset;
  }
}

class DTEDWriterTest : public tvtest::CoreTest {};

// ---- fields ----------------------------------------------------------------------

TEST(DTEDFields, AnglesSplitFromTheRoundedTotal) {
  struct Case {
    double degrees;
    int digits;
    bool latitude;
    std::string field, tenths;
  };
  // The angle is rounded to the field's unit first and split afterwards. -80.99999 is 0.036
  // seconds short of 81 degrees, so it carries all the way to 0810000W. The two forms round
  // separately: 1.26 seconds becomes 01 in one and 01.3 in the other.
  const Case cases[] = {
      {-77.5, 3, false, "0773000W", "0773000.0W"},
      {38.0, 3, true, "0380000N", "0380000.0N"},
      {43.9999999, 2, true, "440000N", "440000.0N"},  // never 59'60"
      {-80.99999, 3, false, "0810000W", "0810000.0W"},
      {10.999995, 2, true, "110000N", "110000.0N"},
      {-0.0000001, 2, true, "000000N", "000000.0N"},  // rounds to zero: no "S"
      {-33.25, 2, true, "331500S", "331500.0S"},
      {38.5 + 1.26 / 3600, 2, true, "383001N", "383001.3N"},
      {179.9999999, 3, false, "1800000E", "1800000.0E"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tv::DTEDAngleField(c.degrees, c.digits, c.latitude), c.field) << c.degrees;
    EXPECT_EQ(tv::DTEDAngleFieldTenths(c.degrees, c.digits, c.latitude), c.tenths) << c.degrees;
  }
  // 59.9999999 minutes must carry into the degrees and leave no minutes behind.
  const tv::tDMS a = tv::SplitDMS(59.9999999 / 60.0);
  EXPECT_EQ(a.degrees, 1);
  EXPECT_EQ(a.minutes, 0);
  EXPECT_EQ(a.seconds, 0);
}

TEST(DTEDFields, ElevationWords) {
  struct Case {
    double metres;
    bool missing;
    std::uint16_t word;
  };
  // Negative heights are a sign bit plus the magnitude, not two's complement: -4.6 rounds to -5
  // and becomes 0x8000 + 5. Heights out of range are held at 32766 either way, which keeps 0xFFFF
  // free for missing posts. The missing flag wins over the height given with it.
  const Case cases[] = {{0, false, 0x0000},      {-5, false, 0x8005},  {-4.6, false, 0x8005},
                        {1234.4, false, 0x04D2}, {40000, false, 0x7FFE}, {-40000, false, 0xFFFE},
                        {12, true, 0xFFFF}};
  for (const Case& c : cases)
    EXPECT_EQ(tv::EncodeDTEDElevation(c.metres, c.missing), c.word) << c.metres;
}

TEST(DTEDFields, RecordLayoutAndChecksum) {
  std::vector<std::uint8_t> record;
  tv::FillDTEDRecord(0, std::vector<std::uint16_t>(5, 0), record);
  // Five zero posts make 8 + 10 + 4 = 22 bytes with the checksum at 18. The leading 0xAA is the
  // one byte that is not zero, so it is the whole sum.
  ASSERT_EQ(record.size(), 2u * 5 + 12);
  EXPECT_EQ(record[0], 0xAA);
  EXPECT_EQ(tv::bytes::U32BE(record.data() + 18), 0xAAu);

  // The line number fills three bytes and its low 16 bits are repeated in the next two, followed
  // by two zero bytes. The vector still holds the longer record from above, so the call has to
  // replace its contents.
  tv::FillDTEDRecord(0x012345, {0x8005, 0xFFFF}, record);
  const std::uint8_t expected[] = {0xAA, 0x01, 0x23, 0x45, 0x23, 0x45, 0, 0, 0x80, 0x05, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(record.data(), expected, sizeof expected), 0);
  // The checksum adds up single bytes, the 0xAA included, not 16-bit words. Here it comes to 1022.
  std::uint32_t sum = 0;
  for (std::uint8_t b : expected) sum += b;
  EXPECT_EQ(tv::bytes::U32BE(record.data() + 12), sum);
}

// ---- whole files --------------------------------------------------------------------

TEST_F(DTEDWriterTest, OneDegreeThreeSecondDEMWithProposedIntervals) {
  // The one negative cell, at column 10 and row 20, is looked up by its byte position further
  // down.
  tv::tDEMDataSet& dem = GeographicDEM(1201, 1201, 3, 38.0, -77.5, [](int c, int r) {
    return c == 10 && r == 20 ? -5 : (c + r) % 900;
  });
  const std::string path = dir.File("OUT.DT1");
  // 30 tenths are the DEM's own 3 seconds, so lattice post (k, i) falls on grid cell (k, i) and
  // heights pass through without interpolation.
  script.ExpectInput(tv::kDTEDLatIntervalPrompt, "30")
      .ExpectInput(tv::kDTEDLongIntervalPrompt, "30")
      .ExpectSaveFile(tv::kDTEDSaveCaption, path);
  std::string name;
  ASSERT_EQ(tv::ExportDEMAsDTED(dem, name), tv::tWriteOutcome::Written);
  EXPECT_EQ(name, path);
  EXPECT_EQ(script.filtersSeen.back(), "*.DT1");
  const std::string file = tvtest::ReadFile(path);
  // 1201 records of 2 * 1201 + 12 = 2414 bytes follow the UHL, DSI and ACC headers. The fixed
  // offsets below rely on this size.
  ASSERT_EQ(file.size(), 80u + 648 + 2700 + 1201u * 2414);
  // Longitude comes before latitude here. The intervals are in tenths of a second, 0030 each, and
  // the two 1201 counts are lines and posts per line.
  EXPECT_EQ(Text(file, 0, 56), "UHL10773000W0380000N003000300024U              120112010");
  EXPECT_EQ(Text(file, 80, 4), "DSIU");
  EXPECT_EQ(Text(file, 80 + 59, 12), "DTED1XXX XXX");
  EXPECT_EQ(Text(file, 80 + 87, 21), "01A010100000000ZORVAN");
  EXPECT_EQ(Text(file, 80 + 126, 37), "SPEXDLMS2008304MSLWGS84AS11      8701");
  // The DSI gives latitude first, the reverse of the UHL.
  EXPECT_EQ(Text(file, 80 + 185, 19), "380000.0N0773000.0W");
  // The corners run clockwise from the south-west: SW, NW, NE, SE. Each takes 15 characters, 7 for
  // latitude and 8 for longitude.
  EXPECT_EQ(Text(file, 80 + 204, 60),
            "380000N0773000W390000N0773000W390000N0763000W380000N0763000W");
  EXPECT_EQ(Text(file, 80 + 264, 27), "0000000.0003000301201120100");
  EXPECT_EQ(Text(file, 80 + 291, 50), " SOFTWARE INTERPLOATED BY KARTOVEX/PENDRAXIS II   ");
  // The ACC starts at 80 + 648 = 728.
  EXPECT_EQ(Text(file, 728, 19), "ACC0027002400150015");
  EXPECT_EQ(Text(file, 728 + 55, 2), "00");
  // Record 10, point 20 holds -5.
  const std::size_t rec10 = 3428 + 10 * 2414;
  EXPECT_EQ(std::uint8_t(file[rec10 + 8 + 40]), 0x80);
  EXPECT_EQ(std::uint8_t(file[rec10 + 8 + 41]), 0x05);
  EXPECT_EQ(std::uint8_t(file[rec10 + 3]), 10);
  ExpectNoSixty(file);
  EXPECT_EQ(CountLogged("Saving DTED format (" + path + "), SW corner (WGS84): " +
                        tv::LatLongText(1, 38.0, -77.5)),
            1);
}

TEST_F(DTEDWriterTest, LatticePointsOutsideTheDEMAndMissingCellsAreNull) {
  // 13-second columns over a 1-degree DEM: 277 steps reach 3601", one
  // second past the east edge.
  tv::tDEMDataSet& dem = GeographicDEM(1201, 1201, 3, 10.0, 20.0, [](int c, int /*r*/) {
    return c < 3 ? tv::kMissingElev : 100;
  });
  tv::tDTEDLattice lattice;
  // The intervals are passed latitude first: 3 seconds up a line, 13 seconds between lines.
  ASSERT_EQ(tv::PlanDTEDLattice(dem, 30, 130, lattice), tv::tLatticeProblem::None);
  EXPECT_EQ(lattice.lonLines, 278);
  EXPECT_EQ(lattice.latPoints, 1201);
  const std::string path = dir.File("EDGE.DT1");
  ASSERT_TRUE(tv::WriteDTEDFile(dem, lattice, path));
  const std::string file = tvtest::ReadFile(path);
  const std::size_t recordLength = 2 * 1201 + 12;
  auto word = [&](int k, int i) {
    return tv::bytes::U16BE(reinterpret_cast<const std::uint8_t*>(file.data()) + 3428 +
                            std::size_t(k) * recordLength + 8 + 2 * std::size_t(i));
  };
  EXPECT_EQ(word(0, 0), 0xFFFF);    // a missing cell
  // The post sits at column 13 / 3 = 4.33. Columns 0 to 2 are the missing ones, so both neighbours
  // hold 100 and so does the result.
  EXPECT_EQ(word(1, 5), 100);       // 13" lies between columns 4 and 5
  EXPECT_EQ(word(277, 0), 0xFFFF);  // outside the DEM
  EXPECT_EQ(word(277, 1200), 0xFFFF);
}

TEST_F(DTEDWriterTest, FinerLatticeKeepsTheLastRowAndColumn) {
  // 4.5" over a 3" cell: every lattice point lies inside the data, the
  // ones on the east and north edges too, so none may be null.
  tv::tDEMDataSet& dem = GeographicDEM(1201, 1201, 3, 10.0, 20.0, [](int c, int r) {
    return (c + 2 * r) % 500;
  });
  tv::tDTEDLattice lattice;
  ASSERT_EQ(tv::PlanDTEDLattice(dem, 45, 45, lattice), tv::tLatticeProblem::None);
  // 3600 / 4.5 = 800 steps, so 801 posts with the last exactly on the edge. Odd posts fall halfway
  // between grid points and have to be interpolated.
  ASSERT_EQ(lattice.lonLines, 801);
  ASSERT_EQ(lattice.latPoints, 801);
  const std::string path = dir.File("FINE.DT1");
  ASSERT_TRUE(tv::WriteDTEDFile(dem, lattice, path));
  const std::string file = tvtest::ReadFile(path);
  const std::size_t recordLength = 2 * 801 + 12;
  int nulls = 0;
  for (int k = 0; k < 801; ++k)
    for (int i = 0; i < 801; ++i)
      nulls += tv::bytes::U16BE(reinterpret_cast<const std::uint8_t*>(file.data()) + 3428 +
                                std::size_t(k) * recordLength + 8 + 2 * std::size_t(i)) == 0xFFFF;
  EXPECT_EQ(nulls, 0);
  // The north-east corner point is the cell's own corner value.
  const std::size_t last = 3428 + 800 * recordLength + 8 + 2 * 800;
  EXPECT_EQ(tv::bytes::U16BE(reinterpret_cast<const std::uint8_t*>(file.data()) + last),
            (1200 + 2 * 1200) % 500);
}

TEST_F(DTEDWriterTest, IntervalsAndCountsAreRangeChecked) {
  tv::tDEMDataSet& narrow = GeographicDEM(2, 2, 3, 0, 0, [](int, int) { return 0; });
  tv::tDTEDLattice l;
  // Intervals are limited to 1 to 9999 tenths, which fits the four-digit header fields; 10000 is
  // the first value too large. A bad value in either direction is refused.
  EXPECT_EQ(tv::PlanDTEDLattice(narrow, 0, 30, l), tv::tLatticeProblem::BadInterval);
  EXPECT_EQ(tv::PlanDTEDLattice(narrow, 30, -3, l), tv::tLatticeProblem::BadInterval);
  EXPECT_EQ(tv::PlanDTEDLattice(narrow, 10000, 30, l), tv::tLatticeProblem::BadInterval);

  struct Case {
    int cols, rows, spacing, latInterval, lonInterval;
    tv::tLatticeProblem problem;
  };
  // The third case spans 7200 seconds at half-second steps, 14401 lines. The last spans 3600
  // seconds at 1-second steps and is accepted with 3601 each way.
  const Case cases[] = {
      {41, 4033, 1, 4, 10, tv::tLatticeProblem::TooManyRows},   // 10081 points: above 9999
      {41, 4001, 3, 10, 10, tv::tLatticeProblem::TooManyRows},  // 12001: above 10815
      {7201, 41, 1, 10, 5, tv::tLatticeProblem::TooManyColumns},
      {3601, 3601, 1, 10, 10, tv::tLatticeProblem::None},
  };
  for (const Case& c : cases) {
    tv::CloseAllDEMs();
    tv::tDEMDataSet& dem = GeographicDEM(c.cols, c.rows, c.spacing, 5, 5, [](int, int) { return 1; });
    EXPECT_EQ(tv::PlanDTEDLattice(dem, c.latInterval, c.lonInterval, l), c.problem)
        << c.cols << "x" << c.rows;
  }

  // The dialogs: an interval of 0 is refused and asked again; too many rows
  // ends the export with nothing written.
  tv::CloseAllDEMs();
  tv::tDEMDataSet& tall = GeographicDEM(41, 4001, 3, 5, 5, [](int, int) { return 1; });
  // The refused 0 repeats the latitude question alone; longitude is asked once a valid latitude
  // interval is in. No save question is queued, as the size check comes before the file name.
  script.ExpectInput(tv::kDTEDLatIntervalPrompt, "0")
      .ExpectInfo("Interval must be 1 to 9999 tenths of a second")
      .ExpectInput(tv::kDTEDLatIntervalPrompt, "10")
      .ExpectInput(tv::kDTEDLongIntervalPrompt, "10")
      .ExpectInfo("Too many rows requested");
  std::string name;
  // Too many rows counts as Failed, whereas giving up at the file name is Cancelled. The name
  // stays empty because no file was chosen.
  EXPECT_EQ(tv::ExportDEMAsDTED(tall, name), tv::tWriteOutcome::Failed);
  EXPECT_TRUE(name.empty());
}

TEST_F(DTEDWriterTest, CancelledFileNameWritesNothing) {
  tv::tDEMDataSet& dem = GeographicDEM(11, 11, 3, 5, 5, [](int, int) { return 1; });
  script.ExpectInput(tv::kDTEDLatIntervalPrompt, "30")
      .ExpectInput(tv::kDTEDLongIntervalPrompt, "30")
      .ExpectSaveFile(tv::kDTEDSaveCaption, "");
  std::string name;
  EXPECT_EQ(tv::ExportDEMAsDTED(dem, name), tv::tWriteOutcome::Cancelled);
  // The saving message belongs to a write that goes ahead, so its absence shows the export stopped
  // at the file name.
  EXPECT_EQ(CountLogged("Saving DTED format"), 0);
}

// ---- GDAL as the reader ---------------------------------------------------------------

TEST_F(DTEDWriterTest, GdalReadsOurCellsWithVerifiedChecksums) {
  if (!tvtest::HaveGdal()) TV_ORACLE_MISSING() << "GDAL with python bindings not installed";
  struct Level {
    int n, spacing, interval;
    double lat, lon;
  };
  // Both cells span one degree and their interval equals the grid spacing (300 tenths for 30
  // seconds, 30 for 3), so posts and cells match one to one. North, west, south and east all occur
  // between them.
  for (const Level& level : {Level{121, 30, 300, 43, -80}, Level{1201, 3, 30, -34, 151}}) {
    tv::CloseAllDEMs();
    // Heights run from -400 to 2599, with a single hole at column 7, row 9.
    auto value = [](int c, int r) {
      if (c == 7 && r == 9) return int(tv::kMissingElev);
      return (c * 37 + r * 11) % 3000 - 400;
    };
    tv::tDEMDataSet& dem = GeographicDEM(level.n, level.n, level.spacing, level.lat, level.lon, value);
    tv::tDTEDLattice lattice;
    ASSERT_EQ(tv::PlanDTEDLattice(dem, level.interval, level.interval, lattice),
              tv::tLatticeProblem::None);
    const std::string path = dir.File("peer.dt1");
    ASSERT_TRUE(tv::WriteDTEDFile(dem, lattice, path));
    ExpectNoSixty(tvtest::ReadFile(path));

    tvtest::GdalRaster gdal;
    std::string error;
    ASSERT_TRUE(tvtest::ReadWithGdal(path, dir, gdal, &error)) << error;
    ASSERT_EQ(gdal.width, level.n);
    ASSERT_EQ(gdal.height, level.n);
    int differences = 0;
    for (int c = 0; c < level.n; ++c)
      for (int r = 0; r < level.n; ++r) {
        // GDAL gives null posts as -32767, so the hole's own marker is swapped for that before
        // comparing. GDAL also counts rows from the north and the DEM from the south, which is why
        // the row is turned round below.
        const int ours = value(c, r) == tv::kMissingElev ? -32767 : value(c, r);
        if (gdal.At(c, level.n - 1 - r) != ours) ++differences;
      }
    EXPECT_EQ(differences, 0);
    const double step = level.spacing / 3600.0;
    // GDAL places the raster's corner at the outer edge of the corner pixel, half a step beyond
    // the post. For the 30-second cell that is -80 - 1/240 and 44 + 1/240 degrees; the row step is
    // negative because rows run south.
    const double expectedGt[6] = {level.lon - step / 2, step, 0, level.lat + 1 + step / 2, 0, -step};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(gdal.gt[k], expectedGt[k], 1e-10) << k;
  }
}

}  // namespace
