// The structure half of tTIFFImage: the image's tags read into its
// fields, the check of the sample layout, the listing, and the loader's
// entry.
#include "import/tiff_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/dem_dataset.h"
#include "import/tiff_names.h"
#include "import/tiff_tags.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

using namespace tiff;

namespace {

// Sides beyond these are taken as these (no file holds more).
constexpr std::uint64_t kMaxImageSide = std::uint64_t(1) << 30, kMaxTileSide = std::uint64_t(1) << 20;

// Both Deflate codes count as one method here. A code outside this set makes ParseStructure clear
// ok_ and record a problem.
bool IsReadCompression(int code) {
  return code == kNoCompression || code == kPackBits || code == kLZW || code == kAdobeDeflate ||
         code == kDeflate || code == kZstd || code == kLZMA || code == kLERC;
}

}  // namespace

void tTIFFImage::List(std::string line) {
  if (listingWanted_) listing_.push_back(std::move(line));
}

// Each call goes above the earlier ones, so the compression complaint, added after the "Tiled
// image" line, ends up over it.
void tTIFFImage::ListFirst(std::string line) {
  if (listingWanted_) listing_.insert(listing_.begin(), std::move(line));
}

// Only the first reason is kept, so a later check cannot hide the cause found earlier. The
// constant false lets a check end with "return Fail(...)".
bool tTIFFImage::Fail(const std::string& why) {
  if (problem_.empty()) problem_ = why;
  return false;
}

tTIFFImage::tTIFFImage(const std::string& fileName, bool showListing, bool& ok)
    : fileName_(fileName), listingWanted_(showListing || SessionLogActive()) {
  if (!file_.Open(fileName)) {
    LogLine("GEOTIFF missing: " + fileName);
    Fail("cannot open the file");
    // ok_ is copied to the caller only at the end of the constructor, so this early way out has to
    // set `ok` itself.
    ok = false;
    return;
  }
  // ParseStructure gives false only when the directories cannot be read. Unsupported tags merely
  // clear ok_, and the registration is still read and listed.
  if (!ParseStructure()) ok_ = false;
  else {
    // Called for the reason it may leave in problem_; its result does not change ok_.
    CheckSampleLayout();
    // Any one of these three tags selects the GeoTIFF keys; a world file is looked for only when
    // none of them has its values inside the file.
    if (Entry(kGeoKeyDirectory) || Entry(kModelPixelScale) || Entry(kModelTransformation))
      ParseGeoKeys();
    else
      ReadWorldFile();
    List(ok_ ? "GEOTIFF registration analyzed OK" : "GEOTIFF registration problem found");
  }
  for (std::size_t i = 0; i < listing_.size(); ++i) LogLine(listing_[i], i == 0);
  if (showListing) {
    std::string all;
    for (const std::string& l : listing_) all += l + "\r";
    ShowInfo("TIFF header\r" + all);
  }
  ok = ok_;
}

