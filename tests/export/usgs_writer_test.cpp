/*
 * Checks the USGS ASCII export byte by byte, from single number fields up to whole files. The
 * tests build small elevation grids in memory, have USGSASCIIBytes turn them into one string, cut
 * that string into 1024-byte records and compare fields by column position. The grid has to be
 * prepared in order: header, AllocateGrid, cell values, ComputeElevExtremes, then SetUpGeometry.
 * Any later change to the header needs SetUpGeometry again before writing.
 */
#include <gtest/gtest.h>

#include "core/dem_dataset.h"
#include "export/usgs_ascii_writer.h"
#include "export/usgs_text_fields.h"
#include "geodesy/datum.h"
#include "shell/settings.h"
#include "support/scripted_session.h"

namespace {

// Pins three number layouts. DField has one digit before the point and a D exponent, EField starts
// with "0." so that 30 becomes 0.300000E+02, and IField is right-aligned. An integer too wide for
// its field gives asterisks: 1234567 in 6 columns is "******", while -32767 just fits.
TEST(USGSTextFields, Forms) {
  struct Case {
    std::string got, expected;
  };
  const Case cases[] = {
      {tv::DField(0), "    0.00000000000000D+00"},
      {tv::DField(30), "    3.00000000000000D+01"},
      {tv::DField(-8), "   -8.00000000000000D+00"},
      {tv::DField(600015), "    6.00015000000000D+05"},
      {tv::DField(0.5), "    5.00000000000000D-01"},
      {tv::EField(30), "0.300000E+02"},
      {tv::EField(1), "0.100000E+01"},
      {tv::EField(255), "0.255000E+03"},
      {tv::EField(0), "0.000000E+01"},
      {tv::EField(0.5), "0.500000E+00"},
      {tv::EField(0.1), "0.100000E+00"},
      {tv::EField(0.01), "0.100000E-01"},
      {tv::EField(2.5), "0.250000E+01"},
      {tv::IField(100, 6), "   100"},
      {tv::IField(-32767, 6), "-32767"},
      {tv::IField(1234567, 6), "******"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
  // Fields are joined in a record without separators, so a wrong width would shift every column
  // after it.
  for (const auto& c : cases) EXPECT_TRUE(c.got.size() == 24 || c.got.size() == 12 || c.got.size() == 6);
}

class USGSWriter : public ::testing::Test {
protected:
  // Runs once for the whole suite, so the tests share these settings and tables. The expected
  // datum code " 3" for spherical and shifted grids rests on the working datum set here.
  static void SetUpTestSuite() {
    tv::ResetSettings(false);  // working datum WGS84
    tv::InitDatumTables();
  }

  // A UTM grid on multiples of 30 m with the given columns (south first).
  static void Fill(tv::tDEMDataSet& dem, const std::vector<std::vector<std::int16_t>>& cols) {
    auto& h = dem.DEMHeader;
    dem.DEMName = "T";
    // The row count comes from the first column, so cols must not be empty and its columns should
    // have equal length.
    h.ColCount = std::int16_t(cols.size());
    h.RowCount = std::int16_t(cols[0].size());
    h.SpacingX = h.SpacingY = 30;
    // Both corner values are whole multiples of the 30 m spacing: 20000 x 30 and 133334 x 30.
    h.SWCornerX = 600000;
    h.SWCornerY = 4000020;
    h.UTMZone = 17;
    h.DatumIndex = tv::kDatumWGS84;
    // ASSERT_TRUE returns from the function on failure, which is why Fill has to be void.
    ASSERT_TRUE(dem.AllocateGrid());
    for (std::size_t c = 0; c < cols.size(); ++c) dem.Columns[c] = cols[c];
    dem.ComputeElevExtremes();
    dem.SetUpGeometry();
  }
  // Columns count from 1 and both ends are included, so 145 to 150 means six characters from
  // offset 144.
  static std::string Field(const std::string& rec, int first, int last) {
    return rec.substr(std::size_t(first - 1), std::size_t(last - first + 1));
  }
  // A D-format field as a number.
  static double Number(std::string field) {
    // std::stod does not know the D exponent: it would stop at the letter and read 6.0D+05 as 6.
    for (char& ch : field)
      if (ch == 'D') ch = 'E';
    return std::stod(field);
  }
  // Records count from 0: 0 is the A record, the column records follow, and the C record comes
  // last.
  static std::string Record(const std::string& file, int i) { return file.substr(std::size_t(i) * 1024, 1024); }
};

// The smallest grid gives one record of each type. Its lone value 100 stands in columns 145 to 150
// of the B record, right after the 144 columns of the profile's header.
TEST_F(USGSWriter, OneCellGivesRecordsABAndC) {
  tv::tDEMDataSet dem;
  Fill(dem, {{100}});
  const std::string f = tv::USGSASCIIBytes(dem);
  ASSERT_EQ(f.size(), 3u * 1024);
  const std::string a = Record(f, 0), b = Record(f, 1), c = Record(f, 2);
  EXPECT_EQ(Field(a, 1, 41), "T converted with ZORVAN Quillets Tolvane ");
  EXPECT_EQ(Field(a, 145, 168), "     1     1     1    17");
  EXPECT_EQ(Field(a, 529, 546), "     2     2     4");
  EXPECT_EQ(Field(a, 547, 570), "    6.00000000000000D+05");
  // X spacing, Y spacing and elevation resolution, 12 columns each: 30, 30 and 1.
  EXPECT_EQ(Field(a, 817, 852), "0.300000E+020.300000E+020.100000E+01");
  EXPECT_EQ(Field(a, 853, 864), "     1     1");
  EXPECT_EQ(Field(a, 891, 892), " 3");
  EXPECT_EQ(Field(b, 1, 24), "     1     1     1     1");
  EXPECT_EQ(Field(b, 145, 150), "   100");
  EXPECT_EQ(Field(c, 1, 60), std::string("     0") + "     0     0     0     0     0     0     0     0     0");
}

// A first B record has 1024 - 144 = 880 columns for values, room for 146 of 6 columns each, ending
// at column 1020. Value 147 therefore opens a second record at column 1, without a repeated
// profile header. A column of exactly 146 values must not add an empty record.
TEST_F(USGSWriter, ColumnsOf146And147Values) {
  tv::tDEMDataSet dem;
  std::vector<std::int16_t> full(147, 7), shorter(147, 8);
  shorter[146] = tv::kMissingElev;  // 146 values fill the first record exactly
  Fill(dem, {full, shorter});
  const std::string f = tv::USGSASCIIBytes(dem);
  ASSERT_EQ(f.size(), 5u * 1024);  // A, column 1 in two, column 2 in one, C
  EXPECT_EQ(Field(Record(f, 1), 13, 18), "   147");
  EXPECT_EQ(Field(Record(f, 1), 1015, 1020), "     7");
  EXPECT_EQ(Field(Record(f, 2), 1, 6), "     7");
  EXPECT_EQ(Field(Record(f, 2), 7, 12), "      ");
  // The missing top cell is trimmed, so the count is 146 and not the grid's 147 rows.
  EXPECT_EQ(Field(Record(f, 3), 13, 18), "   146");
}

// In a UTM grid, missing cells at either end of a column are left out, while one between valid
// cells is written as -32767. Here rows 1 to 3 remain of five, giving a count of 3.
TEST_F(USGSWriter, MissingCellsEdgesAndEmptyColumns) {
  tv::tDEMDataSet dem;
  const std::int16_t M = tv::kMissingElev;
  Fill(dem, {{M, 5, M, -6, M}, {M, M, M, M, M}});
  const std::string f = tv::USGSASCIIBytes(dem);
  ASSERT_EQ(f.size(), 4u * 1024);
  const std::string b1 = Record(f, 1), b2 = Record(f, 2);
  // The first column starts at its first valid row (row 1).
  EXPECT_EQ(Field(b1, 13, 18), "     3");
  // The profile's own start moves up with the trimmed row: 4000020 + 30 = 4000050.
  EXPECT_EQ(Field(b1, 49, 72), "    4.00005000000000D+06");
  EXPECT_EQ(Field(b1, 145, 162), "     5-32767    -6");
  // A column without values is still written, all void.
  EXPECT_EQ(Field(b2, 1, 18), "     1     2     5");
  EXPECT_EQ(Field(b2, 145, 174), "-32767-32767-32767-32767-32767");
}

TEST_F(USGSWriter, UnitsAndDatumCodes) {
  // Ground units are written as metres or arc-seconds, whatever unit the
  // header holds the spacing in, so that every reader gets the true size.
  struct Case {
    const char* what;
    bool geographic;
    std::uint8_t xyUnits, spacing, zUnits, datum;
    std::string ground, spacingField, elev, zres, datumField;
  };
  // The spacing field is the stored number times its unit: 2 x 100 m = 200, 14 dm = 1.4 m, 2
  // arc-minutes = 120 seconds, 75 hundredths = 0.75 seconds. Decimetre and centimetre elevations
  // keep the metre code 2 and show their step in the resolution, while feet have code 1.
  const Case cases[] = {
      {"metres", false, tv::kXYMeters, 30, 0, tv::kDatumWGS84, "     2", "0.300000E+02", "     2",
       "0.100000E+01", " 3"},
      {"100 m units are metres", false, tv::kXY100m, 2, 0, tv::kDatumWGS84, "     2",
       "0.200000E+03", "     2", "0.100000E+01", " 3"},
      {"decimetre spacing is metres", false, tv::kXYDecimetres, 14, 0, tv::kDatumWGS84, "     2",
       "0.140000E+01", "     2", "0.100000E+01", " 3"},
      {"arc-minutes are arc-seconds", true, tv::kXYArcMinutes, 2, 0, tv::kDatumSphere, "     3",
       "0.120000E+03", "     2", "0.100000E+01", " 3"},
      {"hundredths of a second", true, tv::kXYHundredthArcSec, 75, 0, tv::kDatumWGS84, "     3",
       "0.750000E+00", "     2", "0.100000E+01", " 3"},
      {"rectangular leaves the datum blank", false, tv::kXYMeters, 30, 0, tv::kDatumRect, "     2",
       "0.300000E+02", "     2", "0.100000E+01", "  "},
      {"decimetres are metres at 0.1", false, tv::kXYMeters, 30, 5, tv::kDatumWGS84, "     2",
       "0.300000E+02", "     2", "0.100000E+00", " 3"},
      {"centimetres are metres at 0.01", false, tv::kXYMeters, 30, 9, tv::kDatumWGS84, "     2",
       "0.300000E+02", "     2", "0.100000E-01", " 3"},
      {"feet", false, tv::kXYMeters, 30, 1, tv::kDatumWGS84, "     2", "0.300000E+02", "     1",
       "0.100000E+01", " 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tv::tDEMDataSet dem;
    Fill(dem, {{1, 2}});
    auto& h = dem.DEMHeader;
    if (c.geographic) {
      h.GridKind = tv::kLatLongBasedGrid;
      // Scaling by units per degree keeps the corner at 77 W, 38 N whatever unit the case uses.
      h.SWCornerX = -77 * int(tv::XYUnitsPerDegree(c.xyUnits));
      h.SWCornerY = 38 * int(tv::XYUnitsPerDegree(c.xyUnits));
    }
    // These come after Fill, which stores a spacing and datum of its own.
    h.XYUnits = c.xyUnits;
    h.SpacingX = h.SpacingY = c.spacing;
    h.ZUnits = c.zUnits;
    h.DatumIndex = c.datum;
    // Fill derived the geometry from its UTM header in metres, so it has to be derived again from
    // the changed one.
    dem.SetUpGeometry();
    const std::string a = Record(tv::USGSASCIIBytes(dem), 0);
    EXPECT_EQ(Field(a, 529, 534), c.ground);
    EXPECT_EQ(Field(a, 817, 828), c.spacingField);
    EXPECT_EQ(Field(a, 535, 540), c.elev);
    EXPECT_EQ(Field(a, 841, 852), c.zres);
    EXPECT_EQ(Field(a, 891, 892), c.datumField);
  }
}

TEST_F(USGSWriter, DatumFieldNamesTheDatumOfTheWrittenCorner) {
  // The corner a set-up moves is rounded off the spacing's lattice; a grid
  // whose header as read still fits is written where the file had it.
  struct Case {
    const char* what;
    bool geographic;
    std::uint8_t xyUnits, spacing, datum;
    bool keepHeaderAsRead;  // as a load leaves it; otherwise the set-up alone
    std::int16_t asReadCols;  // the header as read under other counts: 0 keeps them
    std::string datumField;
    bool cornerAsRead;
  };
  // The expected codes are 1 for NAD27, 2 for WGS72, 3 for WGS84 and 4 for NAD83. Code and corner
  // have to agree: an NAD27 UTM grid with its header as read gives the file's corner and code 1,
  // but without that header it gives the shifted corner and code 3.
  const Case cases[] = {
      {"spherical arc-minutes without a file datum: working datum", true, tv::kXYArcMinutes, 2,
       tv::kDatumSphere, false, 0, " 3", true},
      {"spherical 30 seconds read as NAD27: the file's datum", true, tv::kXYArcSeconds, 30, tv::kDatumNAD27,
       true, 0, " 1", true},
      {"spherical 30 seconds read as WGS84", true, tv::kXYArcSeconds, 30, tv::kDatumWGS84, true, 0, " 3", true},
      {"geographic NAD27 is written shifted", true, tv::kXYArcSeconds, 3, tv::kDatumNAD27, true, 0, " 3",
       false},
      {"NAD27 UTM keeps the file's corner and datum", false, tv::kXYMeters, 30, tv::kDatumNAD27, true, 0,
       " 1", true},
      {"WGS72 UTM keeps the file's corner and datum", false, tv::kXYMeters, 30, tv::kDatumWGS72, true, 0,
       " 2", true},
      {"NAD27 UTM without its header as read: shifted corner", false, tv::kXYMeters, 30, tv::kDatumNAD27,
       false, 0, " 3", false},
      {"NAD27 UTM whose header as read has other counts", false, tv::kXYMeters, 30, tv::kDatumNAD27, true, 5,
       " 3", false},
      {"NAD83 UTM is not shifted", false, tv::kXYMeters, 30, tv::kDatumNAD83, true, 0, " 4", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tv::tDEMDataSet dem;
    auto& h = dem.DEMHeader;
    dem.DEMName = "D";
    h.ColCount = 2;
    h.RowCount = 3;
    h.UTMZone = 17;
    h.XYUnits = c.xyUnits;
    h.SpacingX = h.SpacingY = c.spacing;
    h.DatumIndex = c.datum;
    if (c.geographic) {
      h.GridKind = tv::kLatLongBasedGrid;
      h.SWCornerX = -77 * int(tv::XYUnitsPerDegree(c.xyUnits));
      h.SWCornerY = 38 * int(tv::XYUnitsPerDegree(c.xyUnits));
    } else {
      h.SWCornerX = 600000;
      h.SWCornerY = 4000020;
    }
    ASSERT_TRUE(dem.AllocateGrid());
    dem.Columns[0] = {1, 2, 3};
    dem.Columns[1] = {4, 5, 6};
    dem.ComputeElevExtremes();
    // Copied before SetUpGeometry, so that it holds the corner as the file had it.
    if (c.keepHeaderAsRead) dem.HeaderAsRead = h;
    // Five columns against the grid's two make the header as read unfit for this grid, so its
    // corner must not be used.
    if (c.asReadCols != 0) dem.HeaderAsRead.ColCount = c.asReadCols;
    // Keeps the corner from before the set-up, as the reference for the written one.
    const tv::tDEMHeader before = h;
    dem.SetUpGeometry();
    const std::string f = tv::USGSASCIIBytes(dem);
    const std::string a = Record(f, 0), b1 = Record(f, 1), b2 = Record(f, 2);
    EXPECT_EQ(Field(a, 891, 892), c.datumField);
    // South-west corner in the file's ground units, and the first profile.
    const double x = c.geographic ? before.SWCornerX * 3600.0 / tv::XYUnitsPerDegree(c.xyUnits)
                                  : double(before.SWCornerX);
    const double y = c.geographic ? before.SWCornerY * 3600.0 / tv::XYUnitsPerDegree(c.xyUnits)
                                  : double(before.SWCornerY);
    // Compares the formatted text of both 24-column fields, so the corner counts as unmoved only
    // if every printed digit agrees.
    const bool same = Field(a, 547, 594) == tv::DField(x) + tv::DField(y);
    EXPECT_EQ(same, c.cornerAsRead) << Field(a, 547, 594);
    // No cell is missing, so the first profile starts exactly at the corner in the A record.
    EXPECT_EQ(Field(b1, 25, 72), Field(a, 547, 594));
    // Every post a whole spacing from the corner.
    const double step = c.geographic ? c.spacing * 3600.0 / tv::XYUnitsPerDegree(c.xyUnits) : c.spacing;
    // The step is added to the corner as written, so the check also holds for a shifted one. With
    // 2 arc-minutes, -277200 + 120 = -277080.
    EXPECT_EQ(Field(b2, 25, 48), tv::DField(Number(Field(a, 547, 570)) + step));
  }
}

// Unlike UTM columns, geographic ones are not trimmed at the bottom: the first column keeps its
// missing cell as -32767 and counts all 3 rows. Positions are in arc-seconds, so the corner is -77
// x 3600 = -277200 and 38 x 3600 = 136800.
TEST_F(USGSWriter, GeographicProfilesStartAtRowZeroInArcSeconds) {
  tv::tDEMDataSet dem;
  auto& h = dem.DEMHeader;
  dem.DEMName = "G";
  h.GridKind = tv::kLatLongBasedGrid;
  h.XYUnits = tv::kXYTenthArcSec;
  h.ColCount = 2;
  h.RowCount = 3;
  h.SpacingX = h.SpacingY = 5;  // half an arc-second
  h.SWCornerX = -77 * 36000;
  h.SWCornerY = 38 * 36000;
  h.DatumIndex = tv::kDatumWGS84;
  ASSERT_TRUE(dem.AllocateGrid());
  dem.Columns[0] = {tv::kMissingElev, 4, 5};
  dem.Columns[1] = {1, 2, 3};
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  const std::string f = tv::USGSASCIIBytes(dem);
  const std::string a = Record(f, 0), b1 = Record(f, 1), b2 = Record(f, 2);
  // This field is 0 for a geographic grid, where the UTM grid above has 1.
  EXPECT_EQ(Field(a, 157, 162), "     0");
  EXPECT_EQ(Field(a, 529, 534), "     3");
  EXPECT_EQ(Field(a, 817, 840), "0.500000E+000.500000E+00");
  EXPECT_EQ(Field(a, 547, 594), "   -2.77200000000000D+05    1.36800000000000D+05");
  // One column and two rows of 0.5 seconds from the south-west corner: -277200 + 0.5 and 136800 +
  // 1.
  EXPECT_EQ(Field(a, 643, 690), "   -2.77199500000000D+05    1.36801000000000D+05");  // NE
  EXPECT_EQ(Field(b1, 13, 18), "     3");
  EXPECT_EQ(Field(b1, 145, 162), "-32767     4     5");
  EXPECT_EQ(Field(b2, 25, 48), "   -2.77199500000000D+05");
}

}  // namespace
