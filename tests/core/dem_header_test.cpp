/*
 * Pins down the 132-byte header record, the tables that turn unit and datum codes into names and
 * factors, and the rule that moves coarse grids to another datum. The record tests compare raw
 * bytes: a header is made or decoded, changed through its fields, encoded again and read at fixed
 * offsets. A change in the layout therefore shows up here even if Encode and Decode still agree
 * with each other.
 */
#include <gtest/gtest.h>

#include "core/dem_header.h"
#include "core_test_support.h"
#include "shell/bytes.h"

namespace {

using tvtest::CoreTest;
namespace off = tv::dem_header_offset;

class DEMHeaderTest : public CoreTest {};

TEST_F(DEMHeaderTest, NewHeaderHoldsTheDefaultSpacingZoneAndDatumAndZerosElsewhere) {
  // NewDEMHeader reads the settings when it is called, so both must be changed before it.
  tv::Settings().DefaultUTMZone = 17;
  tv::Settings().PrimaryDatumCode = "NAS-C";
  const tv::tDEMHeader h = tv::NewDEMHeader();
  const auto b = h.Encode();
  ASSERT_EQ(b.size(), 132u);
  std::array<std::uint8_t, 132> expected{};
  expected[off::SpacingY] = 30;
  expected[off::SpacingX] = 30;
  expected[off::UTMZone] = 17;
  // The index stays at 6, the rectangular datum, although DatumIndexOfCode gives 2 for NAS-C: a
  // new header stores the code without deriving the index from it.
  expected[off::DatumIndex] = 6;
  expected[off::Hemisphere] = 'N';
  // Text is stored as a length byte followed by its characters, here 5 at byte 92 and the code
  // from byte 93.
  expected[92] = 5;
  for (int i = 0; i < 5; ++i) expected[93 + i] = std::uint8_t("NAS-C"[i]);
  EXPECT_EQ(b, expected);
  EXPECT_EQ(h.ColCount, 0);
  EXPECT_EQ(h.RowCount, 0);
  EXPECT_EQ(h.DatumCode(), "NAS-C");
}

TEST_F(DEMHeaderTest, FieldsSitAtTheirOffsetsAndReservedBytesSurvive) {
  std::array<std::uint8_t, 132> raw{};
  // Multiplying by an odd number keeps the 132 bytes distinct modulo 256, so a field read from the
  // wrong place gives a different value.
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = std::uint8_t(i * 7 + 3);
  // These three bytes are text lengths and must fit their fields. The pattern would put 205 at
  // byte 102, yet only 29 bytes of the record follow it.
  raw[off::SWSquareID] = 2;
  raw[off::Comment] = 29;
  raw[off::DatumCode] = 5;
  tv::tDEMHeader h = tv::tDEMHeader::Decode(raw.data());
  EXPECT_EQ(h.Encode(), raw);  // round trip keeps every byte

  h.ColCount = 1201;
  h.RowCount = -2;
  h.SWCornerX = -123456789;
  h.SWCornerY = 4000000;
  h.ElevMax = 32766;
  h.ElevMin = -32000;
  h.LocalRadius = 63710000;
  h.Comment = "short";
  h.SetDatumCode("PUR");
  const auto b = h.Encode();
  EXPECT_EQ(tv::bytes::I16LE(&b[0]), 1201);
  EXPECT_EQ(tv::bytes::I16LE(&b[2]), -2);
  EXPECT_EQ(tv::bytes::I32LE(&b[33]), -123456789);
  EXPECT_EQ(tv::bytes::I32LE(&b[37]), 4000000);
  EXPECT_EQ(tv::bytes::I16LE(&b[7]), 32766);
  EXPECT_EQ(tv::bytes::I16LE(&b[9]), -32000);
  EXPECT_EQ(tv::bytes::I32LE(&b[60]), 63710000);
  EXPECT_EQ(b[92], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[93]), 3), "PUR");
  EXPECT_EQ(b[102], 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[103]), 5), "short");
  // Reserved ranges untouched.
  for (std::size_t i : {13u, 20u, 32u, 42u, 49u, 67u, 69u, 101u}) EXPECT_EQ(b[i], raw[i]) << i;
  // The tail of the shortened comment keeps what the record held.
  EXPECT_EQ(b[131], raw[131]);
}