// Fills the public fields from the kept directory, which must be parsed first because Int, Ints,
// Reals and Text all read from it. An absent tag takes the fallback given in its call.
bool tTIFFImage::ParseStructure() {
  std::string why;
  if (!directory_.Parse(file_, fileName_, listingWanted_ ? &listing_ : nullptr, why)) return Fail(why);
  bigEndian = directory_.BigEndian();
  bigTIFF = directory_.BigTIFF();

  // The limit is applied while the value still has 64 bits, so a huge one cannot turn negative in
  // an int: 5000000000 becomes 1073741824. An absent side gives 0, which CheckSampleLayout
  // refuses.
  width = int(std::min<std::uint64_t>(Int(kImageWidth, 0), kMaxImageSide));
  length = int(std::min<std::uint64_t>(Int(kImageLength, 0), kMaxImageSide));
  const std::vector<std::uint64_t> bits = Ints(kBitsPerSample, 64);
  // The DEM is the first band; the sizes of the others do not matter.
  bitsPerSample = bits.empty() ? 1 : int(std::min<std::uint64_t>(bits.front(), 1024));
  if (bits.size() > 1) {
    std::string l = "BitsPerSample: ";
    for (std::size_t i = 0; i < bits.size(); ++i) l += (i ? "," : "") + IntToText((long long)bits[i]);
    List(l);
  }
  compression = int(Int(kCompression, kNoCompression));
  photometric = int(Int(kPhotometric, kPhotometricMinIsBlack));
  orientation = int(Int(kOrientation, kOrientationTopLeft));
  samplesPerPixel = int(std::min<std::uint64_t>(Int(kSamplesPerPixel, 1), 65535));
  planarConfig = int(Int(kPlanarConfig, kPlanarContiguous));
  predictor = int(Int(kPredictor, kPredictorNone));
  sampleFormat = int(Int(kSampleFormat, kSampleUnsigned));
  // Both values must be there, or lercWrapping stays 0. Without the limit, a value of 4294967296
  // would narrow to 0 and pass for an unwrapped blob.
  if (const std::vector<std::uint64_t> lerc = Ints(kLercParameters, 2); lerc.size() == 2)
    lercWrapping = int(std::min<std::uint64_t>(lerc[1], 255));
  // An absent, zero or oversized value means one strip for the whole image: with 100 rows,
  // 4294967295 is first cut to 1073741824 and then to 100.
  rowsPerStrip = int(std::min<std::uint64_t>(Int(kRowsPerStrip, std::uint64_t(length)), kMaxImageSide));
  if (rowsPerStrip == 0 || rowsPerStrip > length) rowsPerStrip = length;
  tileWidth = int(std::min<std::uint64_t>(Int(kTileWidth, 0), kMaxTileSide));
  tileLength = int(std::min<std::uint64_t>(Int(kTileLength, 0), kMaxTileSide));
  if (tileWidth >= 1 && tileLength >= 1) {
    // Rounded up so that a partly filled last tile counts: a width of 1000 with tiles of 256 gives
    // 1255 / 256 = 4.
    tilesAcross = int((std::int64_t(width) + tileWidth - 1) / tileWidth);
    tilesDown = int((std::int64_t(length) + tileLength - 1) / tileLength);
    ListFirst("Tiled image " + IntToText(tilesAcross, 6) + " by" + IntToText(tilesDown, 6));
  } else {
    // A width without a length is no tiling, so it is cleared; tileLength may keep its value.
    tileWidth = 0;
  }
  const std::vector<double> smin = Reals(kSMinSampleValue, 1), smax = Reals(kSMaxSampleValue, 1);
  // The range is taken only when both ends are finite and in order; otherwise the defaults -9999
  // and 9999 stay, and haveSampleRange stays false.
  if (!smin.empty() && !smax.empty() && std::isfinite(smin[0]) && std::isfinite(smax[0]) &&
      smin[0] <= smax[0]) {
    smallestSample = smin[0];
    largestSample = smax[0];
    haveSampleRange = true;
  }
  if (sampleFormat == kSampleFloat || bitsPerSample == 16)
    List("Sample range " + ListingReal(smallestSample, 2) + " " + ListingReal(largestSample, 2));
  gdalMetadata = Text(kGDALMetadata);
  const std::string noDataText = Trim(Text(kGDALNoData));
  double nd = 0;
  // The no-data value is stored as text; one that does not parse as a number leaves haveNoData
  // false.
  if (!noDataText.empty() && TextToReal(noDataText, nd)) {
    haveNoData = true;
    noData = nd;
  }

  if (!IsReadCompression(compression)) {
    ListFirst("Unsupported compression algorithm");
    ok_ = false;
    Fail("Unsupported compression algorithm " + CompressionName(compression));
  }
  // A 4-bit palette image is caught here, while a 4-bit min-is-black one passes and is refused by
  // CheckSampleLayout.
  if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 32 && bitsPerSample != 64 &&
      photometric != kPhotometricMinIsBlack && photometric != kPhotometricRGB) {
    List("Unsupported number of bits per sample (unless a DEM)");
    ok_ = false;
  }
  if (orientation != kOrientationTopLeft) {
    List("Unsupported orientation (unless a DEM)");
    ok_ = false;
  }
  if (photometric > kPhotometricPalette) {
    List("Unsupported Photometric interpretation");
    ok_ = false;
  }
  List(ok_ ? "GEOTIFF image keys analyzed OK" : "GEOTIFF image keys problem found");
  return true;
}

