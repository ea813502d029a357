#include "map/image_files.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "map/band_deflater.h"
#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/text.h"

namespace tv {

namespace {

// Bytes of picture painted and written at a time. Two bands are held (one
// painted while the other is written); a band of many lines lets each
// painter thread take a long run down the DEM's columns.
constexpr std::size_t kBandBytes = std::size_t(16) << 20;
// Read once as PaintAndWrite starts, so a change affects later pictures and not one already under
// way.
std::size_t gBandBytes = kBandBytes;

// Compressed bytes per IDAT chunk.
constexpr std::size_t kIDATBytes = std::size_t(1) << 20;

void PutU32BE(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v >> 24);
  p[1] = std::uint8_t(v >> 16);
  p[2] = std::uint8_t(v >> 8);
  p[3] = std::uint8_t(v);
}

// The length field counts the data alone, while the CRC covers the type and the data.
bool PngChunk(AtomicFile& file, const char* type, const void* data, std::size_t n) {
  std::uint8_t head[8], tail[4];
  PutU32BE(head, std::uint32_t(n));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  // IEND comes with null data, and crc32 given a null buffer returns its starting value, which
  // would discard the CRC of the type; hence the test.
  if (n) crc = crc32(crc, static_cast<const Bytef*>(data), uInt(n));
  PutU32BE(tail, std::uint32_t(crc));
  return file.Write(head, 8) && file.Write(data, n) && file.Write(tail, 4);
}

// Hands out the rows of a picture held in memory.
tBandPainter RowsOf(const tRGBImage& image) {
  // The picture is captured by reference and must outlive the painter; the wrappers below ensure
  // this because writing ends before they return. Three bytes are stored per pixel, so this
  // painter suits only calls without a colour table.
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

// Paints the picture band by band and hands each band to `write`. With
// `alongside` the writing runs on a second thread, so that one band is
// written while the next is painted; a writer that works on the worker pool
// itself (compression) runs after each band instead, so that painting and
// writing each have all the cores in turn.
// prepare(buffer, first, last) readies a band buffer of lineBytes per line
// and says where its rows go.
bool PaintAndWrite(int height, std::size_t lineBytes, bool bottomFirst, bool alongside,
                   const std::function<tRowTarget(std::uint8_t*, int, int)>& prepare,
                   const tBandPainter& paint,
                   const std::function<bool(const std::uint8_t*, std::size_t)>& write) {
  const int lines = int(std::clamp<std::size_t>(gBandBytes / lineBytes, 1, std::size_t(height)));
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
    if (ok && alongside) writer = std::thread([&written, &write, band, bytes] { written = write(band, bytes); });
    else if (ok) written = write(band, bytes);
  }
  if (writer.joinable()) writer.join();
  return ok && written;
}

// The index of white in an indexed picture's colour table (its pixels
// start white), or -1 when the table cannot serve.
int WhiteIndex(const tColourTable& colours) {
  if (colours.empty() || colours.size() > 256) return -1;
  auto it = std::find(colours.begin(), colours.end(), kWhite);
  return it == colours.end() ? -1 : int(it - colours.begin());
}

}  // namespace

void SetPictureBandBytes(std::size_t bytes) { gBandBytes = bytes ? bytes : kBandBytes; }

bool WritePNG(const std::string& path, const tRGBImage& image, int level) {
  return !image.Empty() && WritePNG(path, image.Width(), image.Height(), RowsOf(image), level, true);
}

bool WriteBMP(const std::string& path, const tRGBImage& image) {
  return !image.Empty() && WriteBMP(path, image.Width(), image.Height(), RowsOf(image), true);
}