TEST_F(DEMHeaderTest, CodeTables) {
  struct Row {
    int code;
    const char* xyShort;
    const char* xyEditor;
    double metres;
    double perDegree;
  };
  // A perDegree of 0 marks a unit that is not an angle; the angular units have a metre factor of
  // 1, so that factor alone does not tell them from metres.
  const Row rows[] = {{0, " m", "Meters", 1, 0},          {1, " sec", "Arc Seconds", 1, 3600},
                      {2, " min", "Arc Minutes", 1, 60},   {3, " km", "KM", 1000, 0},
                      {4, "100m", "100 m", 100, 0},        {5, " ft", "Feet", 0.3048, 0},
                      {6, "k ft", "1000 Feet", 304.8, 0},  {7, " deg", "Degrees", 1, 1},
                      {8, "0.01 sec", "0.01 arc sec", 1, 360000},
                      {9, "100m(M)", "Merc Proj 100 m", 100, 0},
                      {10, "100m(PS)", "Polar Stereo 100 m", 100, 0},
                      {11, "10m", "10 m", 10, 0},          {12, "0.1 sec", "0.1 arc sec", 1, 36000}};
  for (const Row& r : rows) {
    EXPECT_EQ(tv::XYUnitName(r.code), r.xyShort);
    EXPECT_EQ(tv::XYUnitEditorName(r.code), r.xyEditor);
    EXPECT_DOUBLE_EQ(tv::XYUnitMetreFactor(r.code), r.metres);
    EXPECT_DOUBLE_EQ(tv::XYUnitsPerDegree(r.code), r.perDegree);
  }
  EXPECT_EQ(tv::ZUnitName(12), "  0.01 % ");
  EXPECT_EQ(tv::ZUnitEditorName(6), "Gammas,");
  EXPECT_DOUBLE_EQ(tv::ZUnitFactor(8), 0.03048);
  EXPECT_DOUBLE_EQ(tv::ZUnitFactor(15), 1);
  EXPECT_TRUE(tv::ZUnitIsLength(9));
  EXPECT_FALSE(tv::ZUnitIsLength(2));
  EXPECT_EQ(tv::DatumName(4), "Sphere");
  EXPECT_EQ(tv::DatumName(10), "UK OS");
  EXPECT_EQ(tv::DatumEditorName(6), "Rectangular");
  EXPECT_EQ(tv::DatumEditorName(7), "");
  EXPECT_EQ(tv::DatumIndexOfCode("NAS-C"), 2);
  EXPECT_EQ(tv::DatumIndexOfCode("EUR-A"), 5);
}

TEST_F(DEMHeaderTest, CoarseGridDatumRule) {
  struct Case {
    int xyUnits, spacing, datum, expected;
  };
  // The switch to datum 4 happens at 30 arc seconds but not at 25, and also at one arc minute. A
  // spacing of 200 in metres is left alone, since the rule concerns angular units.
  const Case cases[] = {{2, 1, 1, 4}, {1, 30, 2, 4}, {1, 25, 2, 2}, {1, 3, 1, 1}, {0, 200, 1, 1}};
  for (const Case& c : cases) {
    tv::tDEMHeader h = tv::NewDEMHeader();
    h.XYUnits = std::uint8_t(c.xyUnits);
    // SpacingX keeps its default of 30, so the 25 arc second case also proves that the rule goes
    // by SpacingY.
    h.SpacingY = std::uint8_t(c.spacing);
    h.DatumIndex = std::uint8_t(c.datum);
    tv::ApplyCoarseGridDatumRule(h);
    EXPECT_EQ(h.DatumIndex, c.expected) << c.xyUnits << "/" << c.spacing;
  }
}

}  // namespace
