// Map pictures painted band by band straight into their files, in 24 bits
// and one byte a pixel, decode to the picture DrawMap paints whole; the
// shaded-relief table gives the formula's values.
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "map/image_files.h"
#include "map/map_draw.h"
#include "map/painters.h"
#include "map/relief.h"
#include "map_test_support.h"
#include "shell/bytes.h"

namespace {

using tvtest::MapTest;
using tv::tRGB;

std::uint32_t U32BE(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The PNGs WritePNG makes (8-bit samples, no interlace, filter 0 on every
// row; grey, RGB or palette) as a picture, and their colour type.
bool DecodePNG(const std::string& path, tv::tRGBImage& image, int& colourType) {
  const std::string data = tvtest::ReadFile(path);
  const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
  if (data.size() < 8 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
  int w = 0, h = 0;
  std::vector<tRGB> palette;
  std::string deflated;
  for (std::size_t at = 8; at + 12 <= data.size();) {
    const std::uint32_t n = U32BE(p + at);
    const std::string type = data.substr(at + 4, 4);
    const std::uint8_t* body = p + at + 8;
    if (type == "IHDR") {
      w = int(U32BE(body));
      h = int(U32BE(body + 4));
      colourType = body[9];
      if (body[8] != 8 || body[12] != 0) return false;
    } else if (type == "PLTE") {
      for (std::uint32_t i = 0; i + 2 < n; i += 3) palette.push_back(tRGB{body[i], body[i + 1], body[i + 2]});
    } else if (type == "IDAT") {
      deflated.append(data, at + 8, n);
    }
    at += 12 + n;
  }
  const int channels = colourType == 2 ? 3 : 1;
  const std::size_t stride = std::size_t(w) * channels + 1;
  std::vector<std::uint8_t> raw(stride * h);
  uLongf size = uLongf(raw.size());
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(deflated.data()),
                 uLong(deflated.size())) != Z_OK ||
      size != raw.size())
    return false;
  image = tv::tRGBImage(w, h);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = raw.data() + y * stride;
    if (row[0] != 0) return false;
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* s = row + 1 + x * channels;
      if (colourType == 2)
        image.Set(x, y, tRGB{s[0], s[1], s[2]});
      else if (colourType == 0)
        image.Set(x, y, tRGB{s[0], s[0], s[0]});
      else if (s[0] < palette.size())
        image.Set(x, y, palette[s[0]]);
      else
        return false;
    }
  }
  return true;
}

// Bits a pixel of a BMP file.
int BMPBits(const std::string& path) {
  const std::string data = tvtest::ReadFile(path);
  return data.size() < 54 ? 0 : tv::bytes::U16LE(reinterpret_cast<const std::uint8_t*>(data.data()) + 28);
}

// The map's picture painted band by band into `path` as tolvane-cli render
// does, in one byte a pixel when the painter offers a colour table and
// `indexed` is set; the table is handed back.
bool PaintIntoFile(tv::tMapDraw& map, const std::string& path, bool indexed, tv::tColourTable& colours) {
  tv::tRowPainter paint;
  std::string caption;
  if (!map.StartDraw(paint, caption, &colours)) return false;
  if (!indexed) colours.clear();
  const int h = map.MapHeight;
  int painted = 0;
  return tv::WriteImageFile(
      path, map.MapWidth, h,
      [&](int first, int last, const tv::tRowTarget& target) {
        bool go = !paint || tv::ForEachLineBlock(first, last, h, painted, [&](int a, int b) { paint(a, b, target); });
        painted += last - first;
        return go;
      },
      1, false, colours);
}

