/*
 * Gives readable names for the numeric codes met in a TIFF file: field types, tags, compressions
 * and GeoKeys. Each lookup depends on its argument alone, through a switch or a constant table
 * built on first use. They differ in how an unknown code comes back: as a fixed word, an empty
 * string or the number itself, so a caller has to know which one to expect.
 */
#include "import/tiff_names.h"

#include <map>

#include "import/tiff_tags.h"
#include "shell/text.h"

namespace tv::tiff {

// The names start with a space and are padded to one width, so that whatever follows them in a
// listing lines up; a new name needs the same padding. " other" is not padded. The result points
// to a string literal, so it stays valid and must not be freed.
const char* FieldTypeListingName(int type) {
  switch (type) {
    case kTypeByte: return " Byte               ";
    case kTypeASCII: return " ASCII char         ";
    case kTypeShort: return " short, 2 byte      ";
    case kTypeLong: return " long, 4 byte       ";
    case kTypeRational: return " rational, 2 4 byte ";
    case kTypeDouble: return " double IEEE        ";
    case kTypeLong8: return " long8, 8 byte      ";
    default: return " other";
  }
}

// An unknown tag gives an empty string, which lets the caller tell it from a named one.
std::string TagName(int tag) {
  // Built once, on the first call; the language makes that safe when several threads arrive
  // together. If a tag were listed twice, only one of its names would be kept.
  static const std::map<int, const char*> names = {
      {kNewSubfileType, "NewSubfileType"}, {kSubfileType, "SubfileType"},
      {kImageWidth, "ImageWidth"}, {kImageLength, "ImageLength"},
      {kBitsPerSample, "BitsPerSample"}, {kCompression, "Compression"},
      {kPhotometric, "PhotometricInterpretation"}, {kThreshholding, "ThreshHolding"},
      {kCellWidth, "CellWidth"}, {kCellLength, "CellLength"}, {kFillOrder, "FillOrder"},
      {kImageDescription, "ImageDescription"}, {kStripOffsets, "StripOffsets"},
      {kOrientation, "Orientation"}, {kSamplesPerPixel, "SamplesPerPixel"},
      {kRowsPerStrip, "RowsPerStrip"}, {kStripByteCounts, "StripByteCounts"},
      {kMinSampleValue, "MinSampleValue"}, {kMaxSampleValue, "MaxSampleValue"},
      {kXResolution, "xResolutionOffset"}, {kYResolution, "yResolutionOffset"},
      {kPlanarConfig, "PlanarConfiguration"}, {kResolutionUnit, "ResolutionUnit"},
      {kSoftware, "Software"}, {kDateTime, "DateTime"}, {kPredictor, "Predictor"},
      {kColorMap, "ColorTableOffset"}, {kTileWidth, "Tile width"},
      {kTileLength, "Tile length"}, {kTileOffsets, "Tile offsets"},
      {kTileByteCounts, "Tile byte counts"}, {kExtraSamples, "Extra samples"},
      {kSampleFormat, "Sample format"}, {kSMinSampleValue, "SMinSampleValue"},
      {kSMaxSampleValue, "SMaxSampleValue"}, {kModelPixelScale, "ModelPixelScaleTag"},
      {kModelTiePoint, "ModelTiepointTag"}, {kModelTransformation, "ModelTransformationTag"},
      {kGeoKeyDirectory, "GeoKeyDirectoryTag"}, {kGeoDoubleParams, "GeoDoubleParamsTag"},
      {kGeoAsciiParams, "GeoAsciiParamsTag"}, {kGDALMetadata, "GDAL_METADATA"},
      {kGDALNoData, "GDAL_NODATA"}, {kLercParameters, "LercParameters"}};
  // find leaves the table as it is; operator[] would need to add missing tags and does not compile
  // on a const map.
  auto it = names.find(tag);
  return it == names.end() ? std::string() : std::string(it->second);
}

// Also names methods that IsReadCompression turns down, such as JPEG, WebP and the fax codes,
// because ParseStructure puts the name into its refusal: "Unsupported compression algorithm JPEG".
// kNoCompression has no case and would come out as a number.
std::string CompressionName(int code) {
  switch (code) {
    case kCCITTHuffman: return "CCITT modified Huffman";
    case kCCITTFax3: return "CCITT group 3 fax";
    case kCCITTFax4: return "CCITT group 4 fax";
    case kLZW: return "LZW";
    // The old and the new JPEG codes share a name, as the two Deflate codes do, so the text cannot
    // be turned back into a code.
    case kOldJPEG: case kJPEG: return "JPEG";
    case kAdobeDeflate: case kDeflate: return "Deflate";
    case kLERC: return "LERC";
    case kLZMA: return "LZMA";
    case kZstd: return "ZSTD";
    case kWebP: return "WebP";
    case kPackBits: return "PackBits";
    // A code without a name keeps its number: 12345 gives "code 12345".
    default: return "code " + IntToText(code);
  }
}

// GeoKeys are numbered apart from TIFF tags, so they have a table of their own and a key must not
// be looked up with TagName. The section numbers in the texts point to the code tables of the
// GeoTIFF specification.
std::string GeoKeyName(int key) {
  static const std::map<int, const char*> names = {
      {kGeoKeyHeader, "GeoKeyHeader"},
      {kGTModelTypeKey, "GTModelTypeGeoKey (6.3.1.1 codes)"},
      {kGTRasterTypeKey, "GTRasterTypeGeoKey (6.3.1.2 codes) (pixel=point/area)"},
      {kGTCitationKey, "GTCitationGeoKey (ASCII)"},
      {kGeographicTypeKey, "GeographicTypeGeoKey (6.3.2.1 codes)"},
      {kGeogCitationKey, "GeogCitationGeoKey (ASCII)"},
      {kGeogGeodeticDatumKey, "GeogGeodeticDatumGeoKey (6.3.2.2 Codes)"},
      {kGeogPrimeMeridianKey, "GeogPrimeMeridianGeoKey (6.3.2.4 codes)"},
      {kGeogLinearUnitsKey, "GeogLinearUnitsGeoKey (6.3.1.3 codes)"},
      {kGeogAngularUnitsKey, "GeogAngularUnitGeoKey (6.3.1.4 codes)"},
      {kGeogEllipsoidKey, "GeogEllipsoidGeoKey (6.3.2.3 codes)"},
      {kGeogSemiMajorAxisKey, "GeogSemiMajorAxisGeoKey"},
      {kGeogSemiMinorAxisKey, "GeogSemiMinorAxisGeoKey"},
      {kProjectedCSTypeKey, "ProjectedCSTypeGeoKey (6.3.3.1 codes)"},
      {kPCSCitationKey, "PCSCitationGeoKey (ASCII)"},
      {kProjectionKey, "ProjectionGeoKey (6.3.3.2 codes)"},
      {kProjLinearUnitsKey, "ProjLinearUnitsGeoKey"},
      {kVerticalCSTypeKey, "VerticalCSTypeGeoKey"},
      {kVerticalCitationKey, "VerticalCitationGeoKey (ASCII)"},
      {kVerticalDatumKey, "VerticalDatumGeoKey"},
      {kVerticalUnitsKey, "VerticalUnitsGeoKey"}};
  auto it = names.find(key);
  // Unlike TagName, this never returns an empty string, so an unknown key cannot be detected by
  // testing for one.
  return it == names.end() ? std::string("Unspecified") : std::string(it->second);
}

}  // namespace tv::tiff
