// The reader's rules, one small file per case.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/dem_dataset.h"
#include "import/usgs_ascii_reader.h"
#include "shell/flags.h"
#include "support/scripted_session.h"
#include "support/test_env.h"
#include "usgs_fixture.h"

namespace {

using usgstest::Build;
using usgstest::Profile;
using usgstest::RecordA;

// Runs the USGS reader over small files built in memory and checks the header and cells that come
// out. Each entry of Cases pairs a function that builds the bytes with one that checks the Result;
// ReadBytes stands between them, writing the bytes to a temporary file and reading it under a
// scripted session. Cells are addressed by column from the west and row from the south. A builder
// starts from the default record A and changes what its rule is about, so the plain quad must pass
// for the other cases to mean anything.
struct Result {
  tv::tReadResult outcome;
  std::unique_ptr<tv::tDEMDataSet> dem;
  std::vector<std::string> infos;
  std::vector<std::string> messages;
};

// The Result carries the grid and copies of the session's lists, because the folder and the
// session both end with this function.
Result ReadBytes(const std::string& bytes) {
  tvtest::TempDir dir;
  const std::string path = dir.File("case.dem");
  tvtest::WriteFile(path, bytes);
  tv::ScriptedSession s;
  // Consumed only when the data run out; what the file holds is kept.
  s.ExpectInfo("case.dem ends after 2 of 4 profiles; 8 cells missing");
  Result r;
  {
    tv::ScopedSession scoped(s);
    const tv::PartialPolicy before = tv::Flags().partial;
    // The flag is program-wide state. Accept lets the case with two of its four profiles come back
    // Loaded, whatever policy was in force before.
    tv::Flags().partial = tv::PartialPolicy::Accept;
    // Restoring in a destructor covers an exception from the reader as well as a normal end;
    // without it Accept would leak into later tests of the same process.
    struct Restore {
      tv::PartialPolicy p;
      ~Restore() { tv::Flags().partial = p; }
    } restore{before};
    r.dem = std::make_unique<tv::tDEMDataSet>();
    r.dem->DEMFileName = path;
    // A placeholder that the reader may replace: the geographic case expects a name made from its
    // corner instead.
    r.dem->DEMName = "CASE";
    r.outcome = tv::ReadUSGSASCIIDEM(*r.dem, path);
  }
  r.infos = s.infos;
  r.messages = s.messages;
  return r;
}

// Column first, then row, with row 0 the southernmost. The indexes are not range-checked, so they
// must lie inside a grid that has been read.
std::int16_t Cell(const Result& r, int col, int row) { return r.dem->Columns[std::size_t(col)][std::size_t(row)]; }

// A 4 x 4 UTM grid at 30 m whose profiles run full length.
RecordA Quad() { return RecordA{}; }

// Profiles are numbered from 1 and stand 30 apart, starting at the south-west corner of the
// record: with its x at 600000, the third lies at 600060. The step is fixed here, so a case with
// another spacing, or with profiles that start off the corner, builds its own. The datum elevation
// goes into every profile alike.
std::string FullProfiles(const RecordA& a, const std::vector<std::vector<long>>& cols, double datum = 0) {
  std::string s;
  for (std::size_t c = 0; c < cols.size(); ++c)
    s += Profile(int(c + 1), a.corners[0][0] + 30.0 * double(c), a.corners[0][1], cols[c], datum);
  return s;
}

// Both steps are functions, so a case's bytes are built when its turn comes. The check returns
// void, as the ASSERT macros need, and a failed ASSERT leaves that check alone while the loop goes
// on to the next case.
struct EdgeCase {
  const char* what;
  std::function<std::string()> file;
  std::function<void(const Result&)> check;
};

// Four different values, south to north, so that a column stored upside down or shifted by a row
// shows up in the cell checks.
const std::vector<long> kCol = {10, 20, 30, 40};

std::vector<EdgeCase> Cases() {
  return {
      {"plain metres quad",
       [] {
         RecordA a = Quad();
         return Build(a) + FullProfiles(a, {kCol, kCol, kCol, kCol});
       },
       [](const Result& r) {
         ASSERT_EQ(r.outcome, tv::tReadOutcome::Loaded);
         const auto& h = r.dem->DEMHeader;
         EXPECT_EQ(h.ColCount, 4);
         EXPECT_EQ(h.RowCount, 4);
         EXPECT_EQ(h.SWCornerX, 600000);
         EXPECT_EQ(h.SWCornerY, 4000000);
         EXPECT_EQ(h.SpacingX, 30);
         EXPECT_EQ(h.DatumIndex, tv::kDatumWGS84);
         // The first value of a profile is its southern end: 10 at row 0, 40 at row 3.
         EXPECT_EQ(Cell(r, 2, 0), 10);
         EXPECT_EQ(Cell(r, 2, 3), 40);
         EXPECT_EQ(h.ElevMin, 10);
         EXPECT_EQ(h.ElevMax, 40);
         EXPECT_TRUE(r.infos.empty());
       }},
      {"feet quad: 30 ft spacing held in feet, exactly; the corner in centimetres",
       [] {
         RecordA a = Quad();
         a.groundUnit = "1";
         // The extent of 90 ft at 30 ft spacing gives 4 columns and 4 rows. The corner lies on the
         // 30 ft grid, yet is no whole number of metres, which is what forces the finer corner
         // unit.
         const double x0 = 1968510, y0 = 13123290;  // multiples of 30 ft
         a.corners[0][0] = a.corners[1][0] = x0;
         a.corners[2][0] = a.corners[3][0] = x0 + 90;
         a.corners[0][1] = a.corners[3][1] = y0;
         a.corners[1][1] = a.corners[2][1] = y0 + 90;
         std::string s = Build(a);
         // Each profile starts one step (30 ft) above the corner.
         for (int c = 0; c < 4; ++c) s += Profile(c + 1, x0 + 30 * c, y0 + 30, {1, 2, 3});
         return s;
       },
       [](const Result& r) {
         ASSERT_EQ(r.outcome, tv::tReadOutcome::Loaded);
         const auto& h = r.dem->DEMHeader;
         // 9.144 m is no whole number of a metric unit; 30 ft is.
         EXPECT_EQ(h.XYUnits, tv::kXYFeet);
         EXPECT_EQ(h.SpacingX, 30);
         EXPECT_EQ(h.SpacingY, 30);
         EXPECT_TRUE(r.messages.empty());
         EXPECT_EQ(h.CornerUnits, tv::kCornerCentimetres);
         // Corners are rounded to the nearest centimetre: 60000184.8 becomes 60000185, and
         // 399997879.2 becomes 399997879.
         EXPECT_EQ(h.SWCornerX, 60000185);   // 1968510 ft = 600001.8480 m
         EXPECT_EQ(h.SWCornerY, 399997879);  // 13123290 ft = 3999978.7920 m
         EXPECT_EQ(h.RowCount, 4);           // 90 ft / 30 ft + 1
         // The profiles start at y0 + 30, one row up, so their three values fill rows 1 to 3 and
         // row 0 is left without data.
         EXPECT_EQ(Cell(r, 0, 0), tv::kMissingElev);
         EXPECT_EQ(Cell(r, 0, 1), 1);
         EXPECT_EQ(Cell(r, 3, 3), 3);
       }},
      {"feet quad whose corner falls on whole metres: the corner in metres",
       [] {
         RecordA a = Quad();
         a.groundUnit = "1";
         const double x0 = 1968750, y0 = 13125000;  // 600075 m, 4000500 m
         a.corners[0][0] = a.corners[1][0] = x0;
         a.corners[2][0] = a.corners[3][0] = x0 + 90;
         a.corners[0][1] = a.corners[3][1] = y0;
         a.corners[1][1] = a.corners[2][1] = y0 + 90;
         std::string s = Build(a);
         for (int c = 0; c < 4; ++c) s += Profile(c + 1, x0 + 30 * c, y0, {1, 2, 3, 4});
         return s;
       },
       [](const Result& r) {
         ASSERT_EQ(r.outcome, tv::tReadOutcome::Loaded);
         const auto& h = r.dem->DEMHeader;
         EXPECT_EQ(h.XYUnits, tv::kXYFeet);
         // Same unit and spacing as the case before; the corner unit alone differs, so it is
         // chosen from the corner's value and not from the ground unit.
         EXPECT_EQ(h.CornerUnits, tv::kCornerMetres);
         EXPECT_EQ(h.SWCornerX, 600075);
         EXPECT_EQ(h.SWCornerY, 4000500);
         EXPECT_EQ(Cell(r, 0, 0), 1);
         EXPECT_EQ(Cell(r, 3, 3), 4);
       }},
      {"short old record A: 864 bytes and a line break, NAD27",
       [] {
         RecordA a = Quad();
         a.datum = '3';
         // The cut drops whatever Build wrote after byte 864, and the first profile follows
         // straight after the line break. The cell checks would fail if the reader looked for
         // profiles at the full record length.
         std::string rec = Build(a).substr(0, 864) + "\n";
         return rec + FullProfiles(a, {kCol, kCol, kCol, kCol});
       },
       [](const Result& r) {
         ASSERT_EQ(r.outcome, tv::tReadOutcome::Loaded);
         EXPECT_EQ(r.dem->DEMHeader.DatumIndex, tv::kDatumNAD27);
         EXPECT_EQ(Cell(r, 0, 0), 10);
         EXPECT_EQ(Cell(r, 3, 3), 40);
       }},
      {"blank datum column on a UTM grid: NAD27",
       [] {
         RecordA a = Quad();
         a.datum = ' ';
         return Build(a) + FullProfiles(a, {kCol, kCol, kCol, kCol});
       },
       [](const Result& r) { EXPECT_EQ(r.dem->DEMHeader.DatumIndex, tv::kDatumNAD27); }},
      {"geographic 38 N 77 W with blank datum: WGS72, N38W077@, elevations in feet kept",
       [] {
         // Ground units are arc seconds here, so the corner is -77 * 3600 = -277200 and 38 * 3600
         // = 136800. An extent of 9 at 3 seconds again makes a 4 x 4 grid.
         RecordA a;
         a.system = 0;
         a.zone = 0;
         a.groundUnit = "3";
         a.elevUnit = "1";
         a.datum = ' ';
         a.xRes = a.yRes = "0.300000E+01";
         const double x0 = -77 * 3600.0, y0 = 38 * 3600.0;
         a.corners[0][0] = a.corners[1][0] = x0;
         a.corners[2][0] = a.corners[3][0] = x0 + 9;
         a.corners[0][1] = a.corners[3][1] = y0;
         a.corners[1][1] = a.corners[2][1] = y0 + 9;
         std::string s = Build(a);
         // The y given is 99 seconds above the corner, which would be row 33 of a grid with 4 rows
         // if it were used.
         for (int c = 0; c < 4; ++c) s += Profile(c + 1, x0 + 3 * c, y0 + 99, kCol);
         return s;
       },
       [](const Result& r) {
         ASSERT_EQ(r.outcome, tv::tReadOutcome::Loaded);
         const auto& h = r.dem->DEMHeader;
         EXPECT_EQ(h.DatumIndex, tv::kDatumWGS72);
         EXPECT_EQ(r.dem->DEMName, "N38W077@");
         EXPECT_EQ(h.ZUnits, tv::kZFeet);
         EXPECT_EQ(h.GridKind, tv::kLatLongBasedGrid);
         EXPECT_EQ(h.XYUnits, tv::kXYArcSeconds);
         // Record A says zone 0, so the zone has to come from the longitude: (180 - 77) / 6 is
         // 17.2, which lies in the 18th zone.
         EXPECT_EQ(h.UTMZone, 18);
         EXPECT_EQ(h.SWCornerX, -277200);
         EXPECT_EQ(h.SWCornerY, 136800);
         // Geographic profiles start at row 0 whatever their y says.
         EXPECT_EQ(Cell(r, 1, 0), 10);
         EXPECT_EQ(Cell(r, 1, 3), 40);
       }},
      {"z resolution 0.1, maximum 3199 or less: decimetres kept",
       [] {
         RecordA a = Quad();
         a.zRes = "0.100000E+00";
         // In tenths 3199 is 31990, which still fits a signed 16-bit cell.
         a.elevMax = 3199;
         return Build(a) + FullProfiles(a, {{12345, 2, 3, 4}, kCol, kCol, kCol}, 1.5);
       },
       [](const Result& r) {
         EXPECT_EQ(r.dem->DEMHeader.ZUnits, tv::kZDecimetres);
         EXPECT_EQ(Cell(r, 0, 0), 12345 + 15);  // the datum elevation in tenths too
       }},
      {"z resolution 0.1 in feet: tenth feet",
       [] {
         RecordA a = Quad();
         a.zRes = "0.100000E+00";
         // The resolution matches the case above; the elevation unit alone turns decimetres into
         // tenth feet.
         a.elevUnit = "1";
         return Build(a) + FullProfiles(a, {kCol, kCol, kCol, kCol});
       },
       [](const Result& r) { EXPECT_EQ(r.dem->DEMHeader.ZUnits, tv::kZTenthFeet); }},
      {"z resolution 0.1, maximum above 3199: values divided by ten, rounded",
       [] {
         RecordA a = Quad();
         a.zRes = "0.100000E+00";
         // In tenths 4000 would be 40000, past the 16-bit limit of 32767, so whole metres are
         // stored instead.
         a.elevMax = 4000;
         return Build(a) + FullProfiles(a, {{12345, 12344, -32767, 9999}, kCol, kCol, kCol});
       },
       [](const Result& r) {
         EXPECT_EQ(r.dem->DEMHeader.ZUnits, tv::kZMetres);
         // 1234.5 rounds up to 1235, while 1234.4 goes down to 1234. Dividing before the marker
         // test would turn 9999 into an ordinary looking 1000.
         EXPECT_EQ(Cell(r, 0, 0), 1235);
         EXPECT_EQ(Cell(r, 0, 1), 1234);
         // Markers are tested before dividing.
         EXPECT_EQ(Cell(r, 0, 2), tv::kMissingElev);
         EXPECT_EQ(Cell(r, 0, 3), tv::kMissingElev);
       }},
      {"z resolution 0.01: centimetres kept",
       [] {
         RecordA a = Quad();
         a.zRes = "0.100000E-01";
         return Build(a) + FullProfiles(a, {{12345, 2, 3, 4}, kCol, kCol, kCol});
       },
       [](const Result& r) {
         EXPECT_EQ(r.dem->DEMHeader.ZUnits, tv::kZCentimetres);
         EXPECT_EQ(Cell(r, 0, 0), 12345);
       }},
      {"void markers are missing and get no datum offset",
       [] {
         RecordA a = Quad();
         // With the offset of 10 added first, 9999 would become 10009 and no longer be recognised
         // as a marker.
         return Build(a) + FullProfiles(a, {{-9999, 9999, -32767, 32767}, kCol, kCol, kCol}, 10);
       },
       [](const Result& r) {
         for (int row = 0; row < 4; ++row) EXPECT_EQ(Cell(r, 0, row), tv::kMissingElev) << row;
         // The neighbouring column proves that the offset was in force: 10 + 10.
         EXPECT_EQ(Cell(r, 1, 0), 20);
       }},
      {"an elevation pushed out of 16 bits by its datum offset is missing",
       [] {
         RecordA a = Quad();
         // 32000 + 1000 is 33000, above 32767; stored unchecked it would wrap to a negative
         // elevation.
         return Build(a) + FullProfiles(a, {{32000, 1, 2, 3}, kCol, kCol, kCol}, 1000);
       },
       [](const Result& r) {
         EXPECT_EQ(Cell(r, 0, 0), tv::kMissingElev);
         EXPECT_EQ(Cell(r, 0, 1), 1001);
       }},
      {"m = 0 leaves the column missing",
       [] {
         RecordA a = Quad();
         // The empty profile still takes its place in the file, so the check on column 2 also
         // shows that the reader finds the next profile after it.
         return Build(a) + FullProfiles(a, {kCol, {}, kCol, kCol});
       },
       [](const Result& r) {
         for (int row = 0; row < 4; ++row) EXPECT_EQ(Cell(r, 1, row), tv::kMissingElev);
         EXPECT_EQ(Cell(r, 2, 0), 10);
       }},
      {"a profile starting below the corner skips its southern values; rows past the top are dropped",
       [] {
         RecordA a = Quad();
         std::string s = Build(a);
         // Starting 60 m below the corner is two steps of 30 m, so the values 1 and 2 are skipped
         // and 3 lands on row 0.
         s += Profile(1, 600000, 4000000 - 60, {1, 2, 3, 4, 5, 6});
         s += Profile(2, 600030, 4000000, {1, 2, 3, 4, 5, 6, 7, 8, 9});
         s += Profile(3, 600060, 4000000, kCol) + Profile(4, 600090, 4000000, kCol);
         return s;
       },
       [](const Result& r) {
         ASSERT_EQ(r.outcome, tv::tReadOutcome::Loaded);
         EXPECT_EQ(Cell(r, 0, 0), 3);
         EXPECT_EQ(Cell(r, 0, 3), 6);
         EXPECT_EQ(Cell(r, 1, 3), 4);
         // The height comes from record A and not from the longest profile: nine values leave the
         // column at four cells.
         EXPECT_EQ(r.dem->DEMHeader.RowCount, 4);
         EXPECT_EQ(r.dem->Columns[1].size(), 4u);
       }},
      {"the data end early: the shortfall is reported, the rest missing",
       [] {
         RecordA a = Quad();
         // Two missing columns of four rows make the 8 cells of the message. ReadBytes expects the
         // same text, so changing this case's size means changing both places.
         return Build(a) + FullProfiles(a, {kCol, kCol});
       },
       [](const Result& r) {
         ASSERT_EQ(r.outcome, tv::tReadOutcome::Loaded);
         EXPECT_EQ(r.infos,
                   std::vector<std::string>{"case.dem ends after 2 of 4 profiles; 8 cells missing"});
         EXPECT_EQ(Cell(r, 1, 3), 40);
         EXPECT_EQ(Cell(r, 2, 0), tv::kMissingElev);
         EXPECT_EQ(Cell(r, 3, 3), tv::kMissingElev);
       }},
      {"grid points off the spacing multiples keep their own phase",
       [] {
         RecordA a = Quad();
         // All four corners move together, which keeps the extent at 90 m. Snapping to multiples
         // of 30 would shift the corner x from 600015 to 600000 or 600030.
         for (auto& c : a.corners) {
           c[0] += 15;
           c[1] += 15;
         }
         std::string s = Build(a);
         for (int c = 0; c < 4; ++c) s += Profile(c + 1, 600015 + 30 * c, 4000015, kCol);
         return s;
       },
       [](const Result& r) {
         EXPECT_EQ(r.dem->DEMHeader.SWCornerX, 600015);
         EXPECT_EQ(r.dem->DEMHeader.SWCornerY, 4000015);
         EXPECT_EQ(Cell(r, 0, 0), 10);
         EXPECT_EQ(Cell(r, 3, 3), 40);
       }},
      {"a geographic corner beyond 180 degrees of longitude is refused before the profiles",
       [] {
         RecordA a;
         a.system = 0;
         a.zone = 0;
         a.groundUnit = "3";
         a.xRes = a.yRes = "0.300000E+01";
         // The longitude is -770 degrees, far past the limit of 180; everything else about the
         // grid is consistent, so nothing but the range can cause the refusal.
         const double x0 = -770 * 3600.0, y0 = 38 * 3600.0;
         a.corners[0][0] = a.corners[1][0] = x0;
         a.corners[2][0] = a.corners[3][0] = x0 + 9;
         a.corners[0][1] = a.corners[3][1] = y0;
         a.corners[1][1] = a.corners[2][1] = y0 + 9;
         std::string s = Build(a);
         for (int c = 0; c < 4; ++c) s += Profile(c + 1, x0 + 3 * c, y0, kCol);
         return s;
       },
       [](const Result& r) {
         EXPECT_EQ(r.outcome, tv::tReadOutcome::Failed);
         EXPECT_NE(r.outcome.reason.find("longitude"), std::string::npos) << r.outcome.reason;
         // No grid may exist after the refusal, which shows that it came before any cells were set
         // up.
         EXPECT_FALSE(r.dem->HasGrid());
       }},
      {"spacing 0 is refused",
       [] {
         RecordA a = Quad();
         // Only the x spacing is zero. The outcome is Failed and not NotThisFormat: the record is
         // recognised, but no grid can be laid out from it.
         a.xRes = "0.000000E+01";
         return Build(a) + FullProfiles(a, {kCol, kCol, kCol, kCol});
       },
       [](const Result& r) { EXPECT_EQ(r.outcome, tv::tReadOutcome::Failed); }},
      {"a level outside 1..3 is not this format",
       [] {
         RecordA a = Quad();
         // The rest of the file is well formed, so the level alone must decide.
         a.level = 0;
         return Build(a) + FullProfiles(a, {kCol, kCol, kCol, kCol});
       },
       [](const Result& r) { EXPECT_EQ(r.outcome, tv::tReadOutcome::NotThisFormat); }},
      {"a file shorter than record A is not this format",
       [] { return Build(Quad()).substr(0, 918); },
       [](const Result& r) { EXPECT_EQ(r.outcome, tv::tReadOutcome::NotThisFormat); }},
  };
}

TEST(USGSReader, EdgeCases) {
  for (const EdgeCase& c : Cases()) {
    // The trace names the case in any failure, since all cases share one test.
    SCOPED_TRACE(c.what);
    Result r = ReadBytes(c.file());
    c.check(r);
  }
}

TEST(USGSReader, RecordAIsKeptAndReported) {
  RecordA a = Quad();
  Result r = ReadBytes(Build(a) + FullProfiles(a, {kCol, kCol, kCol, kCol}));
  // Stops here if no record was kept, as the next line dereferences it.
  ASSERT_TRUE(r.dem->USGSRecordA);
  const std::string kept(r.dem->USGSRecordA->begin(), r.dem->USGSRecordA->end());
  EXPECT_EQ(kept.substr(0, 9), "TEST QUAD");
  // The search starts at 546 because the text before it may hold a D of its own, as the name "TEST
  // QUAD" does.
  EXPECT_EQ(kept.find('D', 546), std::string::npos);  // exponents now read "E"
  EXPECT_EQ(r.dem->USGSLevel, 2);
}

}  // namespace
