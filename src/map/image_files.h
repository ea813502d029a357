// Map pictures as files without the window: PNG (deflated with zlib) and
// uncompressed BMP. The windowed program adds JPEG and GIF in map/gui.
#pragma once

#include <functional>
#include <string>

#include "map/rgb_image.h"

namespace tv {

// zlib compression level of PNG pictures, 0..9; 6 is zlib's usual balance.
constexpr int kPngDefaultLevel = 6;
bool WritePNG(const std::string& path, const tRGBImage& image, int level = kPngDefaultLevel);
bool WriteBMP(const std::string& path, const tRGBImage& image);

// Paints the rows [first, last) of a picture into a target whose pixels
// start white; false stops the writing (nothing is written then).
using tBandPainter = std::function<bool(int first, int last, const tRowTarget& target)>;
// A width × height picture painted band by band while it is written, so
// that it is never held whole; one band is written while the next is
// painted. Bands of a BMP come bottom first. Without `sync` the file still
// replaces its target whole or not at all, but is not forced onto the disk
// first (see AtomicFile::SetSync).
// With a colour table of at most 256 colours, white among them, the
// picture is painted as indices into it and stored one byte a pixel: a
// grey PNG for GreyColourTable(), else a PNG with a palette, and an 8-bit
// BMP with the table. Decoded, it is the same picture as in 24 bits.
bool WritePNG(const std::string& path, int width, int height, const tBandPainter& paint, int level,
              bool sync, const tColourTable& colours = {});
bool WriteBMP(const std::string& path, int width, int height, const tBandPainter& paint, bool sync,
              const tColourTable& colours = {});
// Bytes of picture painted at a time by the two above (0: the default of
// 16 MB); a small value makes even a small picture many bands.
void SetPictureBandBytes(std::size_t bytes);
// An uncompressed 24-bit or 8-bit BMP (as WriteBMP writes); false for
// anything else.
bool ReadBMP(const std::string& path, tRGBImage& image);
// By the extension (".png" or ".bmp", any case). False for other extensions
// or when writing fails.
bool WriteImageFile(const std::string& path, const tRGBImage& image);
// The same for a picture painted while written; PNG at `pngLevel`.
bool WriteImageFile(const std::string& path, int width, int height, const tBandPainter& paint,
                    int pngLevel = kPngDefaultLevel, bool sync = true, const tColourTable& colours = {});

}  // namespace tv
