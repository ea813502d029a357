// The DEM half of tTIFFImage: where the grid lies, which cells a load
// keeps (a part or a thinning of a large image), the stored unit of the
// heights, and the placing of the decoded blocks into the DEM's columns.
#include <algorithm>
#include <utility>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "core/dem_dataset.h"
#include "core/height_scale.h"
#include "core/lattice_resample.h"
#include "core/spacing_units.h"
#include "geodesy/datum.h"
#include "geodesy/projection_params.h"
#include "import/grid_units.h"
#include "import/national_grid_tiles.h"
#include "import/tiff_blocks.h"
#include "import/tiff_heights.h"
#include "import/tiff_image.h"
#include "import/tiff_samples.h"
#include "import/tiff_tags.h"
#include "shell/bytes.h"
#include "shell/checked_integer.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

using namespace tiff;

namespace {

// Per worker: what a pass over the blocks gathers, apart from its
// neighbours' (a cache line each).
template <typename T>
struct alignas(64) tPerWorker {
  T value{};
};

// What the conversion of one block's cells counts: the largest sample
// and the heights beyond the 16-bit range.
struct tCellCounts {
  long largest = 0;
  long outOfRange = 0;
  void Add(const tCellCounts& other) {
    largest = std::max(largest, other.largest);
    outOfRange += other.outOfRange;
  }
};

// Places a block in the grid's columns a tile at a time: the cells of
// kRun rows by kChunk columns are converted into a small transposed tile
// (read along the block's rows, in cache), then each tile column goes to its
// grid column as one run of kRun heights, so that the grid's memory is
// written a whole cache line at a time. convert(p, counts) gives a cell's
// stored height; the counts of the block are kept in a local (in
// registers) and added to `counts` at the end.
template <typename Convert>
void PlaceBlock(tDEMDataSet& dem, int imageRows, int imageCols, bool northFirst, bool eastFirst,
                int row0, int col0, int rows, int cols, const std::uint8_t* data,
                std::size_t stride, std::size_t pixelBytes, Convert convert, tCellCounts& counts) {
  rows = std::min(rows, imageRows - row0);
  cols = std::min(cols, imageCols - col0);
  tCellCounts local;
  constexpr int kRun = 32, kChunk = 16;
  alignas(64) std::int16_t tile[kChunk][kRun];
  for (int r0 = 0; r0 < rows; r0 += kRun) {
    const int n = std::min(kRun, rows - r0);
    // The grid rows of the run, from the lowest.
    const int yLow = northFirst ? imageRows - 1 - (row0 + r0 + n - 1) : row0 + r0;
    for (int c0 = 0; c0 < cols; c0 += kChunk) {
      const int m = std::min(kChunk, cols - c0);
      for (int i = 0; i < n; ++i) {
        const std::uint8_t* p = data + std::size_t(r0 + i) * stride + std::size_t(c0) * pixelBytes;
        const int slot = northFirst ? n - 1 - i : i;
        for (int j = 0; j < m; ++j) tile[j][slot] = convert(p + std::size_t(j) * pixelBytes, local);
      }
      for (int j = 0; j < m; ++j) {
        const int x = eastFirst ? imageCols - 1 - (col0 + c0 + j) : col0 + c0 + j;
        std::int16_t* to = dem.Columns[std::size_t(x)].data() + yLow;
        if (n == kRun) std::memcpy(to, tile[j], sizeof tile[j]);
        else std::memcpy(to, tile[j], std::size_t(n) * sizeof(std::int16_t));
      }
    }
  }
  counts.Add(local);
}

}  // namespace

