/*
 * Checks the datum and ellipsoid tables, the record that DefineDatum fills from them for a code
 * and a zone, and the byte prefix such a record is encoded to. The loaded tables are shared state
 * that outlasts a test, so each test begins by loading the set it needs: the shipped files, the
 * built-in lines alone, or files written to a temporary directory. Tests that write their own
 * table files load the shipped ones again at the end. Messages are checked through a log file or
 * through a scripted session, which has to be in place before the call that raises them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "geodesy/datum.h"
#include "geodesy/datum_tables.h"
#include "geodesy_test_support.h"
#include "shell/log.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

using tvtest::Datum;

// A datum line in the table's fixed columns.
std::string DatumFileLine(const std::string& code, const std::string& name, const std::string& ell,
                          int dx, int dy, int dz) {
  // The line starts as 72 blanks and each field is written over them, so columns without a field
  // stay blank and the last number ends exactly in column 72.
  std::string l(72, ' ');
  // Columns count from 1, hence col - 1 as the index. Replacing as many characters as t has keeps
  // the length, and so the position of the later fields.
  auto put = [&](std::size_t col, const std::string& t) { l.replace(col - 1, t.size(), t); };
  // Right-aligns in four characters: -8 becomes two blanks and "-8", filling columns 43 to 46 when
  // put at 43. The value may have at most four characters, since the unsigned subtraction would
  // wrap for a longer one.
  auto num = [](int v) {
    std::string t = std::to_string(v);
    return std::string(4 - t.size(), ' ') + t;
  };
  put(1, code);
  put(7, "\"" + name + "\"");
  put(40, ell);
  put(43, num(dx));
  // The 2 after each shift only fills its column; no test here reads it back.
  put(48, num(2));
  put(53, num(dy));
  put(58, num(2));
  put(64, num(dz));
  put(69, num(2));
  return l;
}

TEST(DatumTables, BuiltInDatumsLeadTheTableInTheirOrder) {
  tvtest::UseShippedTables();
  const auto& t = tv::DatumTable();
  ASSERT_GT(t.size(), 4u);
  EXPECT_EQ(t[0].substr(0, 5), "WGS84");
  EXPECT_EQ(t[1].substr(0, 5), "WGS72");
  EXPECT_EQ(t[2].substr(0, 5), "NAR-C");
  EXPECT_EQ(t[3].substr(0, 5), "NAS-C");
  // The built-in lines keep the fixed columns of the files.
  EXPECT_EQ(t[3], "NAS-C \"NORTH AMERICAN 1927, CONUS\"     CC   -8    5  160    5   176    6");
}

// The log file is set before the tables are loaded, so that the messages about both missing files
// land in it.
TEST(DatumTables, WithoutFilesTheBuiltInRecordsAreComplete) {
  tvtest::TempDir dir;
  tv::SetSessionLogFile(dir.File("log.txt"));
  tvtest::UseBuiltInTables();
  tv::tDatumRecord r = Datum("NAS-C", 18);
  tv::SetSessionLogFile("");
  EXPECT_EQ(r.a, 6378206.4);
  EXPECT_EQ(r.invFlattening, 294.9786982);
  EXPECT_EQ(r.dX, -8);
  EXPECT_EQ(r.dY, 160);
  EXPECT_EQ(r.dZ, 176);
  // The record holds radians. Zone 18 has its central meridian at 6 * 18 - 183 = -75 degrees.
  EXPECT_NEAR(r.centralMeridian / tv::kDegToRad, -75.0, 1e-12);
  EXPECT_EQ(r.k0, 0.9996);
  EXPECT_EQ(r.zone, 18);
  EXPECT_EQ(r.ellipsoidCode, "CC");
  // Looking up a datum also leaves the full names behind in these globals.
  EXPECT_EQ(tv::LastDatumName, "NORTH AMERICAN 1927, CONUS");
  EXPECT_EQ(tv::LastEllipsoidName, "Clarke 1866");
  std::string log = tvtest::ReadFile(dir.File("log.txt"));
  EXPECT_NE(log.find("Datum file missing"), std::string::npos);
  EXPECT_NE(log.find("Ellipsoid file missing"), std::string::npos);
}

TEST(DatumTables, ShippedTablesGiveEveryCodeTheFormatsName) {
  tvtest::UseShippedTables();
  struct Case {
    const char* code;
    double a;
    int dx, dy, dz;
  } cases[] = {
      {"WGS84", 6378137, 0, 0, 0},       {"WGS72", 6378135, 0, 0, 0},
      {"NAS-C", 6378206.4, -8, 160, 176}, {"NAR-C", 6378137, 0, 0, 0},
      {"PUR", 6378206.4, 11, 72, -101},   {"NAS-A", 6378206.4, -9, 161, 179},
      {"NAS-B", 6378206.4, -8, 159, 175}, {"NAS-D", 6378206.4, -5, 135, 172},
      {"NAR-H", 6378137, 1, 1, -1},       {"EUR-M", 6378388, -87, -98, -121},
      {"OGB-M", 6377563.396, 375, -111, 431}, {"TOY-M", 6377397.155, -148, 507, 685},
  };
  // The zone plays no part in the values compared here, so 18 serves for every code, even for
  // datums used far from it.
  for (const Case& c : cases) {
    tv::tDatumRecord r = Datum(c.code, 18);
    EXPECT_EQ(r.datumCode, c.code);
    EXPECT_EQ(r.a, c.a) << c.code;
    EXPECT_EQ(r.dX, c.dx) << c.code;
    EXPECT_EQ(r.dY, c.dy) << c.code;
    EXPECT_EQ(r.dZ, c.dz) << c.code;
  }
  // Every datum of the shipped table finds its ellipsoid.
  for (const std::string& line : tv::DatumTable()) {
    tv::DatumLine d;
    ASSERT_TRUE(tv::ParseDatumLine(line, d)) << line;
    bool found = false;
    for (const std::string& e : tv::EllipsoidTable()) {
      tv::EllipsoidLine el;
      // A line that does not parse is passed over and the loop runs to the end, so the check fails
      // only when no line carries the code.
      found |= tv::ParseEllipsoidLine(e, el) && el.code == d.ellipsoidCode;
    }
    EXPECT_TRUE(found) << line;
  }
}

// The file mixes line ends and holds an empty line, a cut-off line and a bare XX. The WGS84 line
// must parse in spite of its carriage return, and the other three must not count towards the five
// table lines.
TEST(DatumTables, FileLineOverridesBuiltInAndShortLinesAreSkipped) {
  tvtest::TempDir dir;
  tvtest::WriteFile(dir.File("GT_datum.dat"),
                    "\n" + DatumFileLine("WGS84", "MY OWN WGS84", "WE", 10, 20, 30) +
                        "\r\nSHORT \"CUT OFF\"      \nXX\n");
  tv::LoadDatumTables(dir.File("GT_datum.dat"), tvtest::ShippedTable("GT_ellip.dat"));
  EXPECT_EQ(tv::DatumTable().size(), 5u);
  tv::tDatumRecord r = Datum("WGS84", 31);
  EXPECT_EQ(r.dX, 10);
  EXPECT_EQ(r.dY, 20);
  EXPECT_EQ(r.dZ, 30);
  EXPECT_EQ(tv::DatumNameOf("WGS84"), "MY OWN WGS84");
  // Otherwise later lookups of WGS84 would still find the shifts 10, 20, 30.
  tvtest::UseShippedTables();
}

TEST(DatumTables, CodeIsTrimmedBeforeMatching) {
  tvtest::UseShippedTables();
  tv::tDatumRecord r = Datum("  NAS-C ", 12);
  EXPECT_EQ(r.datumCode, "NAS-C");
  EXPECT_EQ(r.dY, 160);
}

// The message quotes the code as it was asked for, while the record comes back as a complete WGS84
// one, with the code replaced too.
TEST(DatumTables, UnknownCodeRevertsToWGS84WithTheMessage) {
  tvtest::UseShippedTables();
  tv::ScriptedSession s;
  s.ExpectInfo("\"XYZ\" invalid datum.  Reverting to WGS84.");
  tv::ScopedSession scope(s);
  tv::tDatumRecord r = Datum("XYZ", 18);
  EXPECT_TRUE(s.Done());
  EXPECT_EQ(r.datumCode, "WGS84");
  EXPECT_EQ(r.a, 6378137);
  EXPECT_EQ(r.invFlattening, 298.257223563);
}

// Only the ellipsoid is replaced: the shifts of the ODD line stay, so dX is 1 with the WGS84 axis.
TEST(DatumTables, MissingEllipsoidFallsBackToWGS84WithALogLine) {
  tvtest::TempDir dir;
  tvtest::WriteFile(dir.File("GT_datum.dat"),
                    DatumFileLine("ODD", "ODD DATUM", "QQ", 1, 2, 3) + "\n");
  // An ellipsoid table without WE, CC and QQ.
  tvtest::WriteFile(dir.File("GT_ellip.dat"),
                    "International 1924                      IN 6378388.000 6356911.9461 297.0\n");
  tv::SetSessionLogFile(dir.File("log.txt"));
  tv::LoadDatumTables(dir.File("GT_datum.dat"), dir.File("GT_ellip.dat"));
  tv::tDatumRecord r;
  r.a = 0;  // a record that never had an ellipsoid
  r.invFlattening = 0;
  tv::DefineDatum("ODD", 10, r);
  tv::SetSessionLogFile("");
  EXPECT_EQ(r.a, 6378137);
  EXPECT_EQ(r.invFlattening, 298.257223563);
  EXPECT_EQ(r.dX, 1);
  // From an inverse flattening of 0 the flattening 1 / 0 would be infinite. A finite e0a and a
  // positive e2 show that the constants were worked out after the fallback values were set.
  EXPECT_TRUE(std::isfinite(r.e0a));
  EXPECT_GT(r.e2, 0);
  EXPECT_NE(tvtest::ReadFile(dir.File("log.txt")).find("Ellipsoid QQ of datum ODD missing"),
            std::string::npos);
  tvtest::UseShippedTables();
}

TEST(DatumTables, ZoneConstants) {
  tvtest::UseShippedTables();
  tv::tDatumRecord r = Datum("WGS84", 18);
  // The expected values are rebuilt from the flattening alone: e2 = f * (2 - f), and e0a is the
  // axis times the leading term of the meridian arc series.
  const double f = 1 / 298.257223563, e2 = f * (2 - f);
  EXPECT_DOUBLE_EQ(r.e2, e2);
  EXPECT_DOUBLE_EQ(r.ep2, e2 / (1 - e2));
  EXPECT_DOUBLE_EQ(r.e0a, 6378137 * (1 - e2 / 4 - 3 * e2 * e2 / 64 - 5 * e2 * e2 * e2 / 256));
  EXPECT_EQ(r.m0, 0);
  EXPECT_EQ(r.lat0, 0);
  // The factor is the rounded 0.01745329252, not pi / 180 in full precision; the difference is
  // larger than EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(r.centralMeridian, -75 * 0.01745329252);
}

TEST(DatumTables, NameLookupAndPickList) {
  tvtest::UseShippedTables();
  EXPECT_EQ(tv::DatumNameOf("WGS72"), "WORLD GEODETIC SYSTEM, 1972");
  EXPECT_EQ(tv::DatumNameOf("PUR"), "PUERTO RICO & VIRGIN IS.");
  EXPECT_EQ(tv::DatumNameOf("NOPE"), "");
  auto items = tv::DatumPickList();
  ASSERT_EQ(items.size(), tv::DatumTable().size());
  // An item is the first 39 columns of the table line, everything before the ellipsoid code in
  // column 40. The quoted name ends in column 35 here, which leaves four blanks.
  EXPECT_EQ(items[0], "WGS84 \"WORLD GEODETIC SYSTEM, 1984\"    ");
}

TEST(DatumTables, PickDatumCodePreselectsAndReturnsTheCode) {
  tvtest::UseShippedTables();
  const auto items = tv::DatumPickList();
  int purIndex = 0;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].substr(0, 5) == "PUR  ") purIndex = int(i) + 1;
  ASSERT_GT(purIndex, 0);
  tv::ScriptedSession s;
  s.ExpectPick("map", purIndex).ExpectPick("map", 0);
  tv::ScopedSession scope(s);
  std::string code = "WGS84";
  EXPECT_TRUE(tv::PickDatumCode("map", code));
  EXPECT_EQ(code, "PUR");
  EXPECT_FALSE(tv::PickDatumCode("map", code));  // cancelled
  EXPECT_EQ(code, "PUR");
}

// Pins the byte offsets: the axis at 0, three 16-bit shifts at 16, 18 and 20 with the low byte
// first, then each code as a length byte followed by its characters, at 22 and 28. The shift -8 is
// 0xFFF8, stored as F8 FF.
TEST(DatumRecord, PrefixLayoutIsBinding) {
  tvtest::UseShippedTables();
  tv::tDatumRecord r = Datum("NAS-C", 18);
  std::array<std::uint8_t, tv::kDatumPrefixSize> b{};
  tv::EncodeDatumPrefix(r, b.data());
  double a;
  std::memcpy(&a, b.data(), 8);  // the test machine is little-endian
  EXPECT_EQ(a, 6378206.4);
  EXPECT_EQ(b[16], 0xF8);  // -8
  EXPECT_EQ(b[17], 0xFF);
  EXPECT_EQ(b[18] | (b[19] << 8), 160);
  EXPECT_EQ(b[20] | (b[21] << 8), 176);
  EXPECT_EQ(b[22], 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[23]), 5), "NAS-C");
  EXPECT_EQ(b[28], 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[29]), 2), "CC");
  tv::tDatumRecord back;
  tv::DecodeDatumPrefix(b.data(), back);
  EXPECT_EQ(back.a, r.a);
  EXPECT_EQ(back.invFlattening, r.invFlattening);
  EXPECT_EQ(back.dX, -8);
  EXPECT_EQ(back.datumCode, "NAS-C");
  EXPECT_EQ(back.ellipsoidCode, "CC");
}

}  // namespace