TEST_F(MapTest, PictureFilesPaintedByBandsDecodeToTheWholePicture) {
  tv::Settings().MapGridKind = 3;  // the painted map area alone, no grid over it
  // Missing cells in a corner and a lake (a flat patch) in the middle.
  auto terrain = [](int x, int y) {
    if (x + y < 6) return int(tv::kMissingElev);
    if (x > 20 && x < 30 && y > 20 && y < 30) return 400;
    return int(300 + 250 * std::sin(x / 9.0) * std::cos(y / 7.0) + 3 * ((x * 7 + y * 5) % 11));
  };
  struct Case {
    const char* what;
    int type, cols, rows, width, height;  // picture size 0: 1:1
    std::uint32_t missingColour;
    bool lakes;
    int bits;  // of the BMP when offered one byte a pixel
  };
  const Case cases[] = {
      {"shaded relief, 1:1", tv::kMapReflectance, 61, 47, 0, 0, 0, false, 8},
      {"shaded relief, odd size", tv::kMapReflectance, 61, 47, 37, 29, 0x808080, false, 8},
      {"shaded relief, lime for missing", tv::kMapReflectance, 61, 47, 0, 0, 0x00FF00, false, 24},
      {"shaded relief, tiny grid", tv::kMapReflectance, 3, 4, 5, 7, 0, false, 8},
      {"shaded relief, zoomed out", tv::kMapReflectance, 250, 180, 51, 35, 0, false, 8},
      {"chroma depth", tv::kMapElevChroma, 61, 47, 0, 0, 0, false, 8},
      {"grey scale", tv::kMapElevGrey, 61, 47, 45, 45, 0x404040, false, 8},
      {"terrain with lakes", tv::kMapElevTerrain, 61, 47, 0, 0, 0, true, 8},
      {"interpolated grey", tv::kMapElevGreyInterp, 61, 47, 0, 0, 0, false, 24},
      {"slope", tv::kMapSlope, 61, 47, 0, 0, 0, false, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tv::Settings().MissingColour = c.missingColour;
    tv::Settings().LakeCheck = c.lakes;
    int slot = AddGrid(c.cols, c.rows, terrain);
    tv::tMapDraw whole;
    whole.SetDEMOnMap(slot, c.type);
    whole.MapType = std::uint8_t(c.type);
    whole.SetMapSize(c.width, c.height);
    tv::tRGBImage bmp;
    std::string caption;
    ASSERT_TRUE(whole.DrawMap(bmp, caption));
    const tv::tRGBImage want = bmp.Crop(whole.LeftMargin, 0, whole.MapWidth, whole.MapHeight);

    for (std::size_t bandBytes : {std::size_t(0), std::size_t(100)}) {  // one band; a line or two each
      tv::SetPictureBandBytes(bandBytes);
      for (bool indexed : {false, true}) {
        SCOPED_TRACE(std::string(indexed ? "one byte a pixel" : "24 bits") + (bandBytes ? ", bands" : ""));
        // A fresh map for each file: sizing a map again may move its area.
        auto freshMap = [&] {
          auto map = std::make_unique<tv::tMapDraw>();
          map->SetDEMOnMap(slot, c.type);
          map->MapType = std::uint8_t(c.type);
          map->SetMapSize(c.width, c.height);
          return map;
        };
        tv::tColourTable colours;
        ASSERT_TRUE(PaintIntoFile(*freshMap(), dir.File("map.bmp"), indexed, colours));
        EXPECT_EQ(BMPBits(dir.File("map.bmp")), indexed ? c.bits : 24);
        tv::tRGBImage got;
        ASSERT_TRUE(tv::ReadBMP(dir.File("map.bmp"), got));
        EXPECT_EQ(got.Width(), want.Width());
        EXPECT_EQ(got.Bytes(), want.Bytes());

        ASSERT_TRUE(PaintIntoFile(*freshMap(), dir.File("map.png"), indexed, colours));
        int colourType = -1;
        ASSERT_TRUE(DecodePNG(dir.File("map.png"), got, colourType));
        const bool grey = indexed && tv::IsGreyColourTable(colours);
        EXPECT_EQ(colourType, !indexed || c.bits == 24 ? 2 : grey ? 0 : 3);
        EXPECT_EQ(got.Bytes(), want.Bytes());
      }
    }
    tv::SetPictureBandBytes(0);
    tv::CloseDEM(slot);
  }
  tv::Settings().MissingColour = 0;
  tv::Settings().LakeCheck = false;
}

TEST(PictureFiles, IndexedWritersRefuseATableWithoutWhite) {
  tvtest::TempDir dir;
  const tv::tColourTable noWhite = {tRGB{1, 2, 3}};
  auto paint = [](int, int, const tv::tRowTarget&) { return true; };
  EXPECT_FALSE(tv::WriteBMP(dir.File("a.bmp"), 4, 4, paint, false, noWhite));
  EXPECT_FALSE(tv::WritePNG(dir.File("a.png"), 4, 4, paint, 1, false, noWhite));
}

TEST_F(MapTest, ShadedReliefTableEqualsTheFormulaOnLargeMaps) {
  tv::Settings().MapGridKind = 3;  // the painted map area alone, no grid over it
  // Cliffs steeper than the table reaches, and missing cells, on maps of
  // more than a million pixels (where the painter uses its table), at 1:1
  // and zoomed out.
  struct Case { int cols, rows, width, height; };
  const Case cases[] = {{1100, 1000, 1099, 999}, {2200, 2000, 1100, 1000}};
  for (const Case& c : cases) {
    int slot = AddGrid(c.cols, c.rows, [](int x, int y) {
      if ((x / 97 + y / 89) % 13 == 5 && x % 97 < 4) return int(tv::kMissingElev);
      return int(800 + 600 * std::sin(x / 40.0) * std::cos(y / 55.0) + ((x / 150) % 2) * 400 + (x * 3 + y) % 7);
    });
    tv::tMapDraw map;
    map.SetDEMOnMap(slot, tv::kMapReflectance);
    map.MapType = tv::kMapReflectance;
    map.SetMapSize(c.width, c.height);
    tv::tRGBImage bmp;
    std::string caption;
    ASSERT_TRUE(map.DrawMap(bmp, caption));
    ASSERT_GE(double(map.MapWidth) * map.MapHeight, double(1 << 20));
    const tv::tDEMDataSet& dem = *tv::OpenDEMs(slot);
    const auto terms = tv::PrepareRelief(dem, tv::Settings().SunAzimuth, tv::Settings().SunElevation,
                                         tv::Settings().VertExag);
    int wrong = 0, missing = 0, steep = 0;
    for (int y = 0; y < map.MapHeight; ++y)
      for (int x = 0; x < map.MapWidth; ++x) {
        const long col = std::lrint(x * map.ColsPerPixel + map.GridColMin);
        const int r = map.RowLookup[y];
        tRGB want = tv::kWhite;  // off the grid's last column: not painted
        if (col < long(std::trunc(map.GridColMax))) {
          const int v = tv::ReflectanceValue(dem, terms, int(col), r);
          missing += v == tv::kNoValue;
          want = v == tv::kNoValue ? tv::kBlack : tRGB{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)};
          if (v != tv::kNoValue && std::abs(dem.Z(int(col) + 1, r) - dem.Z(int(col) - 1, r)) > 64) ++steep;
        }
        wrong += bmp.Get(x + map.LeftMargin, y) != want;
      }
    EXPECT_EQ(wrong, 0) << c.cols << " x " << c.rows;
    EXPECT_GT(missing, 0);
    EXPECT_GT(steep, 0);
    tv::CloseDEM(slot);
  }
}

}  // namespace