bool WritePNG(const std::string& path, int width, int height, const tBandPainter& paint, int level,
              bool sync, const tColourTable& colours) {
  if (width <= 0 || height <= 0) return false;
  const bool indexed = !colours.empty();
  const int white = WhiteIndex(colours);
  if (indexed && white < 0) return false;
  const bool grey = indexed && IsGreyColourTable(colours);
  AtomicFile file(path);
  if (!file.IsOpen()) return false;
  file.SetSync(sync);
  // 8-bit samples, no interlace; colour type 2 RGB, 0 grey, 3 palette.
  std::uint8_t ihdr[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, std::uint8_t(!indexed ? 2 : grey ? 0 : 3), 0, 0, 0};
  PutU32BE(ihdr, std::uint32_t(width));
  PutU32BE(ihdr + 4, std::uint32_t(height));
  if (!file.Write("\x89PNG\r\n\x1a\n", 8) || !PngChunk(file, "IHDR", ihdr, sizeof ihdr)) return false;
  if (indexed && !grey) {
    std::vector<std::uint8_t> plte;
    for (const tRGB& c : colours) plte.insert(plte.end(), {c.r, c.g, c.b});
    if (!PngChunk(file, "PLTE", plte.data(), plte.size())) return false;
  }

  // Each row behind its filter byte (0: none) goes through deflate, a band
  // at a time on all cores; the output leaves as IDAT chunks.
  tBandDeflater deflater(level);
  std::vector<std::uint8_t> packed;
  auto emit = [&] {
    for (std::size_t at = 0; at < packed.size(); at += kIDATBytes)
      if (!PngChunk(file, "IDAT", packed.data() + at, std::min(kIDATBytes, packed.size() - at))) return false;
    packed.clear();
    return true;
  };
  const std::size_t stride = std::size_t(width) * (indexed ? 1 : 3) + 1;
  bool ok = PaintAndWrite(
      height, stride, false, false,
      [&](std::uint8_t* band, int first, int last) {
        const std::size_t bytes = stride * std::size_t(last - first);
        std::memset(band, indexed ? white : 255, bytes);
        for (std::size_t at = 0; at < bytes; at += stride) band[at] = 0;
        return tRowTarget{band + 1, std::ptrdiff_t(stride), first, false, indexed};
      },
      paint,
      [&](const std::uint8_t* band, std::size_t bytes) { return deflater.Add(band, bytes, packed) && emit(); });
  ok = ok && deflater.Finish(packed) && emit();
  return ok && PngChunk(file, "IEND", nullptr, 0) && file.Commit();
}

