#include "map/image_files.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <vector>

#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/text.h"

namespace tv {

namespace {

// Picture rows painted and written at a time: a few megabytes even for the
// widest map.
constexpr int kBandLines = 400;

void PutU32BE(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v >> 24);
  p[1] = std::uint8_t(v >> 16);
  p[2] = std::uint8_t(v >> 8);
  p[3] = std::uint8_t(v);
}

bool PngChunk(AtomicFile& file, const char* type, const void* data, std::size_t n) {
  std::uint8_t head[8], tail[4];
  PutU32BE(head, std::uint32_t(n));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  if (n) crc = crc32(crc, static_cast<const Bytef*>(data), uInt(n));
  PutU32BE(tail, std::uint32_t(crc));
  return file.Write(head, 8) && file.Write(data, n) && file.Write(tail, 4);
}

// Hands out the rows of a picture held in memory.
tBandPainter RowsOf(const tRGBImage& image) {
  return [&image](int first, int last, const tRowTarget& t) {
    for (int y = first; y < last; ++y) {
      const std::uint8_t* src = image.Row(y);
      std::uint8_t* dst = t.Row(y);
      if (!t.bgr) {
        std::memcpy(dst, src, image.RowBytes());
        continue;
      }
      for (int x = 0; x < image.Width(); ++x) {
        dst[3 * x] = src[3 * x + 2];
        dst[3 * x + 1] = src[3 * x + 1];
        dst[3 * x + 2] = src[3 * x];
      }
    }
    return true;
  };
}

}  // namespace

bool WritePNG(const std::string& path, const tRGBImage& image, int level) {
  return !image.Empty() && WritePNG(path, image.Width(), image.Height(), RowsOf(image), level);
}

bool WriteBMP(const std::string& path, const tRGBImage& image) {
  return !image.Empty() && WriteBMP(path, image.Width(), image.Height(), RowsOf(image));
}

bool WritePNG(const std::string& path, int width, int height, const tBandPainter& paint, int level) {
  if (width <= 0 || height <= 0) return false;
  AtomicFile file(path);
  if (!file.IsOpen()) return false;
  std::uint8_t ihdr[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0};  // 8-bit RGB, no interlace
  PutU32BE(ihdr, std::uint32_t(width));
  PutU32BE(ihdr + 4, std::uint32_t(height));
  if (!file.Write("\x89PNG\r\n\x1a\n", 8) || !PngChunk(file, "IHDR", ihdr, sizeof ihdr)) return false;

  // Each row behind its filter byte (0: none) goes through deflate; the
  // output leaves as an IDAT chunk whenever the buffer fills.
  z_stream z{};
  if (deflateInit(&z, level) != Z_OK) return false;
  std::vector<unsigned char> outBuf(1 << 20);
  bool ok = true;
  auto flush = [&](int mode) {
    do {
      z.next_out = outBuf.data();
      z.avail_out = uInt(outBuf.size());
      if (deflate(&z, mode) == Z_STREAM_ERROR) {
        ok = false;
        return;
      }
      std::size_t n = outBuf.size() - z.avail_out;
      if (n) ok = ok && PngChunk(file, "IDAT", outBuf.data(), n);
    } while (z.avail_out == 0 && ok);
  };
  const std::size_t stride = std::size_t(width) * 3 + 1;
  std::vector<std::uint8_t> band(stride * std::size_t(std::min(height, kBandLines)));
  for (int first = 0; first < height && ok; first += kBandLines) {
    const int last = std::min(height, first + kBandLines);
    const std::size_t bytes = stride * std::size_t(last - first);
    std::memset(band.data(), 255, bytes);
    for (std::size_t at = 0; at < bytes; at += stride) band[at] = 0;
    ok = paint(first, last, tRowTarget{band.data() + 1, std::ptrdiff_t(stride), first, false});
    z.next_in = band.data();
    z.avail_in = uInt(bytes);
    while (z.avail_in && ok) flush(Z_NO_FLUSH);
  }
  if (ok) flush(Z_FINISH);
  deflateEnd(&z);
  return ok && PngChunk(file, "IEND", nullptr, 0) && file.Commit();
}

