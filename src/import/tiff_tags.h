// The TIFF and GeoTIFF codes the reader looks at, by name: tag numbers,
// field types, the values of the image tags it interprets (compression,
// predictor, sample format, planar configuration, orientation, subfile
// type) and the GeoKeys of the registration. Shared by the directory, the
// block decoding, the DEM filling and the registration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/text.h"

namespace tv::tiff {

// Tags.
enum : std::uint16_t {
  kNewSubfileType = 254, kSubfileType = 255, kImageWidth = 256, kImageLength = 257,
  kBitsPerSample = 258, kCompression = 259, kPhotometric = 262, kThreshholding = 263,
  kCellWidth = 264, kCellLength = 265, kFillOrder = 266, kImageDescription = 270,
  kStripOffsets = 273, kOrientation = 274, kSamplesPerPixel = 277, kRowsPerStrip = 278,
  kStripByteCounts = 279, kMinSampleValue = 280, kMaxSampleValue = 281, kXResolution = 282,
  kYResolution = 283, kPlanarConfig = 284, kResolutionUnit = 296, kSoftware = 305,
  kDateTime = 306, kPredictor = 317, kColorMap = 320, kTileWidth = 322, kTileLength = 323,
  kTileOffsets = 324, kTileByteCounts = 325, kExtraSamples = 338, kSampleFormat = 339,
  kSMinSampleValue = 340, kSMaxSampleValue = 341,
  kModelPixelScale = 33550, kModelTiePoint = 33922, kModelTransformation = 34264,
  kGeoKeyDirectory = 34735, kGeoDoubleParams = 34736, kGeoAsciiParams = 34737,
  kGDALMetadata = 42112, kGDALNoData = 42113, kLercParameters = 50674,
};

// Field types of a directory entry.
enum tFieldType : std::uint16_t {
  kTypeByte = 1, kTypeASCII = 2, kTypeShort = 3, kTypeLong = 4, kTypeRational = 5,
  kTypeSByte = 6, kTypeUndefined = 7, kTypeSShort = 8, kTypeSLong = 9, kTypeSRational = 10,
  kTypeFloat = 11, kTypeDouble = 12, kTypeIFD = 13, kTypeLong8 = 16, kTypeSLong8 = 17,
  kTypeIFD8 = 18,
};

// Bytes of one value of a field type; 0 for a type this reader does not know.
constexpr std::size_t FieldTypeSize(int type) {
  switch (type) {
    case kTypeByte: case kTypeASCII: case kTypeSByte: case kTypeUndefined: return 1;
    case kTypeShort: case kTypeSShort: return 2;
    case kTypeLong: case kTypeSLong: case kTypeFloat: case kTypeIFD: return 4;
    case kTypeRational: case kTypeSRational: case kTypeDouble: case kTypeLong8:
    case kTypeSLong8: case kTypeIFD8: return 8;
    default: return 0;
  }
}

// The version word after the byte order mark, and BigTIFF's offset size.
constexpr int kClassicTIFFVersion = 42, kBigTIFFVersion = 43;
constexpr int kBigTIFFOffsetBytes = 8;

// Compression codes.
enum : int {
  kNoCompression = 1, kCCITTHuffman = 2, kCCITTFax3 = 3, kCCITTFax4 = 4, kLZW = 5,
  kOldJPEG = 6, kJPEG = 7, kAdobeDeflate = 8, kPackBits = 32773, kDeflate = 32946,
  kLERC = 34887, kLZMA = 34925, kZstd = 50000, kWebP = 50001,
};

// Predictors.
enum : int { kPredictorNone = 1, kPredictorHorizontal = 2, kPredictorFloatingPoint = 3 };

// Sample formats.
enum : int { kSampleUnsigned = 1, kSampleSigned = 2, kSampleFloat = 3 };

// Planar configurations.
enum : int { kPlanarContiguous = 1, kPlanarSeparate = 2 };

// Photometric interpretations (the largest one the listing accepts).
enum : int { kPhotometricMinIsBlack = 1, kPhotometricRGB = 2, kPhotometricPalette = 3 };

// Orientations: rows from the top (north) or from the bottom, columns from
// the left.
enum : int { kOrientationTopLeft = 1, kOrientationBottomLeft = 4 };

// The NewSubfileType bit of a reduced-resolution image (an overview).
constexpr std::uint32_t kSubfileReducedImage = 1;

// GeoKeys: the directory's header and the keys the registration reads.
enum : int {
  kGeoKeyHeader = 1,
  kGTModelTypeKey = 1024, kGTRasterTypeKey = 1025, kGTCitationKey = 1026,
  kGeographicTypeKey = 2048, kGeogCitationKey = 2049, kGeogGeodeticDatumKey = 2050,
  kGeogPrimeMeridianKey = 2051, kGeogLinearUnitsKey = 2052, kGeogAngularUnitsKey = 2054,
  kGeogEllipsoidKey = 2056, kGeogSemiMajorAxisKey = 2057, kGeogSemiMinorAxisKey = 2058,
  kGeogInvFlatteningKey = 2059,
  kProjectedCSTypeKey = 3072, kPCSCitationKey = 3073, kProjectionKey = 3074,
  kProjCoordTransKey = 3075, kProjLinearUnitsKey = 3076, kProjStdParallel1Key = 3078,
  kProjStdParallel2Key = 3079, kProjNatOriginLongKey = 3080, kProjNatOriginLatKey = 3081,
  kProjFalseEastingKey = 3082, kProjFalseNorthingKey = 3083, kProjFalseOriginLongKey = 3084,
  kProjFalseOriginLatKey = 3085, kProjFalseOriginEastingKey = 3086,
  kProjFalseOriginNorthingKey = 3087, kProjScaleAtNatOriginKey = 3092,
  kProjStraightVertPoleLongKey = 3095,
  kVerticalCSTypeKey = 4096, kVerticalCitationKey = 4097, kVerticalDatumKey = 4098,
  kVerticalUnitsKey = 4099,
};

// GTModelTypeGeoKey and GTRasterTypeGeoKey values.
enum : int { kModelTypeProjected = 1, kModelTypeGeographic = 2 };
enum : int { kRasterPixelIsArea = 1, kRasterPixelIsPoint = 2 };

// A real for the listing: up to `decimals` places, no padding.
inline std::string ListingReal(double v, int decimals = 8) {
  return Trim(RealToText(v, 18, decimals, false));
}

}  // namespace tv::tiff
