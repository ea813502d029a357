#include "import/tiff_image.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>

#include "core/dem_dataset.h"
#include "core/spacing_units.h"
#include "geodesy/coord_text.h"
#include "geodesy/datum.h"
#include "geodesy/projection_params.h"
#include "core/lattice_resample.h"
#include "import/grid_units.h"
#include "import/national_grid_tiles.h"
#include "import/tiff_codecs.h"
#include "import/tiff_heights.h"
#include "import/tiff_lerc.h"
#include "import/tiff_tags.h"
#include "shell/bytes.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

using namespace tiff;

namespace {

// Compression codes.
constexpr int kNoCompression = 1, kLZW = 5, kAdobeDeflate = 8, kPackBits = 32773,
              kDeflate = 32946, kLERC = 34887, kLZMA = 34925, kZstd = 50000;

bool IsReadCompression(int code) {
  return code == kNoCompression || code == kPackBits || code == kLZW || code == kAdobeDeflate ||
         code == kDeflate || code == kZstd || code == kLZMA || code == kLERC;
}

// Decoded data may not claim more than this many times the file's bytes
// (Deflate and TIFF LZW cannot expand further; Zstandard, LZMA and LERC
// blocks are held to the same bound), nor one block more than this many
// bytes.
constexpr std::uint64_t kMaxExpansion = 2048;
constexpr std::uint64_t kMaxModernExpansion = 32768;
constexpr std::uint64_t kMaxBlockBytes = std::uint64_t(1) << 28;

// Sample formats, planar configurations and predictors.
constexpr int kSampleUnsigned = 1, kSampleSigned = 2, kSampleFloat = 3;
constexpr int kPlanarContiguous = 1, kPlanarSeparate = 2;
constexpr int kPredictorNone = 1, kPredictorHorizontal = 2, kPredictorFloatingPoint = 3;
constexpr int kMaxIFDs = 1024;

std::size_t TypeSize(int type) {
  switch (type) {
    case kTypeByte: case kTypeASCII: case kTypeSByte: case kTypeUndefined: return 1;
    case kTypeShort: case kTypeSShort: return 2;
    case kTypeLong: case kTypeSLong: case kTypeFloat: case kTypeIFD: return 4;
    case kTypeRational: case kTypeSRational: case kTypeDouble: case kTypeLong8:
    case kTypeSLong8: case kTypeIFD8: return 8;
    default: return 0;
  }
}

const char* TypeName(int type) {
  switch (type) {
    case 1: return " Byte               ";
    case 2: return " ASCII char         ";
    case 3: return " short, 2 byte      ";
    case 4: return " long, 4 byte       ";
    case 5: return " rational, 2 4 byte ";
    case 12: return " double IEEE        ";
    case 16: return " long8, 8 byte      ";
    default: return " other";
  }
}

std::string TagName(int tag) {
  static const std::map<int, const char*> names = {
      {254, "NewSubfileType"}, {255, "SubfileType"}, {256, "ImageWidth"},
      {257, "ImageLength"}, {258, "BitsPerSample"}, {259, "Compression"},
      {262, "PhotometricInterpretation"}, {263, "ThreshHolding"}, {264, "CellWidth"},
      {265, "CellLength"}, {266, "FillOrder"}, {270, "ImageDescription"},
      {273, "StripOffsets"}, {274, "Orientation"}, {277, "SamplesPerPixel"},
      {278, "RowsPerStrip"}, {279, "StripByteCounts"}, {280, "MinSampleValue"},
      {281, "MaxSampleValue"}, {282, "xResolutionOffset"}, {283, "yResolutionOffset"},
      {284, "PlanarConfiguration"}, {296, "ResolutionUnit"}, {305, "Software"},
      {306, "DateTime"}, {317, "Predictor"}, {320, "ColorTableOffset"}, {322, "Tile width"},
      {323, "Tile length"}, {324, "Tile offsets"}, {325, "Tile byte counts"},
      {338, "Extra samples"}, {339, "Sample format"}, {340, "SMinSampleValue"},
      {341, "SMaxSampleValue"}, {33550, "ModelPixelScaleTag"}, {33922, "ModelTiepointTag"},
      {34264, "ModelTransformationTag"}, {34735, "GeoKeyDirectoryTag"},
      {34736, "GeoDoubleParamsTag"}, {34737, "GeoAsciiParamsTag"}, {42112, "GDAL_METADATA"},
      {42113, "GDAL_NODATA"}, {50674, "LercParameters"}};
  auto it = names.find(tag);
  return it == names.end() ? std::string() : std::string(it->second);
}

std::string CompressionName(int code) {
  switch (code) {
    case 2: return "CCITT modified Huffman";
    case 3: return "CCITT group 3 fax";
    case 4: return "CCITT group 4 fax";
    case kLZW: return "LZW";
    case 6: case 7: return "JPEG";
    case kAdobeDeflate: case kDeflate: return "Deflate";
    case 34887: return "LERC";
    case 34925: return "LZMA";
    case 50000: return "ZSTD";
    case 50001: return "WebP";
    case kPackBits: return "PackBits";
    default: return "code " + IntToText(code);
  }
}

}  // namespace

// ---- structure ----------------------------------------------------------------

std::uint16_t tTIFFImage::U16(std::uint64_t off) const {
  const std::uint8_t* p = file_.Data() + off;
  return bigEndian ? bytes::U16BE(p) : bytes::U16LE(p);
}

std::uint32_t tTIFFImage::U32(std::uint64_t off) const {
  const std::uint8_t* p = file_.Data() + off;
  return bigEndian ? bytes::U32BE(p) : bytes::U32LE(p);
}

std::uint64_t tTIFFImage::U64(std::uint64_t off) const {
  const std::uint64_t a = U32(off), b = U32(off + 4);
  return bigEndian ? (a << 32) | b : (b << 32) | a;
}

const tTIFFEntry* tTIFFImage::Entry(std::uint16_t tag) const {
  auto it = entries_.find(tag);
  return it == entries_.end() || !it->second.inFile ? nullptr : &it->second;
}

std::vector<std::uint64_t> tTIFFImage::Ints(std::uint16_t tag, std::size_t maxCount) const {
  std::vector<std::uint64_t> v;
  const tTIFFEntry* e = Entry(tag);
  if (!e) return v;
  const std::size_t n = std::min<std::size_t>(e->count, maxCount);
  v.reserve(n);
  const std::uint8_t* p = file_.Data() + e->dataOffset;
  for (std::size_t i = 0; i < n; ++i) {
    switch (e->type) {
      case 1: case 7: v.push_back(p[i]); break;
      case 3: v.push_back(U16(e->dataOffset + 2 * i)); break;
      case 4: case 13: v.push_back(U32(e->dataOffset + 4 * i)); break;
      case kTypeLong8: case kTypeSLong8: case kTypeIFD8: v.push_back(U64(e->dataOffset + 8 * i)); break;
      default: return {};
    }
  }
  return v;
}