bool WriteBMP(const std::string& path, int width, int height, const tBandPainter& paint) {
  if (width <= 0 || height <= 0) return false;
  const std::size_t rowBytes = std::size_t(width) * 3;
  const std::size_t stride = (rowBytes + 3) & ~std::size_t(3);
  const std::size_t pixels = stride * height;
  if (pixels + 54 > 0xFFFFFFFFu) return false;
  std::array<std::uint8_t, 54> h{};
  h[0] = 'B';
  h[1] = 'M';
  bytes::PutU32LE(h.data() + 2, std::uint32_t(54 + pixels));
  bytes::PutU32LE(h.data() + 10, 54);
  bytes::PutU32LE(h.data() + 14, 40);
  bytes::PutI32LE(h.data() + 18, width);
  bytes::PutI32LE(h.data() + 22, height);
  bytes::PutU16LE(h.data() + 26, 1);
  bytes::PutU16LE(h.data() + 28, 24);
  bytes::PutU32LE(h.data() + 34, std::uint32_t(pixels));
  bytes::PutU32LE(h.data() + 38, 3780);  // 96 dpi
  bytes::PutU32LE(h.data() + 42, 3780);
  AtomicFile file(path);
  if (!file.IsOpen() || !file.Write(h.data(), h.size())) return false;
  // Rows are stored bottom-up, blue-green-red: each band is painted in file
  // order and written in one piece, the lowest band first.
  std::vector<std::uint8_t> band(stride * std::size_t(std::min(height, kBandLines)));
  for (int last = height; last > 0;) {
    const int first = std::max(0, last - kBandLines);
    const std::size_t lines = std::size_t(last - first);
    for (std::size_t k = 0; k < lines; ++k) {
      std::memset(band.data() + k * stride, 255, rowBytes);
      std::memset(band.data() + k * stride + rowBytes, 0, stride - rowBytes);
    }
    const tRowTarget target{band.data() + (lines - 1) * stride, -std::ptrdiff_t(stride), first, true};
    if (!paint(first, last, target) || !file.Write(band.data(), lines * stride)) return false;
    last = first;
  }
  return file.Commit();
}

bool ReadBMP(const std::string& path, tRGBImage& image) {
  std::string data;
  if (!ReadWholeFile(path, data) || data.size() < 54 || data[0] != 'B' || data[1] != 'M')
    return false;
  const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
  std::uint32_t offset = bytes::U32LE(p + 10);
  std::int32_t w = bytes::I32LE(p + 18), h = bytes::I32LE(p + 22);
  if (bytes::U16LE(p + 28) != 24 || bytes::U32LE(p + 30) != 0 || w <= 0 || h == 0 ||
      w > 65535 || h > 65535 || h < -65535)
    return false;
  bool topDown = h < 0;
  int height = topDown ? -h : h;
  std::size_t stride = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
  if (offset > data.size() || data.size() - offset < stride * height) return false;
  image = tRGBImage(w, height);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* src = p + offset + stride * row;
    int y = topDown ? row : height - 1 - row;
    for (int x = 0; x < w; ++x) image.Set(x, y, tRGB{src[3 * x + 2], src[3 * x + 1], src[3 * x]});
  }
  return true;
}

bool WriteImageFile(const std::string& path, const tRGBImage& image) {
  std::string ext = SplitPath(path).ext;
  if (ext == ".PNG") return WritePNG(path, image);
  if (ext == ".BMP") return WriteBMP(path, image);
  return false;
}

bool WriteImageFile(const std::string& path, int width, int height, const tBandPainter& paint,
                    int pngLevel) {
  std::string ext = SplitPath(path).ext;
  if (ext == ".PNG") return WritePNG(path, width, height, paint, pngLevel);
  if (ext == ".BMP") return WriteBMP(path, width, height, paint);
  return false;
}

}  // namespace tv
