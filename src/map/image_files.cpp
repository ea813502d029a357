#include "map/image_files.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/text.h"

namespace tv {

namespace {

// Picture rows painted and written at a time: enough for two painter
// threads to take a long run each, and at most 25 MB for the widest map.
constexpr int kBandLines = 512;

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

// Paints the picture band by band and hands each band to `write` on a
// second thread, so that one band is written while the next is painted.
// prepare(buffer, first, last) readies a band buffer of lineBytes per line
// and says where its rows go.
bool PaintAndWrite(int height, std::size_t lineBytes, bool bottomFirst,
                   const std::function<tRowTarget(std::uint8_t*, int, int)>& prepare,
                   const tBandPainter& paint,
                   const std::function<bool(const std::uint8_t*, std::size_t)>& write) {
  const int lines = std::min(height, kBandLines);
  std::vector<std::uint8_t> buffers[2];
  std::thread writer;
  bool written = true, ok = true;
  for (int done = 0, k = 0; done < height && ok; done += lines, k = 1 - k) {
    const int first = bottomFirst ? std::max(0, height - done - lines) : done;
    const int last = bottomFirst ? height - done : std::min(height, done + lines);
    buffers[k].resize(lineBytes * std::size_t(lines));
    std::uint8_t* band = buffers[k].data();
    ok = paint(first, last, prepare(band, first, last));
    if (writer.joinable()) writer.join();
    ok = ok && written;
    const std::size_t bytes = lineBytes * std::size_t(last - first);
    if (ok) writer = std::thread([&written, &write, band, bytes] { written = write(band, bytes); });
  }
  if (writer.joinable()) writer.join();
  return ok && written;
}

}  // namespace

bool WritePNG(const std::string& path, const tRGBImage& image, int level) {
  return !image.Empty() && WritePNG(path, image.Width(), image.Height(), RowsOf(image), level, true);
}

bool WriteBMP(const std::string& path, const tRGBImage& image) {
  return !image.Empty() && WriteBMP(path, image.Width(), image.Height(), RowsOf(image), true);
}

bool WritePNG(const std::string& path, int width, int height, const tBandPainter& paint, int level,
              bool sync) {
  if (width <= 0 || height <= 0) return false;
  AtomicFile file(path);
  if (!file.IsOpen()) return false;
  file.SetSync(sync);
  std::uint8_t ihdr[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0};  // 8-bit RGB, no interlace
  PutU32BE(ihdr, std::uint32_t(width));
  PutU32BE(ihdr + 4, std::uint32_t(height));
  if (!file.Write("\x89PNG\r\n\x1a\n", 8) || !PngChunk(file, "IHDR", ihdr, sizeof ihdr)) return false;

  // Each row behind its filter byte (0: none) goes through deflate; the
  // output leaves as an IDAT chunk whenever the buffer fills.
  z_stream z{};
  if (deflateInit(&z, level) != Z_OK) return false;
  std::vector<unsigned char> outBuf(1 << 20);
  auto flush = [&](int mode) {
    do {
      z.next_out = outBuf.data();
      z.avail_out = uInt(outBuf.size());
      if (deflate(&z, mode) == Z_STREAM_ERROR) return false;
      std::size_t n = outBuf.size() - z.avail_out;
      if (n && !PngChunk(file, "IDAT", outBuf.data(), n)) return false;
    } while (z.avail_out == 0);
    return true;
  };
  const std::size_t stride = std::size_t(width) * 3 + 1;
  bool ok = PaintAndWrite(
      height, stride, false,
      [&](std::uint8_t* band, int first, int last) {
        const std::size_t bytes = stride * std::size_t(last - first);
        std::memset(band, 255, bytes);
        for (std::size_t at = 0; at < bytes; at += stride) band[at] = 0;
        return tRowTarget{band + 1, std::ptrdiff_t(stride), first, false};
      },
      paint,
      [&](const std::uint8_t* band, std::size_t bytes) {
        z.next_in = const_cast<Bytef*>(band);
        z.avail_in = uInt(bytes);
        while (z.avail_in)
          if (!flush(Z_NO_FLUSH)) return false;
        return true;
      });
  ok = ok && flush(Z_FINISH);
  deflateEnd(&z);
  return ok && PngChunk(file, "IEND", nullptr, 0) && file.Commit();
}

bool WriteBMP(const std::string& path, int width, int height, const tBandPainter& paint, bool sync) {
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
  file.SetSync(sync);
  // Rows are stored bottom-up, blue-green-red: each band is painted in file
  // order and written in one piece, the lowest band first.
  const bool ok = PaintAndWrite(
      height, stride, true,
      [&](std::uint8_t* band, int first, int last) {
        const std::size_t lines = std::size_t(last - first);
        for (std::size_t k = 0; k < lines; ++k) {
          std::memset(band + k * stride, 255, rowBytes);
          std::memset(band + k * stride + rowBytes, 0, stride - rowBytes);
        }
        return tRowTarget{band + (lines - 1) * stride, -std::ptrdiff_t(stride), first, true};
      },
      paint, [&](const std::uint8_t* band, std::size_t bytes) { return file.Write(band, bytes); });
  return ok && file.Commit();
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
                    int pngLevel, bool sync) {
  std::string ext = SplitPath(path).ext;
  if (ext == ".PNG") return WritePNG(path, width, height, paint, pngLevel, sync);
  if (ext == ".BMP") return WriteBMP(path, width, height, paint, sync);
  return false;
}

}  // namespace tv