bool WriteBMP(const std::string& path, int width, int height, const tBandPainter& paint, bool sync,
              const tColourTable& colours) {
  if (width <= 0 || height <= 0) return false;
  const bool indexed = !colours.empty();
  const int white = WhiteIndex(colours);
  if (indexed && white < 0) return false;
  const std::size_t rowBytes = std::size_t(width) * (indexed ? 1 : 3);
  const std::size_t stride = (rowBytes + 3) & ~std::size_t(3);
  const std::size_t pixels = stride * height;
  // The colour table (blue, green, red, 0 each) sits between the header
  // and the pixels.
  const std::size_t offset = 54 + 4 * colours.size();
  if (pixels + offset > 0xFFFFFFFFu) return false;
  std::vector<std::uint8_t> h(offset);
  h[0] = 'B';
  h[1] = 'M';
  bytes::PutU32LE(h.data() + 2, std::uint32_t(offset + pixels));
  bytes::PutU32LE(h.data() + 10, std::uint32_t(offset));
  bytes::PutU32LE(h.data() + 14, 40);
  bytes::PutI32LE(h.data() + 18, width);
  bytes::PutI32LE(h.data() + 22, height);
  bytes::PutU16LE(h.data() + 26, 1);
  bytes::PutU16LE(h.data() + 28, indexed ? 8 : 24);
  bytes::PutU32LE(h.data() + 34, std::uint32_t(pixels));
  bytes::PutU32LE(h.data() + 38, 3780);  // 96 dpi
  bytes::PutU32LE(h.data() + 42, 3780);
  bytes::PutU32LE(h.data() + 46, std::uint32_t(colours.size()));
  for (std::size_t i = 0; i < colours.size(); ++i) {
    h[54 + 4 * i] = colours[i].b;
    h[55 + 4 * i] = colours[i].g;
    h[56 + 4 * i] = colours[i].r;
  }
  AtomicFile file(path);
  if (!file.IsOpen() || !file.Write(h.data(), h.size())) return false;
  file.SetSync(sync);
  // Rows are stored bottom-up, blue-green-red: each band is painted in file
  // order and written in one piece, the lowest band first.
  const bool ok = PaintAndWrite(
      height, stride, true, true,
      [&](std::uint8_t* band, int first, int last) {
        const std::size_t lines = std::size_t(last - first);
        for (std::size_t k = 0; k < lines; ++k) {
          std::memset(band + k * stride, indexed ? white : 255, rowBytes);
          std::memset(band + k * stride + rowBytes, 0, stride - rowBytes);
        }
        return tRowTarget{band + (lines - 1) * stride, -std::ptrdiff_t(stride), first, true, indexed};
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
  const int bits = bytes::U16LE(p + 28);
  // Bounding the height on both sides also makes negating it below free of overflow.
  if ((bits != 24 && bits != 8) || bytes::U32LE(p + 30) != 0 || w <= 0 || h == 0 ||
      w > 65535 || h > 65535 || h < -65535)
    return false;
  // An 8-bit picture's colour table follows the 40-byte information header;
  // indices past its end read as black.
  std::array<tRGB, 256> table{};
  if (bits == 8) {
    const std::uint32_t infoBytes = bytes::U32LE(p + 14);
    std::uint32_t used = bytes::U32LE(p + 46);
    // Zero means a full table of 256 in this format; larger counts are treated the same way.
    if (used == 0 || used > 256) used = 256;
    const std::size_t at = 14 + std::size_t(infoBytes);
    // The table must end before the pixels begin and within the data read.
    if (infoBytes < 40 || at + 4 * std::size_t(used) > std::min<std::size_t>(offset, data.size()))
      return false;
    for (std::uint32_t i = 0; i < used; ++i)
      table[i] = tRGB{p[at + 4 * i + 2], p[at + 4 * i + 1], p[at + 4 * i]};
  }
  bool topDown = h < 0;
  int height = topDown ? -h : h;
  std::size_t stride = (std::size_t(w) * (bits / 8) + 3) & ~std::size_t(3);
  // Testing the offset first keeps the unsigned subtraction from wrapping. `image` is replaced
  // only after this last check, so a refused file leaves the caller's picture as it was.
  if (offset > data.size() || data.size() - offset < stride * height) return false;
  image = tRGBImage(w, height);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* src = p + offset + stride * row;
    int y = topDown ? row : height - 1 - row;
    if (bits == 8)
      for (int x = 0; x < w; ++x) image.Set(x, y, table[src[x]]);
    else
      for (int x = 0; x < w; ++x) image.Set(x, y, tRGB{src[3 * x + 2], src[3 * x + 1], src[3 * x]});
  }
  return true;
}

// The comparison relies on SplitPath giving the extension in capitals with its dot. PNG uses the
// default level 6, and both formats are written with sync on.
bool WriteImageFile(const std::string& path, const tRGBImage& image) {
  std::string ext = SplitPath(path).ext;
  if (ext == ".PNG") return WritePNG(path, image);
  if (ext == ".BMP") return WriteBMP(path, image);
  return false;
}

// `pngLevel` has no effect on a BMP.
bool WriteImageFile(const std::string& path, int width, int height, const tBandPainter& paint,
                    int pngLevel, bool sync, const tColourTable& colours) {
  std::string ext = SplitPath(path).ext;
  if (ext == ".PNG") return WritePNG(path, width, height, paint, pngLevel, sync, colours);
  if (ext == ".BMP") return WriteBMP(path, width, height, paint, sync, colours);
  return false;
}

}  // namespace tv