std::uint64_t tTIFFImage::Int(std::uint16_t tag, std::uint64_t fallback) const {
  const std::vector<std::uint64_t> v = Ints(tag, 1);
  return v.empty() ? fallback : v[0];
}

std::vector<double> tTIFFImage::Reals(std::uint16_t tag, std::size_t maxCount) const {
  std::vector<double> v;
  const tTIFFEntry* e = Entry(tag);
  if (!e) return v;
  const std::size_t n = std::min<std::size_t>(e->count, maxCount);
  const std::uint8_t* p = file_.Data() + e->dataOffset;
  for (std::size_t i = 0; i < n; ++i) {
    switch (e->type) {
      case 12: v.push_back(bigEndian ? bytes::F64BE(p + 8 * i) : bytes::F64LE(p + 8 * i)); break;
      case 11: v.push_back(bigEndian ? bytes::F32BE(p + 4 * i) : bytes::F32LE(p + 4 * i)); break;
      case 5: {
        const double num = U32(e->dataOffset + 8 * i), den = U32(e->dataOffset + 8 * i + 4);
        v.push_back(den != 0 ? num / den : 0);
        break;
      }
      case 1: v.push_back(p[i]); break;
      case 3: v.push_back(U16(e->dataOffset + 2 * i)); break;
      case 8: v.push_back(std::int16_t(U16(e->dataOffset + 2 * i))); break;
      case 4: v.push_back(U32(e->dataOffset + 4 * i)); break;
      case 9: v.push_back(std::int32_t(U32(e->dataOffset + 4 * i))); break;
      default: return {};
    }
  }
  return v;
}

std::string tTIFFImage::Text(std::uint16_t tag) const {
  const tTIFFEntry* e = Entry(tag);
  if (!e || e->type != 2) return "";
  std::string s(reinterpret_cast<const char*>(file_.Data() + e->dataOffset), std::size_t(e->count));
  const auto nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return s;
}

bool tTIFFImage::Fail(const std::string& why) {
  if (problem_.empty()) problem_ = why;
  return false;
}

tTIFFImage::tTIFFImage(const std::string& fileName, bool showListing, bool& ok)
    : fileName_(fileName) {
  if (!file_.Open(fileName, true)) {
    LogLine("GEOTIFF missing: " + fileName);
    Fail("cannot open the file");
    ok = false;
    return;
  }
  if (!ParseStructure()) ok_ = false;
  else {
    CheckSampleLayout();
    if (Entry(kGeoKeyDirectory) || Entry(kModelPixelScale) || Entry(kModelTransformation))
      ParseGeoKeys();
    else
      ReadWorldFile();
    listing_.push_back(ok_ ? "GEOTIFF registration analyzed OK"
                           : "GEOTIFF registration problem found");
  }
  for (std::size_t i = 0; i < listing_.size(); ++i) LogLine(listing_[i], i == 0);
  if (showListing) {
    std::string all;
    for (const std::string& l : listing_) all += l + "\r";
    ShowInfo("TIFF header\r" + all);
  }
  ok = ok_;
}

