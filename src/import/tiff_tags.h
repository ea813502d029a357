// The TIFF and GeoTIFF tag numbers the reader looks at, shared by its
// structure, registration and DEM parts.
#pragma once

#include <cstdint>
#include <string>

#include "shell/text.h"

namespace tv::tiff {

// Tags.
enum : std::uint16_t {
  kNewSubfileType = 254, kImageWidth = 256, kImageLength = 257, kBitsPerSample = 258,
  kCompression = 259, kPhotometric = 262, kStripOffsets = 273, kOrientation = 274,
  kSamplesPerPixel = 277, kRowsPerStrip = 278, kStripByteCounts = 279, kMinSampleValue = 280,
  kMaxSampleValue = 281, kPlanarConfig = 284, kPredictor = 317, kTileWidth = 322,
  kTileLength = 323, kTileOffsets = 324, kTileByteCounts = 325, kExtraSamples = 338,
  kSampleFormat = 339, kSMinSampleValue = 340, kSMaxSampleValue = 341,
  kModelPixelScale = 33550, kModelTiePoint = 33922, kModelTransformation = 34264,
  kGeoKeyDirectory = 34735, kGeoDoubleParams = 34736, kGeoAsciiParams = 34737,
  kGDALMetadata = 42112, kGDALNoData = 42113, kLercParameters = 50674,
};

// Field types.
enum : std::uint16_t {
  kTypeByte = 1, kTypeASCII = 2, kTypeShort = 3, kTypeLong = 4, kTypeRational = 5,
  kTypeSByte = 6, kTypeUndefined = 7, kTypeSShort = 8, kTypeSLong = 9, kTypeSRational = 10,
  kTypeFloat = 11, kTypeDouble = 12, kTypeIFD = 13, kTypeLong8 = 16, kTypeSLong8 = 17,
  kTypeIFD8 = 18,
};

// The version word after the byte order mark.
constexpr int kClassicTIFFVersion = 42, kBigTIFFVersion = 43;

// A real for the listing: up to `decimals` places, no padding.
inline std::string ListingReal(double v, int decimals = 8) {
  return Trim(RealToText(v, 18, decimals, false));
}

}  // namespace tv::tiff
