// PNG data is deflated in pieces on the worker pool and joined into one
// zlib stream: any inflater must read back the exact bytes, whatever the
// bands the data came in, and the cuts must cost little ratio.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "map/band_deflater.h"
#include "map/image_files.h"
#include "shell/worker_pool.h"
#include "support/test_env.h"

namespace {

// Terrain-like bytes: long smooth runs with noise, so that deflate finds
// matches both near and 32 KB back.
std::vector<std::uint8_t> Picture(std::size_t n) {
  std::vector<std::uint8_t> data(n);
  std::mt19937 rng(5);
  for (std::size_t i = 0; i < n; ++i)
    data[i] = std::uint8_t((i / 3000) % 200 + (i % 7 == 0 ? rng() % 4 : 0) + ((i * 13) / 4096) % 3);
  return data;
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data, int level,
                                  const std::vector<std::size_t>& bands) {
  tv::tBandDeflater d(level);
  std::vector<std::uint8_t> out;
  std::size_t at = 0;
  for (std::size_t k = 0; at < data.size(); ++k) {
    const std::size_t n = std::min(bands.empty() ? data.size() : bands[k % bands.size()], data.size() - at);
    EXPECT_TRUE(d.Add(data.data() + at, n, out));
    at += n;
  }
  EXPECT_TRUE(d.Finish(out));
  return out;
}

TEST(BandDeflater, InflatesToTheInputForAnyBandsAndLevel) {
  struct Case {
    std::size_t bytes;
    int level;
    std::vector<std::size_t> bands;  // sizes of the Adds in turn; none: one Add
  };
  const Case cases[] = {
      {0, 6, {}},
      {1, 6, {}},
      {1000, 1, {7, 300}},
      {32767, 9, {}},
      {32769, 6, {32768, 1}},
      {(256u << 10) + 1, 6, {}},
      {3u << 20, 6, {}},
      {3u << 20, 0, {1u << 20}},
      {5u << 20, 1, {100000, 16, 2u << 20}},
      {5u << 20, 9, {(256u << 10) - 1}},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> data = Picture(c.bytes);
    for (int threads : {1, 0}) {
      tv::SetPoolThreadLimit(threads);
      const std::vector<std::uint8_t> packed = Deflate(data, c.level, c.bands);
      // uncompress checks the header and the Adler-32 as well.
      std::vector<std::uint8_t> back(data.size() + 1);
      uLongf size = uLongf(back.size());
      ASSERT_EQ(uncompress(back.data(), &size, packed.data(), uLong(packed.size())), Z_OK)
          << c.bytes << " bytes, level " << c.level << ", threads " << threads;
      back.resize(size);
      EXPECT_TRUE(back == data) << c.bytes << " bytes, level " << c.level;
      // Pieces primed with the 32 KB before them compress nearly as one
      // stream does.
      if (c.bytes > (1u << 20) && c.level > 0) {
        std::vector<std::uint8_t> whole(compressBound(uLong(data.size())));
        uLongf wholeSize = uLongf(whole.size());
        ASSERT_EQ(compress2(whole.data(), &wholeSize, data.data(), uLong(data.size()), c.level), Z_OK);
        EXPECT_LT(double(packed.size()), 1.02 * double(wholeSize) + 64) << c.bytes << " bytes, level " << c.level;
      }
    }
  }
  tv::SetPoolThreadLimit(0);
}

// GDAL, as a reader of its own, decodes a picture written in many bands to
// the picture's pixels.
TEST(BandDeflater, PeerReadsThePictureBack) {
  if (!tvtest::HaveCommand("gdal_translate")) GTEST_SKIP() << "gdal_translate is not installed";
  tvtest::TempDir dir;
  tv::tRGBImage image(1501, 997);
  std::mt19937 rng(3);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      image.Set(x, y, tv::tRGB{std::uint8_t(x / 6), std::uint8_t((x + y) % 256), std::uint8_t(rng() % 16 + y / 4)});
  tv::SetPictureBandBytes(300000);
  const bool written = tv::WritePNG(dir.File("p.png"), image, tv::kPngDefaultLevel);
  tv::SetPictureBandBytes(0);
  ASSERT_TRUE(written);
  ASSERT_EQ(tvtest::RunCommand("gdal_translate -q -of BMP " + dir.File("p.png") + " " + dir.File("p.bmp")), 0);
  tv::tRGBImage back;
  ASSERT_TRUE(tv::ReadBMP(dir.File("p.bmp"), back));
  EXPECT_EQ(back.Width(), image.Width());
  EXPECT_TRUE(back.Bytes() == image.Bytes());
}

}  // namespace