bool tTIFFImage::ParseStructure() {
  const std::size_t size = file_.Size();
  const std::uint8_t* d = file_.Data();
  if (size < 8 || !((d[0] == 'I' && d[1] == 'I') || (d[0] == 'M' && d[1] == 'M')))
    return Fail("not a TIFF file (no byte order mark)");
  bigEndian = d[0] == 'M';
  listing_.push_back(fileName_ + (bigEndian ? " Big Endian" : " Little Endian"));
  listing_.push_back("");
  listing_.push_back("Tag no/TiffTypeName/LengthIm/Offset/TiffTagName");
  listing_.push_back("");
  const int version = U16(2);
  if (version != kClassicTIFFVersion && version != kBigTIFFVersion)
    return Fail("not a TIFF file (version " + IntToText(version) + ")");
  bigTIFF = version == kBigTIFFVersion;
  // BigTIFF: the offset size (8) and a zero word, then an 8-byte offset;
  // directories count their entries in 8 bytes, and entries take 20.
  if (bigTIFF && (size < 16 || U16(4) != 8 || U16(6) != 0))
    return Fail("a BigTIFF header with an offset size other than 8 bytes");
  if (bigTIFF) listing_.push_back("BigTIFF");
  const std::uint64_t countBytes = bigTIFF ? 8 : 2, entryBytes = bigTIFF ? 20 : 12,
                      offsetBytes = bigTIFF ? 8 : 4;

  // The IFD chain; the first full-resolution image is the DEM, later
  // directories (overviews, masks) are only listed.
  std::set<std::uint64_t> seen;
  std::uint64_t ifd = bigTIFF ? U64(8) : U32(4);
  bool haveImage = false;
  for (int n = 0; ifd != 0 && n < kMaxIFDs; ++n) {
    if (!seen.insert(ifd).second) {
      listing_.push_back("IFD chain loops back to offset " + IntToText((long long)ifd));
      break;
    }
    if (!file_.Holds(ifd, countBytes))
      return haveImage ? true : Fail("image directory beyond the end of the file");
    const std::uint64_t count = bigTIFF ? U64(ifd) : U16(ifd);
    // No directory has more entries than there are tags.
    if (count > 65536 || !file_.Holds(ifd + countBytes, count * entryBytes + offsetBytes)) {
      if (haveImage) break;
      return Fail("image directory beyond the end of the file");
    }
    std::map<std::uint16_t, tTIFFEntry> entries;
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t at = ifd + countBytes + entryBytes * i;
      const std::uint64_t valueAt = at + (bigTIFF ? 12 : 8);
      tTIFFEntry e;
      e.tag = U16(at);
      e.type = U16(at + 2);
      e.count = bigTIFF ? U64(at + 4) : U32(at + 4);
      // A count beyond the file's size cannot be in it (and would overflow
      // the byte count below).
      const bool plausible = e.count <= file_.Size();
      const std::uint64_t bytesNeeded = plausible ? e.count * TypeSize(e.type) : 0;
      e.dataOffset = bytesNeeded <= offsetBytes ? valueAt : Offset(valueAt);
      e.inFile = plausible && TypeSize(e.type) > 0 && file_.Holds(e.dataOffset, bytesNeeded);
      std::uint64_t shown = Offset(valueAt);
      if (bytesNeeded <= offsetBytes && e.type == kTypeShort) shown = U16(valueAt);
      if (bytesNeeded <= offsetBytes && e.type == kTypeLong) shown = U32(valueAt);
      if (bytesNeeded <= offsetBytes && (e.type == kTypeByte || e.type == kTypeASCII))
        shown = file_.Data()[valueAt];
      listing_.push_back(IntToText(e.tag, 8) + TypeName(e.type) + IntToText((long long)e.count, 8) +
                         IntToText((long long)shown, 12) + "  " + TagName(e.tag) +
                         (e.inFile ? "" : "  (beyond the end of the file)"));
      entries[e.tag] = e;
    }
    std::uint64_t subfile = 0;
    if (auto it = entries.find(kNewSubfileType); it != entries.end() && it->second.inFile)
      subfile = U32(it->second.dataOffset) & (it->second.type == 3 ? 0xFFFFu : 0xFFFFFFFFu);
    if (!haveImage && (subfile & 1) == 0) {
      entries_ = std::move(entries);
      haveImage = true;
    }
    ifd = Offset(ifd + countBytes + entryBytes * count);
  }
  listing_.push_back("GEOTIFF Header traversed");
  if (!haveImage) return Fail("no full-resolution image in the file");

  width = int(std::min<std::uint64_t>(Int(kImageWidth, 0), 1u << 30));
  length = int(std::min<std::uint64_t>(Int(kImageLength, 0), 1u << 30));
  const std::vector<std::uint64_t> bits = Ints(kBitsPerSample, 64);
  // The DEM is the first band; the sizes of the others do not matter.
  bitsPerSample = bits.empty() ? 1 : int(std::min<std::uint64_t>(bits.front(), 1024));
  if (bits.size() > 1) {
    std::string l = "BitsPerSample: ";
    for (std::size_t i = 0; i < bits.size(); ++i) l += (i ? "," : "") + IntToText((long long)bits[i]);
    listing_.push_back(l);
  }
  compression = int(Int(kCompression, 1));
  photometric = int(Int(kPhotometric, 1));
  orientation = int(Int(kOrientation, 1));
  samplesPerPixel = int(std::min<std::uint64_t>(Int(kSamplesPerPixel, 1), 65535));
  planarConfig = int(Int(kPlanarConfig, 1));
  predictor = int(Int(kPredictor, 1));
  sampleFormat = int(Int(kSampleFormat, 1));
  if (const std::vector<std::uint64_t> lerc = Ints(kLercParameters, 2); lerc.size() == 2)
    lercWrapping = int(std::min<std::uint64_t>(lerc[1], 255));
  rowsPerStrip = int(std::min<std::uint64_t>(Int(kRowsPerStrip, std::uint64_t(length)), 1u << 30));
  if (rowsPerStrip == 0 || rowsPerStrip > length) rowsPerStrip = length;
  tileWidth = int(std::min<std::uint64_t>(Int(kTileWidth, 0), 1u << 20));
  tileLength = int(std::min<std::uint64_t>(Int(kTileLength, 0), 1u << 20));
  if (tileWidth >= 1 && tileLength >= 1) {
    tilesAcross = int((std::int64_t(width) + tileWidth - 1) / tileWidth);
    tilesDown = int((std::int64_t(length) + tileLength - 1) / tileLength);
    listing_.insert(listing_.begin(), "Tiled image " + IntToText(tilesAcross, 6) + " by" +
                                          IntToText(tilesDown, 6));
  } else {
    tileWidth = 0;
  }
  const std::vector<double> smin = Reals(kSMinSampleValue, 1), smax = Reals(kSMaxSampleValue, 1);
  if (!smin.empty() && !smax.empty() && std::isfinite(smin[0]) && std::isfinite(smax[0]) &&
      smin[0] <= smax[0]) {
    smallestSample = smin[0];
    largestSample = smax[0];
    haveSampleRange = true;
  }
  if (sampleFormat == 3 || bitsPerSample == 16)
    listing_.push_back("Sample range " + ListingReal(smallestSample, 2) + " " + ListingReal(largestSample, 2));
  gdalMetadata = Text(kGDALMetadata);
  const std::string noDataText = Trim(Text(kGDALNoData));
  double nd = 0;
  if (!noDataText.empty() && TextToReal(noDataText, nd)) {
    haveNoData = true;
    noData = nd;
  }

  if (!IsReadCompression(compression)) {
    listing_.insert(listing_.begin(), "Unsupported compression algorithm");
    ok_ = false;
    Fail("Unsupported compression algorithm " + CompressionName(compression));
  }
  if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 32 && bitsPerSample != 64 &&
      photometric != 1 &&
      photometric != 2) {
    listing_.push_back("Unsupported number of bits per sample (unless a DEM)");
    ok_ = false;
  }
  if (orientation != 1) {
    listing_.push_back("Unsupported orientation (unless a DEM)");
    ok_ = false;
  }
  if (photometric > 3) {
    listing_.push_back("Unsupported Photometric interpretation");
    ok_ = false;
  }
  listing_.push_back(ok_ ? "GEOTIFF image keys analyzed OK" : "GEOTIFF image keys problem found");
  return true;
}

// ---- the DEM ----------------------------------------------------------------

namespace {

enum class tSampleKind { UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

// Samples are kept in the file's byte order until they are converted; these
// read and write one sample of an unsigned type in that order.
template <typename T>
T SwapBytes(T v) {
  if constexpr (sizeof(T) == 2) return T(__builtin_bswap16(v));
  else if constexpr (sizeof(T) == 4) return T(__builtin_bswap32(v));
  else if constexpr (sizeof(T) == 8) return T(__builtin_bswap64(v));
  else return v;
}
template <typename T>
T LoadInFileOrder(const std::uint8_t* p, bool swap) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return swap ? SwapBytes(v) : v;
}
template <typename T>
void StoreInFileOrder(std::uint8_t* p, T v, bool swap) {
  if (swap) v = SwapBytes(v);
  std::memcpy(p, &v, sizeof v);
}

// Predictor 2: each sample is stored as the difference to the same sample
// of the pixel to its left (`stride` samples back), in unsigned arithmetic
// of the sample's width; float samples have their bit patterns differenced.
template <typename T>
void UndoHorizontalDifferencing(std::uint8_t* row, std::size_t count, std::size_t stride,
                                bool bigEndian) {
  const bool swap = bigEndian != (std::endian::native == std::endian::big);
  for (std::size_t i = stride; i < count; ++i) {
    std::uint8_t* p = row + i * sizeof(T);
    const T sum = T(LoadInFileOrder<T>(p, swap) + LoadInFileOrder<T>(p - stride * sizeof(T), swap));
    StoreInFileOrder<T>(p, sum, swap);
  }
}

// Predictor 3: a row's bytes are stored as planes (most significant byte of
// every sample first), each byte differenced against the same byte of the
// pixel to its left (`stride` bytes back: one plane holds a byte of
// every sample of the row, bands interleaved).
void UndoFloatingPointPredictor(std::uint8_t* row, std::size_t count, std::size_t stride,
                                std::size_t sampleBytes, std::vector<std::uint8_t>& tmp,
                                bool bigEndian) {
  const std::size_t n = count * sampleBytes;
  for (std::size_t i = stride; i < n; ++i) row[i] = std::uint8_t(row[i] + row[i - stride]);
  tmp.assign(row, row + n);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* p = row + sampleBytes * i;
    for (std::size_t b = 0; b < sampleBytes; ++b) {
      const std::uint8_t plane = tmp[b * count + i];
      p[bigEndian ? b : sampleBytes - 1 - b] = plane;
    }
  }
}

