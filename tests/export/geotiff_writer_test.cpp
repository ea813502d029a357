// The GeoTIFF export's choice of coordinate system and its refusals; the
// files themselves are judged by GDAL in tests/commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "core/core_test_support.h"
#include "core/dem_projection.h"
#include "export/geotiff_georef.h"
#include "export/geotiff_writer.h"
#include "export/usgs_placement.h"

namespace {

// Checks the georeferencing from the single lookup up to the whole export. Tables of datum, zone
// and hemisphere are first matched to EPSG numbers, with 0 standing for no code. A small grid's
// header is then turned into a placement, whose key list and tie point are read back number by
// number. Last, WriteGeoTIFF itself is handed systems it cannot describe and has to return false
// with a reason.
TEST(GeoTIFFSystems, EPSGCodesOfUTMZonesAndDatums) {
  struct Case {
    tv::tUSGSDatum datum;
    int zone;
    bool south;
    int code;
  } const cases[] = {
      {tv::tUSGSDatum::WGS84, 32, false, 32632}, {tv::tUSGSDatum::WGS84, 1, true, 32701},
      {tv::tUSGSDatum::WGS72, 60, true, 32360},  {tv::tUSGSDatum::NAD27, 17, false, 26717},
      {tv::tUSGSDatum::NAD27, 2, false, 0},      {tv::tUSGSDatum::NAD83, 23, false, 26923},
      {tv::tUSGSDatum::NAD83, 10, true, 0},      {tv::tUSGSDatum::PuertoRico, 19, false, 0},
      {tv::tUSGSDatum::WGS84, 61, false, 0},     {tv::tUSGSDatum::Unnamed, 17, false, 0},
  };
  // A zone's code is a base plus the zone number: WGS84 zone 32 north gives 32600 + 32, zone 1
  // south 32700 + 1.
  for (const Case& c : cases)
    EXPECT_EQ(tv::UTMSystemCode(int(c.datum), c.zone, c.south), c.code) << c.zone << " " << int(c.datum);
  EXPECT_EQ(tv::GeographicSystemCode(int(tv::tUSGSDatum::NAD83)), 4269);
  EXPECT_EQ(tv::GeographicSystemCode(int(tv::tUSGSDatum::Unnamed)), 0);
}

class GeoTIFFPlacement : public tvtest::CoreTest {};

TEST_F(GeoTIFFPlacement, ZoneWithoutACombinedCodeIsTheDatumWithTheZonesProjection) {
  auto dem = tvtest::MakeGrid(5, 4, [](int c, int r) { return c + r; });
  ASSERT_TRUE(dem);
  // NAD83 has no combined code south of the equator (the table above expects 0), so this header
  // forces the datum and the projection to be given apart.
  dem->DEMHeader.DatumIndex = tv::kDatumNAD83;
  dem->DEMHeader.UTMZone = 10;
  dem->DEMHeader.Hemisphere = 'S';
  dem->DEMHeader.SpacingX = dem->DEMHeader.SpacingY = 30;
  tv::tGeoTIFFPlacement p;
  std::string why;
  ASSERT_TRUE(tv::GeoTIFFPlacementOf(*dem, p, why)) << why;
  EXPECT_EQ(p.geographicCode, 4269);
  EXPECT_EQ(p.utmZone, 10);
  EXPECT_TRUE(p.south);
  // (id, location, count, value) after the four header shorts, in order.
  std::map<int, int> keys;
  // Ids must rise strictly, as GeoTIFF asks. The first is compared with 0, since the four shorts
  // before it are the header.
  for (std::size_t i = 4; i + 3 < p.keys.size(); i += 4) {
    EXPECT_LT(i == 4 ? 0 : p.keys[i - 4], p.keys[i]);
    keys[p.keys[i]] = p.keys[i + 3];
  }
  EXPECT_EQ(keys[tv::geokey::kProjectedCSType], tv::geokey::kUserDefined);
  // The southern UTM projections are numbered 16100 plus the zone, here 10.
  EXPECT_EQ(keys[tv::geokey::kProjection], 16110);
  EXPECT_EQ(keys[tv::geokey::kGeographicType], 4269);
  // The fourth header short counts the keys. An id stored twice would collapse in the map and
  // break the equality.
  EXPECT_EQ(p.keys[3], keys.size());
  // Pixel (0, 0) is the north-west post's cell: half a cell outside it.
  EXPECT_DOUBLE_EQ(p.tieX, 500000 - 15);
  EXPECT_DOUBLE_EQ(p.tieY, 4000000 + 3 * 30 + 15);
}

TEST_F(GeoTIFFPlacement, SystemsWithoutAGeoTIFFDescriptionAreRefused) {
  struct NoCode : tv::tDEMProjectionBase {
    bool ProjectRad(double, double, double&, double&) const override { return false; }
    bool UnprojectM(double, double, double&, double&) const override { return false; }
  };
  auto local = tvtest::MakeGrid(3, 3, [](int, int) { return 1; });
  local->DEMHeader.DatumIndex = tv::kDatumLocal;
  auto projected = tvtest::MakeGrid(3, 3, [](int, int) { return 1; });
  projected->DEMProjection = std::make_unique<NoCode>();
  struct Case {
    const char* what;
    tv::tDEMDataSet* dem;
    const char* whyHas;
  } const cases[] = {
      {"a local datum", local.get(), "has no GeoTIFF code"},
      {"a projection without an EPSG code", projected.get(), "no EPSG code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A real open file, so the refusal has to come from the DEM's system and not from a missing
    // file.
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::string why;
    EXPECT_FALSE(tv::WriteGeoTIFF(*c.dem, tv::tGeoTIFFSampleType::Int16StoredUnit, f, why));
    EXPECT_NE(why.find(c.whyHas), std::string::npos) << why;
    std::fclose(f);
  }
}

}  // namespace
