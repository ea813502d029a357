// Headers whose corner or extent lies off the globe for the grid kind and
// units they declare are refused before the geometry set-up turns them into
// latitudes and UTM squares; headers of real grids, the world grids that
// repeat columns past the date line included, are not.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/dem_placement_check.h"
#include "core/native_dem_file.h"
#include "core/reader_registry.h"
#include "core_test_support.h"
#include "shell/checked_integer.h"

namespace {

using tvtest::CoreTest;

// Builds a header from the defaults with the same spacing on both axes. The corner is in the
// header's own units, not in degrees: -118 * 3600 is 118 degrees west in arc seconds. The counts
// are narrowed to 16 bits, so they must not exceed 32767.
tv::tDEMHeader Header(std::uint8_t gridKind, std::uint8_t xyUnits, std::int32_t x, std::int32_t y,
                      int cols, int rows, std::uint8_t spacing, std::uint8_t datum = tv::kDatumWGS84) {
  tv::tDEMHeader h = tv::NewDEMHeader();
  h.GridKind = gridKind;
  h.XYUnits = xyUnits;
  h.SWCornerX = x;
  h.SWCornerY = y;
  h.ColCount = std::int16_t(cols);
  h.RowCount = std::int16_t(rows);
  h.SpacingX = h.SpacingY = spacing;
  h.DatumIndex = datum;
  return h;
}

TEST(DEMPlacementCheck, PlacementsOnAndOffTheGlobe) {
  struct Case {
    const char* what;
    tv::tDEMHeader header;
    bool placeable;
  };
  // The limit is the far edge, not just the corner. From 89 degrees, 1200 steps of 3 arc seconds
  // end exactly at 90 and pass, while 2 steps of 2 degrees end at 93 and fail. Longitude is
  // looser: 5419 steps of 5 arc minutes from -180 reach about 271.6 degrees east and are accepted.
  const Case cases[] = {
      {"1-degree DTED cell", Header(tv::kLatLongBasedGrid, tv::kXYArcSeconds, -118 * 3600, 33 * 3600, 1201, 1201, 3), true},
      {"cell touching the north pole", Header(tv::kLatLongBasedGrid, tv::kXYArcSeconds, 0, 89 * 3600, 121, 1201, 3), true},
      {"corner at the south pole", Header(tv::kLatLongBasedGrid, tv::kXYDegrees, 0, -90, 10, 10, 1), true},
      {"world grid repeating columns past the date line",
       Header(tv::kLatLongBasedGrid, tv::kXYArcMinutes, -180 * 60, -90 * 60, 5420, 2160, 5), true},
      {"UTM quad", Header(tv::kUTMBasedGrid, tv::kXYMeters, 420000, 3904800, 161, 161, 30), true},
      {"rectangular grid anywhere", Header(tv::kUTMBasedGrid, tv::kXYKilometres, 2000000000, 2000000000, 10, 10, 1, tv::kDatumRect), true},
      {"geographic grid in metres", Header(tv::kLatLongBasedGrid, tv::kXYMeters, 420000, 1962934271, 3, 2, 1), false},
      {"corner past the pole", Header(tv::kLatLongBasedGrid, tv::kXYArcSeconds, 0, 91 * 3600, 3, 2, 1), false},
      {"grid running over the pole", Header(tv::kLatLongBasedGrid, tv::kXYDegrees, 0, 89, 3, 3, 2), false},
      {"corner far east", Header(tv::kLatLongBasedGrid, tv::kXYArcSeconds, 2000000000, 0, 3, 2, 1), false},
      {"UTM corner off the globe", Header(tv::kUTMBasedGrid, tv::kXYMeters, 500, 2000000000, 3, 2, 1), false},
      {"spacing unit no header holds", Header(tv::kUTMBasedGrid, 161, 0, 0, 7, 5, 1, tv::kDatumLamAzS), false},
  };
  // An empty text means the header can be placed; otherwise the text is the reason, which is
  // printed when a case fails.
  for (const Case& c : cases)
    EXPECT_EQ(tv::DEMPlacementProblem(c.header).empty(), c.placeable)
        << c.what << ": " << tv::DEMPlacementProblem(c.header);
}

class NativePlacementTest : public CoreTest {};

// The inputs the native reader's fuzz target found, kept among its seeds.
TEST_F(NativePlacementTest, TheFuzzedHeadersAreRefusedWithTheReason) {
  // The seeds are read from the source tree, so the test needs that folder at run time; the
  // iterator throws if it is missing.
  const std::filesystem::path seeds = std::filesystem::path(TOLVANE_SOURCE_DIR) / "fuzz/seeds/native_reader";
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    tv::tDEMDataSet dem;
    // Reading directly, without LoadDEM, returns the reason in the result, so no message is
    // scripted here.
    const tv::tReadResult result = tv::ReadDEMFile(dem, entry.path().string());
    EXPECT_EQ(result.outcome, tv::tReadOutcome::Failed) << entry.path();
    const std::string& why = result.reason;
    // Finding the prefix at position 0 is a starts-with test; the rest of the text may vary with
    // the seed.
    EXPECT_EQ(why.rfind("Native DEM header refused: ", 0), 0u) << entry.path() << ": " << why;
    ++read;
  }
  // Guards against an empty folder passing unnoticed. Adding or removing a seed means changing
  // this number.
  EXPECT_EQ(read, 5);
}

TEST(CheckedInteger, ValuesTheTypeCannotHoldAreRefused) {
  // The fraction is dropped before the range matters, so values less than one beyond the limit
  // still fit, and -12.7 becomes -12 rather than -13.
  EXPECT_EQ(tv::CheckedInteger<std::int32_t>(2147483647.9), 2147483647);
  // The lowest value is written as a subtraction because 2147483648 is too large for a 32-bit int
  // literal.
  EXPECT_EQ(tv::CheckedInteger<std::int32_t>(-2147483648.5), -2147483647 - 1);
  EXPECT_EQ(tv::CheckedInteger<std::int32_t>(-12.7), -12);
  EXPECT_EQ(tv::CheckedInteger<std::int32_t>(2147483648.0), std::nullopt);
  EXPECT_EQ(tv::CheckedInteger<std::int32_t>(-2147483649.0), std::nullopt);
  EXPECT_EQ(tv::CheckedInteger<std::int32_t>(2e14), std::nullopt);
  EXPECT_EQ(tv::CheckedInteger<std::int16_t>(32768.0), std::nullopt);
  EXPECT_EQ(tv::CheckedInteger<std::uint8_t>(-1.0), std::nullopt);
  EXPECT_EQ(tv::CheckedInteger<std::int64_t>(9.3e18), std::nullopt);
  // NaN compares false with any bound, so a check written as "refuse if below or above" would let
  // it through to a cast whose result is undefined.
  EXPECT_EQ(tv::CheckedInteger<std::int32_t>(std::nan("")), std::nullopt);
  EXPECT_EQ(tv::CheckedInteger<std::int32_t>(INFINITY), std::nullopt);
}

}  // namespace