// Which float samples are elevations: not NaN, not the nodata value, and
// inside the sample range the file declares (widened by one each way).
// Plain compares without early exits, so that loops over many samples run
// several at once.
struct tFloatSampleTest {
  bool noData = false, range = false;
  float noDataValue = 0, lo = 0, hi = 0;  // lo, hi: the float bounds of the double range

  tFloatSampleTest(bool haveNoData, double noDataAt, bool haveRange, double smallest, double largest)
      : noData(haveNoData), range(haveRange), noDataValue(float(noDataAt)) {
    // A float compares with a double bound as it does with the nearest
    // float on the bound's inner side.
    const double low = smallest - 1, high = largest + 1;
    lo = float(low);
    if (double(lo) < low) lo = std::nextafter(lo, std::numeric_limits<float>::infinity());
    hi = float(high);
    if (double(hi) > high) hi = std::nextafter(hi, -std::numeric_limits<float>::infinity());
  }
  bool Valid(float v) const {
    const bool notNoData = !noData || v != noDataValue, inRange = !range || (v >= lo && v <= hi);
    return (v == v) & notNoData & inRange;
  }
};

// Over `count` samples (overwritten): whether any is valid, and the bit
// pattern of the largest magnitude among the finite valid ones. Each sample
// first becomes its magnitude, or -1 when not valid; then the patterns are
// compared as integers, which order like the values (negative ones below
// all others) and, unlike float compares, let the compiler take the
// maximum of many at once. Two plain loops, because it cannot do that with
// the two steps in one.
void ScanFloatMagnitudes(float* v, std::size_t count, const tFloatSampleTest& test,
                         std::int32_t& largestBits, bool& any) {
  constexpr std::int32_t kInfinityBits = 0x7f800000;
  for (std::size_t i = 0; i < count; ++i) v[i] = test.Valid(v[i]) ? std::fabs(v[i]) : -1.0f;
  std::int32_t top = -1, largest = largestBits;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t bits = std::bit_cast<std::int32_t>(v[i]);
    top = bits > top ? bits : top;
    const std::int32_t finite = bits < kInfinityBits ? bits : 0;
    largest = finite > largest ? finite : largest;
  }
  largestBits = largest;
  any = any || top >= 0;
}

// The largest magnitude a 16-bit sample may have to be a height; signed
// samples beyond it are the format's missing values.
constexpr long kLargestSignedSample = 32000;

// A height in its stored unit (metres x factor) as stored: rounded half
// away from zero in double precision, missing beyond ±32000. The part after
// the point is exact in a double, so comparing it with a half rounds as
// std::round would, without a call, in loops the compiler can widen.
std::int16_t StoreScaledHeight(double scaled) {
  if (!(std::fabs(scaled) < kLargestSignedSample + 0.5)) return kMissingElev;
  const long whole = long(scaled);
  const double rest = scaled - double(whole);
  return std::int16_t(whole + (rest >= 0.5) - (rest <= -0.5));
}

// Reorders the loop over a block so that both the block's rows and the
// grid's columns are walked in runs that stay in cache.
template <typename Convert>
void PlaceBlock(tDEMDataSet& dem, int imageRows, int imageCols, bool northFirst, bool eastFirst,
                int row0, int col0, int rows, int cols, const std::uint8_t* data,
                std::size_t stride, std::size_t pixelBytes, Convert convert) {
  rows = std::min(rows, imageRows - row0);
  cols = std::min(cols, imageCols - col0);
  constexpr int kRun = 32;
  for (int r0 = 0; r0 < rows; r0 += kRun) {
    const int r1 = std::min(rows, r0 + kRun);
    for (int c = 0; c < cols; ++c) {
      const int x = eastFirst ? imageCols - 1 - (col0 + c) : col0 + c;
      std::int16_t* column = dem.Columns[std::size_t(x)].data();
      const std::uint8_t* p = data + std::size_t(c) * pixelBytes;
      for (int r = r0; r < r1; ++r) {
        const int fileRow = row0 + r;
        const int y = northFirst ? imageRows - 1 - fileRow : fileRow;
        column[y] = convert(p + std::size_t(r) * stride);
      }
    }
  }
}

}  // namespace

std::size_t tTIFFImage::PixelBytes() const {
  const std::size_t sampleBytes = std::size_t(bitsPerSample / 8);
  return planarConfig == kPlanarContiguous ? sampleBytes * std::size_t(samplesPerPixel) : sampleBytes;
}

bool tTIFFImage::CheckSampleLayout() {
  if (samplesPerPixel < 1)
    return Fail("Unsupported number of samples per pixel: " + IntToText(samplesPerPixel));
  if (samplesPerPixel > 1 && planarConfig != kPlanarContiguous && planarConfig != kPlanarSeparate)
    return Fail("Unsupported planar configuration " + IntToText(planarConfig));
  const bool isFloat = sampleFormat == kSampleFloat;
  const bool isInt = sampleFormat == kSampleUnsigned || sampleFormat == kSampleSigned;
  if (!(isFloat && (bitsPerSample == 32 || bitsPerSample == 64)) &&
      !(isInt && (bitsPerSample == 16 || bitsPerSample == 32)) &&
      !(sampleFormat == kSampleUnsigned && bitsPerSample == 8)) {
    std::string kind = isFloat ? "float" : sampleFormat == kSampleSigned ? "signed integer"
                                         : sampleFormat == kSampleUnsigned ? "unsigned integer"
                                                             : "sample format " + IntToText(sampleFormat);
    return Fail("Unsupported sample type: " + IntToText(bitsPerSample) + "-bit " + kind +
                " (8-, 16- or 32-bit integers and 32- or 64-bit floats are read)");
  }
  if (orientation != 1 && orientation != 4)
    return Fail("Unsupported orientation " + IntToText(orientation) +
                " (rows from the top or the bottom, columns from the left are read)");
  if (predictor != kPredictorNone && predictor != kPredictorHorizontal &&
      !(predictor == kPredictorFloatingPoint && isFloat))
    return Fail("Unsupported predictor " + IntToText(predictor));
  if (width < 1 || length < 1) return Fail("image of " + IntToText(width) + " x " + IntToText(length) + " cells");
  // An image larger than a DEM holds is read in a part or thinned (the
  // kept cells are worked out with the placement).
  return true;
}