template <typename Visit>
bool tTIFFImage::ForEachBlock(Visit&& visit) {
  if (!blocksReady_) {
    tTIFFBlockLayout l;
    l.width = width, l.length = length;
    l.tiled = tileWidth >= 1;
    l.blockWidth = l.tiled ? tileWidth : width;
    l.blockLength = l.tiled ? tileLength : rowsPerStrip;
    l.across = l.tiled ? tilesAcross : 1;
    l.down = l.tiled ? tilesDown : int((std::int64_t(length) + l.blockLength - 1) / l.blockLength);
    l.sampleBytes = std::size_t(bitsPerSample / 8);
    l.pixelBytes = PixelBytes();
    l.bitsPerSample = bitsPerSample, l.sampleFormat = sampleFormat;
    l.compression = compression, l.predictor = predictor, l.lercWrapping = lercWrapping;
    l.bigEndian = bigEndian;
    std::string why;
    if (!blocks_.Prepare(file_, directory_, l, why)) return Fail(why);
    blocksReady_ = true;
  }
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
  // Blocks holding no kept cell are not decoded.
  auto wanted = [&](int row0, int rows, int col0, int cols) {
    long long k0 = 0, k1 = 0;
    return !keepsPart_ ||
           (keptIn(kept_.row0, keptRows_, row0, rows, k0, k1) && keptIn(kept_.col0, keptCols_, col0, cols, k0, k1));
  };
  const std::size_t pixelBytes = PixelBytes();
  std::vector<std::vector<std::uint8_t>> packedOf(static_cast<std::size_t>(tTIFFBlockReader::kMaxWorkers));
  auto keep = [&](const tTIFFBlock& b, int worker) {
    if (!keepsPart_) {
      visit(b.row0, b.col0, b.rows, b.cols, b.data, b.stride, worker);
      return;
    }
    // Only the kept cells go on, in kept-grid coordinates.
    long long kr0 = 0, kr1 = 0, kc0 = 0, kc1 = 0;
    if (!keptIn(kept_.row0, keptRows_, b.row0, std::min(b.rows, length - b.row0), kr0, kr1) ||
        !keptIn(kept_.col0, keptCols_, b.col0, std::min(b.cols, width - b.col0), kc0, kc1))
      return;
    const std::size_t keptRowsHere = std::size_t(kr1 - kr0 + 1), keptColsHere = std::size_t(kc1 - kc0 + 1);
    // Whole pixels (every band of an interleaved file) keep their layout.
    std::vector<std::uint8_t>& packed = packedOf[std::size_t(worker)];
    packed.resize(keptRowsHere * keptColsHere * pixelBytes);
    for (std::size_t r = 0; r < keptRowsHere; ++r) {
      const long long fileRow = kept_.row0 + (kr0 + (long long)r) * step;
      const std::uint8_t* from = b.data + std::size_t(fileRow - b.row0) * b.stride;
      std::uint8_t* to = packed.data() + r * keptColsHere * pixelBytes;
      for (std::size_t c = 0; c < keptColsHere; ++c) {
        const long long fileCol = kept_.col0 + (kc0 + (long long)c) * step;
        std::memcpy(to + c * pixelBytes, from + std::size_t(fileCol - b.col0) * pixelBytes, pixelBytes);
      }
    }
    visit(int(kr0), int(kc0), int(keptRowsHere), int(keptColsHere), packed.data(),
          keptColsHere * pixelBytes, worker);
  };
  std::string why;
  if (!blocks_.ForEach(wanted, keep, why)) return Fail(why);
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
    const double half = g.rasterType == kRasterPixelIsPoint ? 0 : 0.5;
    const double stepX = g.eastFirst ? -sx : sx, stepY = g.southFirst ? sy : -sy;
    const double firstX = g.tieX + (half - g.tieI) * stepX, lastX = firstX + (width - 1) * stepX;
    const double firstY = g.tieY + (half - g.tieJ) * stepY, lastY = firstY + (length - 1) * stepY;
    westCentre = std::min(firstX, lastX);
    southCentre = std::min(firstY, lastY);
    southFirst = g.southFirst;
    eastFirst = g.eastFirst;
    geographic = g.modelType == kModelTypeGeographic;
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
        compression == kPackBits ? tTIFFBlockReader::kMaxPackBitsExpansion
        : compression != kNoCompression ? tTIFFBlockReader::kMaxExpansion
                                        : 1;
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
    if (orientation != kOrientationTopLeft) kept_.row0 = length - 1 - kept.FileRow(kept.rows - 1);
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
  if (geo && geo->lambertConic1SP)
    dem.DEMProjection = MakeLambertConic1SPProjection(*geo->lambertConic1SP);
  if (geo && geo->albersConic) dem.DEMProjection = MakeAlbersProjection(*geo->albersConic);
  if (geo && geo->mercator) dem.DEMProjection = MakeMercatorProjection(*geo->mercator);
  if (geo && geo->polarStereographic)
    dem.DEMProjection = MakePolarStereographicProjection(*geo->polarStereographic);
  if (geo && geo->projectionEPSGCode && dem.DEMProjection && dem.DEMProjection->EPSGCode() == 0)
    dem.DEMProjection = WithEPSGCode(std::move(dem.DEMProjection), geo->projectionEPSGCode);
  h.ZUnits = kZMetres;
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
  const bool northFirst = (orientation == kOrientationTopLeft) != southFirst;
  const std::size_t pixelBytes = PixelBytes();
  constexpr int kWorkers = tTIFFBlockReader::kMaxWorkers;
  // Workers place their blocks side by side, each counting apart.
  std::vector<tPerWorker<tCellCounts>> countsOf(kWorkers);
  auto place = [&](auto convert) {
    return ForEachBlock([&](int row0, int col0, int rows, int cols, const std::uint8_t* data,
                            std::size_t stride, int worker) {
      PlaceBlock(dem, keptRows_, keptCols_, northFirst, eastFirst, row0, col0, rows, cols, data,
                 stride, pixelBytes, convert, countsOf[std::size_t(worker)].value);
    });
  };
  auto counted = [&] {
    tCellCounts all;
    for (const auto& c : countsOf) all.Add(c.value);
    return all;
  };
  // The smallest and largest valid sample of the whole image, for the
  // choice of the stored unit.
  auto scanRange = [&](auto sampleAt, auto valid, double& lowest, double& highest) {
    lowest = std::numeric_limits<double>::infinity();
    highest = -lowest;
    std::vector<tPerWorker<double>> low(kWorkers, {lowest}), high(kWorkers, {highest});
    const bool done = ForEachBlock([&](int row0, int col0, int rows, int cols, const std::uint8_t* data,
                                       std::size_t stride, int worker) {
      rows = std::min(rows, keptRows_ - row0);
      cols = std::min(cols, keptCols_ - col0);
      double& lo = low[std::size_t(worker)].value;
      double& hi = high[std::size_t(worker)].value;
      for (int r = 0; r < rows; ++r) {
        const std::uint8_t* row = data + std::size_t(r) * stride;
        for (int c = 0; c < cols; ++c) {
          const auto v = sampleAt(row + std::size_t(c) * pixelBytes);
          if (!valid(v)) continue;
          lo = std::min(lo, double(v));
          hi = std::max(hi, double(v));
        }
      }
    });
    for (int w = 0; w < kWorkers; ++w) {
      lowest = std::min(lowest, low[std::size_t(w)].value);
      highest = std::max(highest, high[std::size_t(w)].value);
    }
    return done;
  };

  if (kind == tSampleKind::Float32) {
    auto load = [big](const std::uint8_t* p) { return big ? bytes::F32BE(p) : bytes::F32LE(p); };
    const tFloatSampleTest test(haveNoData, noData, haveSampleRange, smallestSample, largestSample);
    double factor = 1;
    if (heights.Identity()) {
      // First pass: the extremes decide the factor that keeps decimals.
      // Each row is turned into floats first, so that the scan over it has
      // no byte order to ask about.
      struct tMagnitudes {
        std::int32_t largestBits = 0;
        bool any = false;
        std::vector<float> samples;
      };
      std::vector<tPerWorker<tMagnitudes>> scans(kWorkers);
      if (!ForEachBlock([&](int row0, int col0, int rows, int cols, const std::uint8_t* data,
                            std::size_t stride, int worker) {
            rows = std::min(rows, keptRows_ - row0);
            cols = std::min(cols, keptCols_ - col0);
            tMagnitudes& m = scans[std::size_t(worker)].value;
            m.samples.resize(std::size_t(cols));
            for (int r = 0; r < rows; ++r) {
              const std::uint8_t* row = data + std::size_t(r) * stride;
              for (int c = 0; c < cols; ++c) m.samples[std::size_t(c)] = load(row + pixelBytes * std::size_t(c));
              ScanFloatMagnitudes(m.samples.data(), m.samples.size(), test, m.largestBits, m.any);
            }
          }))
        return false;
      std::int32_t largestBits = 0;
      bool any = false;
      for (const auto& m : scans) {
        largestBits = std::max(largestBits, m.value.largestBits);
        any = any || m.value.any;
      }
      if (any) {
        const tHeightScale scale = ChooseHeightScale(0, std::bit_cast<float>(largestBits));
        factor = scale.factor, h.ZUnits = scale.zUnits;
      }
    } else {
      double lowest = 0, highest = 0;
      if (!scanRange(load, [&](float v) { return test.Valid(v) && std::isfinite(v); }, lowest, highest))
        return false;
      std::string why;
      if (lowest <= highest) {
        const double a = heights.Metres(lowest), b = heights.Metres(highest);
        // Beyond what whole metres hold the cells are missing, as for
        // untransformed floats, and counted in the log.
        if (!ChooseStoredHeightUnit(std::min(a, b), std::max(a, b), factor, h.ZUnits, why))
          factor = 1, h.ZUnits = kZMetres;
      }
    }
    // The second pass places every cell, or the read fails. The height is
    // worked out and rounded in double precision.
    if (!dem.AllocateGridForEveryCell()) return Fail("DEM too large to load");
    if (heights.Identity()) {
      if (!place([=](const std::uint8_t* p, tCellCounts&) -> std::int16_t {
            const float v = load(p);
            return test.Valid(v) ? StoreScaledHeight(double(v) * factor) : kMissingElev;
          }))
        return false;
    } else {
      if (!place([&, factor](const std::uint8_t* p, tCellCounts& counts) -> std::int16_t {
            const float v = load(p);
            if (!test.Valid(v)) return kMissingElev;
            const std::int16_t stored = StoreScaledHeight(heights.Metres(double(v)) * factor);
            counts.outOfRange += stored == kMissingElev;
            return stored;
          }))
        return false;
    }
    if (const long outOfRange = counted().outOfRange; outOfRange > 0)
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
    if (!scanRange(load, valid, lowest, highest)) return false;
    if (lowest <= highest) {
      const double a = heights.Metres(lowest), b = heights.Metres(highest);
      if (heights.Identity()) {
        const tHeightScale scale = ChooseHeightScale(a, b);
        factor = scale.factor, h.ZUnits = scale.zUnits;
      } else {
        std::string why;
        if (!ChooseStoredHeightUnit(std::min(a, b), std::max(a, b), factor, h.ZUnits, why))
          factor = 1, h.ZUnits = kZMetres;
      }
    }
    if (!dem.AllocateGridForEveryCell()) return Fail("DEM too large to load");
    if (!place([&, factor](const std::uint8_t* p, tCellCounts& counts) -> std::int16_t {
          const double v = load(p);
          if (!valid(v)) return kMissingElev;
          const std::int16_t stored = StoreScaledHeight(heights.Metres(v) * factor);
          counts.outOfRange += stored == kMissingElev;
          return stored;
        }))
      return false;
    if (const long outOfRange = counted().outOfRange; outOfRange > 0)
      LogLine("GEOTIFF " + IntToText(outOfRange) + " values outside the 16-bit range stored as missing");
  } else {
    // A no-data value beyond what a long holds matches no integer sample.
    const std::optional<long> wholeNoData =
        std::isfinite(noData) ? CheckedInteger<long>(std::round(noData)) : std::optional<long>(0);
    const bool nd = haveNoData && wholeNoData.has_value();
    const long ndv = wholeNoData.value_or(0);
    // Signed 16-bit samples beyond ±32000 are the format's missing values;
    // unsigned ones are all heights.
    const bool signed16 = kind == tSampleKind::Int16;
    auto valid = [=](long v) {
      if (nd && v == ndv) return false;
      return !signed16 || (v <= kLargestSignedSample && v >= -kLargestSignedSample);
    };
    // The samples of one kind and byte order: the loops below are made for
    // each, with no choice left for every cell.
    auto fill = [&](auto sampleAt) {
      if (heights.Identity()) {
        // Stored as they are, in metres; every block is placed, or the
        // read fails.
        if (!dem.AllocateGridForEveryCell()) return Fail("DEM too large to load");
        if (!place([=](const std::uint8_t* p, tCellCounts& counts) -> std::int16_t {
              const long v = sampleAt(p);
              if (!valid(v)) return kMissingElev;
              counts.largest = std::max(counts.largest, v);
              return std::int16_t(std::min<long>(v, kMissingElev));
            }))
          return false;
        if (const long largest = counted().largest; largest > kLargestSignedSample)
          return Fail("the heights reach " + IntToText(largest) +
                      " m; 16-bit heights in metres hold 0 to " + IntToText(kLargestSignedSample) +
                      " m, and no finer unit holds more");
        return true;
      }
      double lowest = 0, highest = 0;
      if (!scanRange(sampleAt, valid, lowest, highest)) return false;
      double factor = 1;
      if (lowest <= highest) {
        const double a = heights.Metres(lowest), b = heights.Metres(highest);
        std::string why;
        if (!ChooseStoredHeightUnit(std::min(a, b), std::max(a, b), factor, h.ZUnits, why))
          return Fail("the " + why);
      }
      if (!dem.AllocateGridForEveryCell()) return Fail("DEM too large to load");
      return place([&, factor](const std::uint8_t* p, tCellCounts&) -> std::int16_t {
        const long v = sampleAt(p);
        return valid(v) ? StoreScaledHeight(heights.Metres(double(v)) * factor) : kMissingElev;
      });
    };
    bool filled = false;
    switch (kind) {
      case tSampleKind::Int16:
        filled = big ? fill([](const std::uint8_t* p) -> long { return bytes::I16BE(p); })
                     : fill([](const std::uint8_t* p) -> long { return bytes::I16LE(p); });
        break;
      case tSampleKind::UInt16:
        filled = big ? fill([](const std::uint8_t* p) -> long { return bytes::U16BE(p); })
                     : fill([](const std::uint8_t* p) -> long { return bytes::U16LE(p); });
        break;
      default: filled = fill([](const std::uint8_t* p) -> long { return *p; }); break;
    }
    if (!filled) return false;
  }
  dem.ComputeElevExtremes();
  if (!ResampleIfChosen(dem, units.spacing, why)) return Fail(why);
  return true;
}


}  // namespace tv