// Three interleaved 16-bit samples give 6 bytes, the same samples in separate planes 2. Sizes
// below 8 bits would give 0, so the layout must have passed CheckSampleLayout.
std::size_t tTIFFImage::PixelBytes() const {
  const std::size_t sampleBytes = std::size_t(bitsPerSample / 8);
  return planarConfig == kPlanarContiguous ? sampleBytes * std::size_t(samplesPerPixel) : sampleBytes;
}

// Stops at the first layout that cannot be read. A problem already recorded by ParseStructure
// stays the one reported.
bool tTIFFImage::CheckSampleLayout() {
  if (samplesPerPixel < 1)
    return Fail("Unsupported number of samples per pixel: " + IntToText(samplesPerPixel));
  // With a single sample per pixel both arrangements are the same, so the code is not looked at.
  if (samplesPerPixel > 1 && planarConfig != kPlanarContiguous && planarConfig != kPlanarSeparate)
    return Fail("Unsupported planar configuration " + IntToText(planarConfig));
  const bool isFloat = sampleFormat == kSampleFloat;
  const bool isInt = sampleFormat == kSampleUnsigned || sampleFormat == kSampleSigned;
  // One line per accepted family: floats, wider integers, and 8-bit unsigned only. A 16-bit float
  // fits none of them and is refused.
  if (!(isFloat && (bitsPerSample == 32 || bitsPerSample == 64)) &&
      !(isInt && (bitsPerSample == 16 || bitsPerSample == 32)) &&
      !(sampleFormat == kSampleUnsigned && bitsPerSample == 8)) {
    std::string kind = isFloat ? "float" : sampleFormat == kSampleSigned ? "signed integer"
                                         : sampleFormat == kSampleUnsigned ? "unsigned integer"
                                                             : "sample format " + IntToText(sampleFormat);
    return Fail("Unsupported sample type: " + IntToText(bitsPerSample) + "-bit " + kind +
                " (8-, 16- or 32-bit integers and 32- or 64-bit floats are read)");
  }
  if (orientation != kOrientationTopLeft && orientation != kOrientationBottomLeft)
    return Fail("Unsupported orientation " + IntToText(orientation) +
                " (rows from the top or the bottom, columns from the left are read)");
  // The floating-point predictor works on the bytes of floats, so it is refused for integer
  // samples.
  if (predictor != kPredictorNone && predictor != kPredictorHorizontal &&
      !(predictor == kPredictorFloatingPoint && isFloat))
    return Fail("Unsupported predictor " + IntToText(predictor));
  if (width < 1 || length < 1) return Fail("image of " + IntToText(width) + " x " + IntToText(length) + " cells");
  // An image larger than a DEM holds is read in a part or thinned (the
  // kept cells are worked out with the placement).
  return true;
}

// ---- loader entry -----------------------------------------------------------

tReadResult ReadGeoTIFF(tDEMDataSet& dem, const std::string& path) {
  bool ok = false;
  tTIFFImage image(path, false, ok);
  // ReadDEM's result decides, not `ok`. On failure the columns and projection are dropped, so the
  // caller is not left with a partly filled grid.
  if (!image.ReadDEM(dem)) {
    LogLine("GEOTIFF refused (" + image.Problem() + "): " + path);
    dem.Columns.clear();
    dem.DEMProjection.reset();
    return tReadResult::Failed("GeoTIFF not read: " + image.Problem());
  }
  return tReadResult::Loaded();
}

void RegisterGeoTIFFReader() {
  RegisterExtensionReader("GeoTIFF", {".TIF", ".TIFF"}, ReadGeoTIFF);
}

}  // namespace tv