template <typename Visit>
bool tTIFFImage::ForEachBlock(Visit&& visit) {
  const bool tiled = tileWidth >= 1;
  const int bw = tiled ? tileWidth : width;
  const int bh = tiled ? tileLength : rowsPerStrip;
  const int across = tiled ? tilesAcross : 1;
  const int down = tiled ? tilesDown : int((std::int64_t(length) + bh - 1) / bh);
  const std::size_t sampleBytes = std::size_t(bitsPerSample / 8);
  const std::size_t pixelBytes = PixelBytes();
  const std::size_t samplesPerRow = std::size_t(bw) * (pixelBytes / sampleBytes);
  const std::size_t rowBytes = std::size_t(bw) * pixelBytes;
  const std::uint64_t blockBytes = std::uint64_t(rowBytes) * std::uint64_t(bh);
  const std::uint64_t blocks = std::uint64_t(across) * std::uint64_t(down);
  const std::uint16_t offsetsTag = tiled ? kTileOffsets : kStripOffsets;
  const std::uint16_t countsTag = tiled ? kTileByteCounts : kStripByteCounts;
  const char* what = tiled ? "tile" : "strip";

  if (blockBytes > kMaxBlockBytes) return Fail(std::string(what) + " too large");
  const std::vector<std::uint64_t> offsets = Ints(offsetsTag, std::size_t(blocks));
  if (offsets.size() < blocks)
    return Fail(std::string("the ") + what + " offsets list " + IntToText((long long)offsets.size()) +
                " of " + IntToText((long long)blocks) + " " + what + "s");
  std::vector<std::uint64_t> counts = Ints(countsTag, std::size_t(blocks));
  const bool compressed = compression != kNoCompression;
  if (counts.size() < blocks) {
    if (compressed) return Fail(std::string("the ") + what + " byte counts are missing");
    counts.assign(std::size_t(blocks), blockBytes);
    // The last strip of an uncompressed image holds only its own rows.
    for (std::uint64_t b = 0; b < blocks; ++b)
      counts[std::size_t(b)] = std::min<std::uint64_t>(blockBytes, file_.Size() - std::min<std::uint64_t>(offsets[std::size_t(b)], file_.Size()));
  }
  // Every block must lie in the file, and what it decodes to must be
  // something the file's size can hold, before anything is allocated.
  std::uint64_t claimed = 0;
  for (std::uint64_t b = 0; b < blocks; ++b) {
    if (!file_.Holds(offsets[std::size_t(b)], counts[std::size_t(b)]))
      return Fail(std::string(what) + " " + IntToText((long long)b) + " lies beyond the end of the file");
    claimed += blockBytes;
  }
  // Uncompressed blocks that share their bytes could otherwise make a small
  // file fill a large grid.
  const bool modernCodec = compression == kZstd || compression == kLZMA || compression == kLERC;
  const std::uint64_t maxRatio = compression == kPackBits ? 128
                                 : modernCodec            ? kMaxModernExpansion
                                 : compressed             ? kMaxExpansion
                                                          : 1;
  if (compression == kLERC && lercWrapping != int(tLercWrapping::None) &&
      lercWrapping != int(tLercWrapping::Deflate) && lercWrapping != int(tLercWrapping::Zstd))
    return Fail("LERC blocks wrapped in compression " + IntToText(lercWrapping) + " are not read");
  if (claimed / maxRatio > file_.Size() + blockBytes)
    return Fail("the image claims more data than the file can hold");

  // The kept cells of a block: indices k0..k1 of the kept rows (or
  // columns) whose stored row lies in first..first+count-1; false when none.
  const long long step = kept_.step;
  auto keptIn = [step](long long keptFirst, long long keptCount, long long first, long long count,
                       long long& k0, long long& k1) {
    k0 = std::max(0LL, (first - keptFirst + step - 1) / step);
    if (first < keptFirst) k0 = 0;
    k1 = std::min(keptCount - 1, (first + count - 1 - keptFirst) / step);
    if (first + count - 1 < keptFirst) return false;
    return k0 <= k1;
  };
  std::vector<std::uint8_t> packed;

  std::vector<std::uint8_t> scratch, tmp, unwrapped;
  tLercBlockLayout lerc;
  lerc.bitsPerSample = bitsPerSample;
  lerc.sampleFormat = sampleFormat;
  lerc.samplesPerPixel = int(pixelBytes / sampleBytes);
  lerc.cols = bw;
  lerc.bigEndian = bigEndian;
  const bool needCopy = compressed || predictor != 1;
  if (needCopy) scratch.resize(std::size_t(blockBytes));
  StartProgress("Read TIFF DEM");
  for (int bx = 0; bx < across; ++bx) {
    if (tiled) SetProgress(double(bx) / across);
    for (int by = 0; by < down; ++by) {
      if (!tiled && by % 50 == 0) SetProgress(double(by) / down);
      std::size_t index = std::size_t(by) * std::size_t(across) + std::size_t(bx);
      const int row0 = by * bh, col0 = bx * bw;
      int rowsHere = tiled ? bh : std::min(bh, length - row0);
      long long kr0 = 0, kr1 = 0, kc0 = 0, kc1 = 0;
      // Blocks holding no kept cell are not decoded.
      if (keepsPart_ && (!keptIn(kept_.row0, keptRows_, row0, std::min(rowsHere, length - row0), kr0, kr1) ||
                         !keptIn(kept_.col0, keptCols_, col0, std::min(bw, width - col0), kc0, kc1)))
        continue;
      std::uint64_t need = std::uint64_t(rowsHere) * rowBytes;
      const std::uint8_t* src = file_.Data() + offsets[index];
      std::uint64_t have = counts[index];
      // Plain strips that follow each other in the file are placed as one
      // block, so that short strips (one row is common) still fill the
      // grid's columns in runs.
      if (!tiled && !needCopy && have >= need) {
        const std::uint64_t start = offsets[index];
        while (by + 1 < down && rowsHere < 64) {
          const int nextRows = std::min(bh, length - (by + 1) * bh);
          const std::uint64_t nextNeed = std::uint64_t(nextRows) * rowBytes;
          if (offsets[index + 1] != start + need || counts[index + 1] < nextNeed) break;
          ++by;
          ++index;
          rowsHere += nextRows;
          need += nextNeed;
          have = need;
        }
      }
      const std::uint8_t* data = src;
      if (compressed) {
        std::size_t got = 0;
        bool good = false;
        std::string lercProblem;
        if (compression == kLERC) {
          lerc.rows = rowsHere;
          good = DecodeLercBlock(src, std::size_t(have), tLercWrapping(lercWrapping), lerc,
                                 scratch.data(), std::size_t(need), unwrapped, lercProblem);
          got = good ? std::size_t(need) : 0;
        } else if (compression == kZstd)
          good = DecodeZstd(src, std::size_t(have), scratch.data(), std::size_t(need), got);
        else if (compression == kLZMA)
          good = DecodeLZMA(src, std::size_t(have), scratch.data(), std::size_t(need), got);
        else if (compression == kPackBits)
          good = DecodePackBits(src, std::size_t(have), scratch.data(), std::size_t(need), got);
        else if (compression == kLZW)
          good = DecodeTIFFLZW(src, std::size_t(have), scratch.data(), std::size_t(need), got);
        else
          good = DecodeDeflate(src, std::size_t(have), scratch.data(), std::size_t(need), got);
        if (!good || got < need) {
          EndProgress();
          return Fail(std::string(what) + " " + IntToText((long long)index) + " does not decode to its " +
                      IntToText((long long)need) + " bytes (" + CompressionName(compression) +
                      (lercProblem.empty() ? "" : ": " + lercProblem) + ")");
        }
        data = scratch.data();
      } else {
        if (have < need) {
          EndProgress();
          return Fail(std::string(what) + " " + IntToText((long long)index) + " holds " +
                      IntToText((long long)have) + " of its " + IntToText((long long)need) + " bytes");
        }
        if (needCopy) {
          std::memcpy(scratch.data(), src, std::size_t(need));
          data = scratch.data();
        }
      }
      if (predictor != kPredictorNone) {
        const std::size_t stride = pixelBytes / sampleBytes;
        for (int r = 0; r < rowsHere; ++r) {
          std::uint8_t* row = scratch.data() + std::size_t(r) * rowBytes;
          if (predictor == kPredictorFloatingPoint)
            UndoFloatingPointPredictor(row, samplesPerRow, stride, sampleBytes, tmp,
                                       bigEndian);
          else if (sampleBytes == 1)
            UndoHorizontalDifferencing<std::uint8_t>(row, samplesPerRow, stride, bigEndian);
          else if (sampleBytes == 2)
            UndoHorizontalDifferencing<std::uint16_t>(row, samplesPerRow, stride, bigEndian);
          else if (sampleBytes == 4)
            UndoHorizontalDifferencing<std::uint32_t>(row, samplesPerRow, stride, bigEndian);
          else
            UndoHorizontalDifferencing<std::uint64_t>(row, samplesPerRow, stride, bigEndian);
        }
      }
      if (!keepsPart_) {
        visit(row0, col0, rowsHere, bw, data, rowBytes);
        continue;
      }
      // Only the kept cells go on, in kept-grid coordinates.
      keptIn(kept_.row0, keptRows_, row0, std::min(rowsHere, length - row0), kr0, kr1);
      const std::size_t keptRowsHere = std::size_t(kr1 - kr0 + 1), keptColsHere = std::size_t(kc1 - kc0 + 1);
      // Whole pixels (every band of an interleaved file) keep their layout.
      packed.resize(keptRowsHere * keptColsHere * pixelBytes);
      for (std::size_t r = 0; r < keptRowsHere; ++r) {
        const long long fileRow = kept_.row0 + (kr0 + (long long)r) * step;
        const std::uint8_t* from = data + std::size_t(fileRow - row0) * rowBytes;
        std::uint8_t* to = packed.data() + r * keptColsHere * pixelBytes;
        for (std::size_t c = 0; c < keptColsHere; ++c) {
          const long long fileCol = kept_.col0 + (kc0 + (long long)c) * step;
          std::memcpy(to + c * pixelBytes, from + std::size_t(fileCol - col0) * pixelBytes, pixelBytes);
        }
      }
      visit(int(kr0), int(kc0), int(keptRowsHere), int(keptColsHere), packed.data(),
            keptColsHere * pixelBytes);
    }
  }
  EndProgress();
  return true;
}

bool tTIFFImage::ReadDEM(tDEMDataSet& dem) {
  if (!problem_.empty()) return false;
  if (!CheckSampleLayout()) return false;

  // Where the grid lies: GeoTIFF keys, else the world file.
  bool geographic = false;
  double sx = 0, sy = 0, westCentre = 0, southCentre = 0;
  std::string datum;
  int zone = 0;
  char hemisphere = 'N';
  bool southFirst = false, eastFirst = false;
  if (geo) {
    const tGeoTIFFRegistration& g = *geo;
    if (!g.refusal.empty()) return Fail("Cannot place the image: " + g.refusal);
    if (!g.datumNote.empty()) {
      LogLine(g.datumNote);
      AddMessage(g.datumNote);
    }
    if (!g.haveScale || !g.haveTie) return Fail("no registration (pixel scale or tie point missing)");
    sx = g.scaleX;
    sy = g.scaleY;
    // The tie point names a cell corner for pixel-is-area files and a cell
    // centre for pixel-is-point files; the header wants the south-west
    // cell's centre either way.
    // Rows may run from the south and columns from the east.
    const double half = g.rasterType == 2 ? 0 : 0.5;
    const double stepX = g.eastFirst ? -sx : sx, stepY = g.southFirst ? sy : -sy;
    const double firstX = g.tieX + (half - g.tieI) * stepX, lastX = firstX + (width - 1) * stepX;
    const double firstY = g.tieY + (half - g.tieJ) * stepY, lastY = firstY + (length - 1) * stepY;
    westCentre = std::min(firstX, lastX);
    southCentre = std::min(firstY, lastY);
    southFirst = g.southFirst;
    eastFirst = g.eastFirst;
    geographic = g.modelType == 2;
    datum = g.datumCode;
    zone = g.utmZone;
    hemisphere = g.hemisphere;
  } else if (world) {
    const tWorldFileRegistration& w = *world;
    sx = w.pixelX;
    sy = w.pixelY;
    westCentre = w.upperLeftX;
    southCentre = w.upperLeftY - (length - 1) * sy;
    geographic = w.geographic;
    datum = w.datumCode;
    zone = w.zone;
    hemisphere = w.hemisphere;
  } else {
    return Fail("no registration (no GeoTIFF keys, no pixel scale and no world file)");
  }
  if (!(std::isfinite(sx) && std::isfinite(sy) && sx > 0 && sy > 0 && std::isfinite(westCentre) &&
        std::isfinite(southCentre)))
    return Fail("the pixel scale or tie point is not usable");

  // The cells kept: the whole image, or the part or thinning the load names
  // (asked for when the image is larger than a DEM holds). An image its
  // file cannot hold is refused before anything is asked.
  {
    const std::uint64_t maxRatio =
        compression == kPackBits ? 128 : compression != kNoCompression ? kMaxExpansion : 1;
    const std::uint64_t samples = std::uint64_t(width) * std::uint64_t(length);
    if (samples * std::uint64_t(bitsPerSample / 8) / maxRatio > file_.Size())
      return Fail("the image of " + IntToText(width) + " x " + IntToText(length) +
                  " cells is too large for its file of " + IntToText((long long)file_.Size()) + " bytes");
    tFileGridFrame frame;
    frame.cols = width, frame.rows = length;
    frame.westCentre = westCentre;
    frame.northCentre = southCentre + double(length - 1) * sy;
    frame.dx = sx, frame.dy = sy;
    frame.geographic = geographic;
    tKeptCells kept;
    std::string why;
    if (!ChooseKeptCells(dem.ReadWindow, frame, kMaxDEMColumns, kMaxDEMRows, kept, why)) return Fail(why);
    keepsPart_ = !kept.Whole(frame);
    keptCols_ = int(kept.cols), keptRows_ = int(kept.rows);
    kept_ = kept;
    // Rows from the bottom are stored south first.
    if (orientation != 1) kept_.row0 = length - 1 - kept.FileRow(kept.rows - 1);
    westCentre = kept.WestCentre(frame), southCentre = kept.SouthCentre(frame);
    sx = kept.Dx(frame), sy = kept.Dy(frame);
    if (keepsPart_)
      AddMessage("GeoTIFF of " + IntToText(width) + " x " + IntToText(length) + " cells: keeping " +
                 IntToText(keptCols_) + " x " + IntToText(keptRows_) +
                 (kept.step > 1 ? ", every " + IntToText(kept.step) + "th cell" : std::string()));
  }

  tGridUnitChoice units;
  std::string why;
  if (geographic ? !ChooseGeographicUnits(sx, sy, westCentre, southCentre, units, why, keptCols_, keptRows_)
                 : !ChooseProjectedUnits(sx, sy, westCentre, southCentre, units, why, keptCols_, keptRows_))
    return Fail("the " + why);
  if (units.cornerRounded)
    LogLine("GEOTIFF corner rounded to whole " + Trim(XYUnitEditorName(geographic ? units.xyUnits : 0)));

  tDEMHeader& h = dem.DEMHeader;
  h.DatumIndex = DatumIndexOfCode(datum);
  h.SetDatumCode(datum);
  ApplyGridUnits(dem, units, keptCols_, keptRows_, geographic);
  if (geographic) {
    h.Hemisphere = dem.SWLat >= 0 ? 'N' : 'S';
  } else {
    h.GridKind = kUTMBasedGrid;
    h.UTMZone = std::uint8_t(std::clamp(zone, 1, 60));
    h.Hemisphere = hemisphere;
  }
  if (geo && geo->nationalGrid) {
    h.DatumIndex = kDatumUKOS;
    dem.DEMProjection = MakeNationalGridProjection();
  }
  if (geo && geo->transverseMercator) dem.DEMProjection = MakeTransverseMercatorProjection(*geo->transverseMercator);
  if (geo && geo->webMercator) dem.DEMProjection = MakeWebMercatorProjection();
  if (geo && geo->lambertConic) dem.DEMProjection = MakeLambertConicProjection(*geo->lambertConic);
  if (geo && geo->albersConic) dem.DEMProjection = MakeAlbersProjection(*geo->albersConic);
  if (geo && geo->mercator) dem.DEMProjection = MakeMercatorProjection(*geo->mercator);
  if (geo && geo->polarStereographic)
    dem.DEMProjection = MakePolarStereographicProjection(*geo->polarStereographic);
  h.ZUnits = 0;
  h.ElevMin = 0;
  h.ElevMax = 0;
  // How stored numbers become metres; a unit we cannot convert refuses.
  tHeightTransform heights;
  if (!HeightTransform(heights)) return false;
  if (!heights.Identity())
    LogLine("GEOTIFF heights: value x " + ListingReal(heights.scale, 12) + " + " +
            ListingReal(heights.offset, 12) + " in " + heights.unitName + ", stored in metres");
  if (samplesPerPixel > 1) {
    const std::string note = "GeoTIFF: the file holds " + IntToText(samplesPerPixel) +
                             " bands; the first is read as the DEM";
    LogLine(note);
    AddMessage(note);
  }
  if (!Flags().readGrid) return true;

  const bool isFloat = sampleFormat == kSampleFloat;
  const tSampleKind kind = isFloat ? (bitsPerSample == 64 ? tSampleKind::Float64 : tSampleKind::Float32)
                           : bitsPerSample == 8  ? tSampleKind::UInt8
                           : bitsPerSample == 32 ? (sampleFormat == kSampleSigned ? tSampleKind::Int32
                                                                                  : tSampleKind::UInt32)
                           : sampleFormat == kSampleSigned ? tSampleKind::Int16
                                                           : tSampleKind::UInt16;
  const bool big = bigEndian;
  // Row 0 of the file is the north row unless the orientation or the
  // registration says otherwise (both saying so cancel out).
  const bool northFirst = (orientation == 1) != southFirst;
  const std::size_t pixelBytes = PixelBytes();
  auto place = [&](auto convert, std::size_t) {
    return ForEachBlock([&](int row0, int col0, int rows, int cols, const std::uint8_t* data,
                            std::size_t stride) {
      PlaceBlock(dem, keptRows_, keptCols_, northFirst, eastFirst, row0, col0, rows, cols, data,
                 stride, pixelBytes, convert);
    });
  };
  // The smallest and largest valid sample of the whole image, for the
  // choice of the stored unit.
  auto scanRange = [&](auto sampleAt, auto valid, int /*sampleBytes*/, double& lowest,
                       double& highest) {
    lowest = std::numeric_limits<double>::infinity();
    highest = -lowest;
    return ForEachBlock([&](int row0, int col0, int rows, int cols, const std::uint8_t* data,
                            std::size_t stride) {
      rows = std::min(rows, keptRows_ - row0);
      cols = std::min(cols, keptCols_ - col0);
      for (int r = 0; r < rows; ++r) {
        const std::uint8_t* row = data + std::size_t(r) * stride;
        for (int c = 0; c < cols; ++c) {
          const auto v = sampleAt(row + std::size_t(c) * pixelBytes);
          if (!valid(v)) continue;
          lowest = std::min(lowest, double(v));
          highest = std::max(highest, double(v));
        }
      }
    });
  };

  if (kind == tSampleKind::Float32) {
    auto load = [big](const std::uint8_t* p) { return big ? bytes::F32BE(p) : bytes::F32LE(p); };
    const tFloatSampleTest test(haveNoData, noData, haveSampleRange, smallestSample, largestSample);
    double factor = 1;
    if (heights.Identity()) {
      // First pass: the extremes decide the factor that keeps decimals.
      // Each row is turned into floats first, so that the scan over it has
      // no byte order to ask about.
      std::int32_t largestBits = 0;
      bool any = false;
      std::vector<float> samples;
      if (!ForEachBlock([&](int row0, int col0, int rows, int cols, const std::uint8_t* data,
                            std::size_t stride) {
            rows = std::min(rows, keptRows_ - row0);
            cols = std::min(cols, keptCols_ - col0);
            samples.resize(std::size_t(cols));
            for (int r = 0; r < rows; ++r) {
              const std::uint8_t* row = data + std::size_t(r) * stride;
              for (int c = 0; c < cols; ++c) samples[std::size_t(c)] = load(row + pixelBytes * std::size_t(c));
              ScanFloatMagnitudes(samples.data(), samples.size(), test, largestBits, any);
            }
          }))
        return false;
      if (any) factor = FloatElevFactor(std::bit_cast<float>(largestBits), h.ZUnits);
    } else {
      double lowest = 0, highest = 0;
      if (!scanRange(load, [&](float v) { return test.Valid(v) && std::isfinite(v); }, 4, lowest,
                     highest))
        return false;
      std::string why;
      if (lowest <= highest) {
        const double a = heights.Metres(lowest), b = heights.Metres(highest);
        // Beyond what whole metres hold the cells are missing, as for
        // untransformed floats, and counted in the log.
        if (!ChooseStoredHeightUnit(std::min(a, b), std::max(a, b), factor, h.ZUnits, why))
          factor = 1, h.ZUnits = 0;
      }
    }
    // The second pass places every cell, or the read fails. The height is
    // worked out and rounded in double precision.
    if (!dem.AllocateGridForEveryCell()) return Fail("DEM too large to load");
    long outOfRange = 0;
    if (heights.Identity()) {
      if (!place([=](const std::uint8_t* p) -> std::int16_t {
            const float v = load(p);
            return test.Valid(v) ? StoreScaledHeight(double(v) * factor) : kMissingElev;
          }, 4))
        return false;
    } else {
      if (!place([&, factor](const std::uint8_t* p) -> std::int16_t {
            const float v = load(p);
            if (!test.Valid(v)) return kMissingElev;
            const std::int16_t stored = StoreScaledHeight(heights.Metres(double(v)) * factor);
            outOfRange += stored == kMissingElev;
            return stored;
          }, 4))
        return false;
    }
    if (outOfRange > 0)
      LogLine("GEOTIFF " + IntToText(outOfRange) + " values outside the 16-bit range stored as missing");
  } else if (kind == tSampleKind::Int32 || kind == tSampleKind::UInt32 ||
             kind == tSampleKind::Float64) {
    // Wider samples follow the float rule: the extremes pick the stored
    // unit, each height is rounded in double precision, and heights no
    // 16-bit unit holds are missing.
    auto load = [big, kind](const std::uint8_t* p) -> double {
      switch (kind) {
        case tSampleKind::Int32: return big ? double(std::int32_t(bytes::U32BE(p))) : double(std::int32_t(bytes::U32LE(p)));
        case tSampleKind::UInt32: return big ? double(bytes::U32BE(p)) : double(bytes::U32LE(p));
        default: return big ? bytes::F64BE(p) : bytes::F64LE(p);
      }
    };
    const double lo = smallestSample - 1, hi = largestSample + 1;
    const bool nd = haveNoData, range = haveSampleRange;
    const double ndv = noData;
    auto valid = [=](double v) {
      return std::isfinite(v) && !(nd && v == ndv) && (!range || (v >= lo && v <= hi));
    };
    double lowest = 0, highest = 0, factor = 1;
    if (!scanRange(load, valid, 0, lowest, highest)) return false;
    if (lowest <= highest) {
      const double a = heights.Metres(lowest), b = heights.Metres(highest);
      if (heights.Identity()) {
        factor = FloatElevFactor(std::max(std::fabs(a), std::fabs(b)), h.ZUnits);
      } else {
        std::string why;
        if (!ChooseStoredHeightUnit(std::min(a, b), std::max(a, b), factor, h.ZUnits, why))
          factor = 1, h.ZUnits = 0;
      }
    }
    if (!dem.AllocateGridForEveryCell()) return Fail("DEM too large to load");
    long outOfRange = 0;
    if (!place([&, factor](const std::uint8_t* p) -> std::int16_t {
          const double v = load(p);
          if (!valid(v)) return kMissingElev;
          const std::int16_t stored = StoreScaledHeight(heights.Metres(v) * factor);
          outOfRange += stored == kMissingElev;
          return stored;
        }, 0))
      return false;
    if (outOfRange > 0)
      LogLine("GEOTIFF " + IntToText(outOfRange) + " values outside the 16-bit range stored as missing");
  } else {
    const bool nd = haveNoData;
    const long ndv = std::isfinite(noData) ? long(std::lround(noData)) : 0;
    const int sampleBytes = kind == tSampleKind::UInt8 ? 1 : 2;
    auto sampleAt = [big, kind](const std::uint8_t* p) -> long {
      switch (kind) {
        case tSampleKind::Int16: return big ? bytes::I16BE(p) : bytes::I16LE(p);
        case tSampleKind::UInt16: return big ? bytes::U16BE(p) : bytes::U16LE(p);
        default: return *p;
      }
    };
    // Signed 16-bit samples beyond ±32000 are the format's missing values;
    // unsigned ones are all heights.
    auto valid = [=](long v) {
      if (nd && v == ndv) return false;
      return kind != tSampleKind::Int16 || (v <= kLargestSignedSample && v >= -kLargestSignedSample);
    };
    if (heights.Identity()) {
      // Stored as they are, in metres; every block is placed, or the read
      // fails.
      if (!dem.AllocateGridForEveryCell()) return Fail("DEM too large to load");
      long largest = 0;
      if (!place([&](const std::uint8_t* p) -> std::int16_t {
            const long v = sampleAt(p);
            if (!valid(v)) return kMissingElev;
            largest = std::max(largest, v);
            return std::int16_t(std::min<long>(v, kMissingElev));
          }, sampleBytes))
        return false;
      if (largest > kLargestSignedSample)
        return Fail("the heights reach " + IntToText(largest) +
                    " m; 16-bit heights in metres hold 0 to " + IntToText(kLargestSignedSample) +
                    " m, and no finer unit holds more");
    } else {
      double lowest = 0, highest = 0;
      if (!scanRange(sampleAt, valid, sampleBytes, lowest, highest)) return false;
      double factor = 1;
      if (lowest <= highest) {
        const double a = heights.Metres(lowest), b = heights.Metres(highest);
        std::string why;
        if (!ChooseStoredHeightUnit(std::min(a, b), std::max(a, b), factor, h.ZUnits, why))
          return Fail("the " + why);
      }
      if (!dem.AllocateGridForEveryCell()) return Fail("DEM too large to load");
      if (!place([&, factor](const std::uint8_t* p) -> std::int16_t {
            const long v = sampleAt(p);
            return valid(v) ? StoreScaledHeight(heights.Metres(double(v)) * factor) : kMissingElev;
          }, sampleBytes))
        return false;
    }
  }
  dem.ComputeElevExtremes();
  if (!ResampleIfChosen(dem, units.spacing, why)) return Fail(why);
  return true;
}

// ---- loader entry -----------------------------------------------------------

tReadOutcome ReadGeoTIFF(tDEMDataSet& dem, const std::string& path) {
  bool ok = false;
  tTIFFImage image(path, false, ok);
  if (!image.ReadDEM(dem)) {
    LoaderState().failureReason = "GeoTIFF not read: " + image.Problem();
    LogLine("GEOTIFF refused (" + image.Problem() + "): " + path);
    dem.Columns.clear();
    dem.DEMProjection.reset();
    return tReadOutcome::Failed;
  }
  return tReadOutcome::Loaded;
}

void RegisterGeoTIFFReader() {
  tDEMReaderInfo info;
  info.name = "GeoTIFF";
  info.extensions = {".TIF", ".TIFF"};
  info.read = ReadGeoTIFF;
  RegisterDEMReader(std::move(info));
}

}  // namespace tv
