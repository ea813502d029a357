#include "export/geotiff_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/dem_dataset.h"
#include "export/geotiff_georef.h"
#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"
#include "shell/worker_pool.h"

namespace tv {

namespace {

constexpr int kTileSide = 256;  // pixels, a multiple of 16 as TIFF wants

// Tag numbers, field types and codes of the file.
namespace tag {
constexpr std::uint16_t kImageWidth = 256, kImageLength = 257, kBitsPerSample = 258, kCompression = 259,
                        kPhotometric = 262, kSamplesPerPixel = 277, kPlanarConfig = 284, kPredictor = 317,
                        kTileWidth = 322, kTileLength = 323, kTileOffsets = 324, kTileByteCounts = 325,
                        kSampleFormat = 339, kModelPixelScale = 33550, kModelTiePoint = 33922,
                        kGeoKeyDirectory = 34735, kGeoAsciiParams = 34737, kGDALMetadata = 42112,
                        kGDALNoData = 42113;
}  // namespace tag
namespace field {
constexpr std::uint16_t kAscii = 2, kShort = 3, kLong = 4, kDouble = 12;
}
constexpr std::uint16_t kCompressionDeflate = 8, kPhotometricMinIsBlack = 1, kPlanarContiguous = 1,
                        kPredictorNone = 1, kPredictorHorizontal = 2, kSampleFormatInt = 2,
                        kSampleFormatFloat = 3;

// One directory entry with its values as bytes (little-endian).
struct tEntry {
  std::uint16_t tag, type;
  std::uint32_t count;
  std::vector<std::uint8_t> bytes;
};

tEntry Shorts(std::uint16_t t, const std::vector<std::uint16_t>& v) {
  tEntry e{t, field::kShort, std::uint32_t(v.size()), std::vector<std::uint8_t>(v.size() * 2)};
  for (std::size_t i = 0; i < v.size(); ++i) bytes::PutU16LE(&e.bytes[i * 2], v[i]);
  return e;
}
tEntry Longs(std::uint16_t t, const std::vector<std::uint32_t>& v) {
  tEntry e{t, field::kLong, std::uint32_t(v.size()), std::vector<std::uint8_t>(v.size() * 4)};
  for (std::size_t i = 0; i < v.size(); ++i) bytes::PutU32LE(&e.bytes[i * 4], v[i]);
  return e;
}
tEntry Doubles(std::uint16_t t, const std::vector<double>& v) {
  tEntry e{t, field::kDouble, std::uint32_t(v.size()), std::vector<std::uint8_t>(v.size() * 8)};
  for (std::size_t i = 0; i < v.size(); ++i) bytes::PutF64LE(&e.bytes[i * 8], v[i]);
  return e;
}
tEntry Ascii(std::uint16_t t, const std::string& s) {
  tEntry e{t, field::kAscii, std::uint32_t(s.size() + 1), std::vector<std::uint8_t>(s.begin(), s.end())};
  e.bytes.push_back(0);
  return e;
}

// The directory at file offset `at`: the entries, then the values that do
// not fit the entries' four bytes, each on an even offset.
std::vector<std::uint8_t> Directory(std::vector<tEntry> entries, std::uint64_t at) {
  std::sort(entries.begin(), entries.end(), [](const tEntry& a, const tEntry& b) { return a.tag < b.tag; });
  const std::size_t fixedSize = 2 + entries.size() * 12 + 4;
  std::vector<std::uint8_t> out(fixedSize);
  bytes::PutU16LE(out.data(), std::uint16_t(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::uint8_t* p = &out[2 + i * 12];
    const tEntry& e = entries[i];
    bytes::PutU16LE(p, e.tag);
    bytes::PutU16LE(p + 2, e.type);
    bytes::PutU32LE(p + 4, e.count);
    if (e.bytes.size() <= 4) {
      std::memcpy(p + 8, e.bytes.data(), e.bytes.size());
    } else {
      if (out.size() % 2) out.push_back(0);
      bytes::PutU32LE(p + 8, std::uint32_t(at + out.size()));
      out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    }
  }
  // The next-directory offset (none) stays 0.
  return out;
}

// "m" with the metres per stored unit, for the GDAL metadata block.
std::string MetadataText(double scale) {
  std::string text = "<GDALMetadata>\n";
  if (scale != 1) {
    text += "  <Item name=\"SCALE\" sample=\"0\" role=\"scale\">" + Trim(RealToText(scale, 0, 6, false)) +
            "</Item>\n";
    text += "  <Item name=\"OFFSET\" sample=\"0\" role=\"offset\">0</Item>\n";
  }
  text += "  <Item name=\"UNITTYPE\" sample=\"0\" role=\"unittype\">m</Item>\n";
  return text + "</GDALMetadata>";
}

void PutF32LE(std::uint8_t* p, float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, 4);
  bytes::PutU32LE(p, bits);
}

// Threads that compress tiles at once, at most.
constexpr unsigned kMaxCompressThreads = 8;

struct tTileLayout {
  int cols, rows;
  bool asFloat;
  double metresPerStored;
  // A tile of no-data samples as it is before Deflate (for 16-bit samples
  // after the predictor: each row no-data, then zeros). A tile the grid
  // covers only in part starts from it, so only the covered cells are filled.
  std::vector<std::uint8_t> blank;
};

std::vector<std::uint8_t> BlankTile(bool asFloat) {
  const std::size_t sampleBytes = asFloat ? 4 : 2;
  std::vector<std::uint8_t> blank(std::size_t(kTileSide) * kTileSide * sampleBytes, 0);
  for (int k = 0; k < kTileSide; ++k)
    for (int j = 0; j < (asFloat ? kTileSide : 1); ++j) {
      std::uint8_t* at = &blank[(std::size_t(k) * kTileSide + std::size_t(j)) * sampleBytes];
      if (asFloat)
        PutF32LE(at, kGeoTIFFFloat32NoData);
      else
        bytes::PutI16LE(at, kGeoTIFFInt16NoData);
    }
  return blank;
}

// Fills tile (tx, ty) from the grid (cells off the grid are no-data) and
// Deflates it into `packed`. File row 0 is the northern row, the grid's
// row 0 the southern one; each column is read in one sweep.
bool PackTile(const tDEMDataSet& dem, const tTileLayout& L, int tx, int ty, std::vector<std::uint8_t>& raw,
              std::vector<std::uint8_t>& packed) {
  const std::size_t sampleBytes = L.asFloat ? 4 : 2;
  const int firstRow = ty * kTileSide, firstCol = tx * kTileSide;
  // The part of the tile on the grid; the rest keeps the blank tile's
  // no-data samples (after the predictor, zeros past a row's first sample).
  const int coveredCols = std::min(kTileSide, L.cols - firstCol);
  const int coveredRows = std::min(kTileSide, L.rows - firstRow);
  raw = L.blank;
  for (int j = 0; j < coveredCols; ++j) {
    const std::int16_t* column = dem.Columns[std::size_t(firstCol + j)].data();
    for (int k = 0; k < coveredRows; ++k) {
      const std::int16_t stored = column[L.rows - 1 - (firstRow + k)];
      const bool missing = stored >= kMissingThreshold;
      std::uint8_t* at = &raw[(std::size_t(k) * kTileSide + std::size_t(j)) * sampleBytes];
      if (L.asFloat)
        PutF32LE(at, missing ? kGeoTIFFFloat32NoData : float(stored * L.metresPerStored));
      else
        bytes::PutI16LE(at, missing ? kGeoTIFFInt16NoData : stored);
    }
  }
  if (!L.asFloat) {
    // Horizontal differencing within each row of the tile (predictor 2),
    // from the east end so each value still sees its western neighbour.
    // Past the grid's east edge a row differences no-data from no-data
    // (zeros, as in the blank tile) except at the first sample off the grid.
    for (int k = 0; k < coveredRows; ++k) {
      std::uint8_t* line = &raw[std::size_t(k) * kTileSide * 2];
      if (coveredCols < kTileSide)
        bytes::PutU16LE(line + coveredCols * 2,
                        std::uint16_t(std::uint16_t(kGeoTIFFInt16NoData) - bytes::U16LE(line + (coveredCols - 1) * 2)));
      for (int j = coveredCols - 1; j > 0; --j)
        bytes::PutU16LE(line + j * 2, std::uint16_t(bytes::U16LE(line + j * 2) - bytes::U16LE(line + (j - 1) * 2)));
    }
  }
  packed.resize(compressBound(uLong(raw.size())));
  uLongf packedSize = uLongf(packed.size());
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return false;
  packed.resize(packedSize);
  return true;
}

bool FileWrite(std::FILE* f, const void* p, std::size_t n) { return n == 0 || std::fwrite(p, 1, n, f) == n; }

}  // namespace

const std::vector<std::string>& GeoTIFFSampleTypeItems() {
  static const std::vector<std::string> items = {"Int16, heights in the stored unit", "Float32, heights in metres"};
  return items;
}

bool ParseGeoTIFFSampleType(const std::string& text, tGeoTIFFSampleType& type) {
  const std::string t = UpperCase(Trim(text));
  if (t == UpperCase(kGeoTIFFInt16)) {
    type = tGeoTIFFSampleType::Int16StoredUnit;
    return true;
  }
  if (t == UpperCase(kGeoTIFFFloat32)) {
    type = tGeoTIFFSampleType::Float32Metres;
    return true;
  }
  return false;
}

bool WriteGeoTIFF(const tDEMDataSet& dem, tGeoTIFFSampleType type, std::FILE* file, std::string& why) {
  const tDEMHeader& h = dem.DEMHeader;
  const int cols = h.ColCount, rows = h.RowCount;
  if (cols <= 0 || rows <= 0 || !dem.HasGrid()) {
    why = "the DEM has no grid";
    return false;
  }
  tGeoTIFFPlacement place;
  if (!GeoTIFFPlacementOf(dem, place, why)) return false;
  const bool asFloat = type == tGeoTIFFSampleType::Float32Metres;
  const std::size_t sampleBytes = asFloat ? 4 : 2;
  const bool length = ZUnitIsLength(h.ZUnits);
  const double metresPerStored = length ? ZUnitFactor(h.ZUnits) : 1;
  const int tilesAcross = (cols + kTileSide - 1) / kTileSide;
  const int tilesDown = (rows + kTileSide - 1) / kTileSide;
  const std::size_t tileCount = std::size_t(tilesAcross) * std::size_t(tilesDown);

  // Header; the directory's offset is filled in once the tiles are down.
  std::uint8_t header[8] = {'I', 'I', 42, 0, 0, 0, 0, 0};
  if (!FileWrite(file, header, sizeof header)) {
    why = "write error";
    return false;
  }
  std::uint64_t offset = sizeof header;
  std::vector<std::uint32_t> tileOffsets(tileCount), tileSizes(tileCount);
  const tTileLayout layout{cols, rows, asFloat, metresPerStored, BlankTile(asFloat)};
  // The tiles of one row of tiles are filled and compressed side by side;
  // they are written in order.
  const int workers = std::clamp(PoolThreads(), 1, int(kMaxCompressThreads));
  std::vector<std::vector<std::uint8_t>> packed(static_cast<std::size_t>(tilesAcross));
  std::vector<char> packedOK(static_cast<std::size_t>(tilesAcross));
  tProgressScope progress("Writing GeoTIFF...");
  for (int ty = 0; ty < tilesDown; ++ty) {
    SetProgress(double(ty) / tilesDown);
    auto work = [&](int first) {
      std::vector<std::uint8_t> raw;
      for (int tx = first; tx < tilesAcross; tx += workers)
        packedOK[std::size_t(tx)] = PackTile(dem, layout, tx, ty, raw, packed[std::size_t(tx)]);
    };
    RunTasks(std::min(workers, tilesAcross), work);
    for (int tx = 0; tx < tilesAcross; ++tx) {
      const std::vector<std::uint8_t>& tile = packed[std::size_t(tx)];
      if (!packedOK[std::size_t(tx)]) {
        why = "Deflate failed";
        return false;
      }
      if (offset + tile.size() > 0xFFFFFFF0ull) {
        why = "the file would pass the 4 GiB a TIFF holds";
        return false;
      }
      const std::size_t index = std::size_t(ty) * tilesAcross + tx;
      tileOffsets[index] = std::uint32_t(offset);
      tileSizes[index] = std::uint32_t(tile.size());
      if (!FileWrite(file, tile.data(), tile.size())) {
        why = "write error";
        return false;
      }
      offset += tile.size();
    }
  }
  progress.End();
  if (offset % 2) {
    const std::uint8_t pad = 0;
    if (!FileWrite(file, &pad, 1)) {
      why = "write error";
      return false;
    }
    ++offset;
  }
  std::vector<tEntry> entries = {
      Longs(tag::kImageWidth, {std::uint32_t(cols)}),
      Longs(tag::kImageLength, {std::uint32_t(rows)}),
      Shorts(tag::kBitsPerSample, {std::uint16_t(sampleBytes * 8)}),
      Shorts(tag::kCompression, {kCompressionDeflate}),
      Shorts(tag::kPhotometric, {kPhotometricMinIsBlack}),
      Shorts(tag::kSamplesPerPixel, {1}),
      Shorts(tag::kPlanarConfig, {kPlanarContiguous}),
      Shorts(tag::kPredictor, {asFloat ? kPredictorNone : kPredictorHorizontal}),
      Shorts(tag::kTileWidth, {kTileSide}),
      Shorts(tag::kTileLength, {kTileSide}),
      Longs(tag::kTileOffsets, tileOffsets),
      Longs(tag::kTileByteCounts, tileSizes),
      Shorts(tag::kSampleFormat, {asFloat ? kSampleFormatFloat : kSampleFormatInt}),
      Doubles(tag::kModelPixelScale, {place.scaleX, place.scaleY, 0}),
      Doubles(tag::kModelTiePoint, {0, 0, 0, place.tieX, place.tieY, 0}),
      Shorts(tag::kGeoKeyDirectory, place.keys),
      Ascii(tag::kGDALMetadata, MetadataText(asFloat ? 1 : metresPerStored)),
      Ascii(tag::kGDALNoData, asFloat ? IntToText(long(kGeoTIFFFloat32NoData)) : IntToText(kGeoTIFFInt16NoData)),
  };
  if (!place.ascii.empty()) entries.push_back(Ascii(tag::kGeoAsciiParams, place.ascii));
  const std::vector<std::uint8_t> directory = Directory(std::move(entries), offset);
  std::uint8_t at[4];
  bytes::PutU32LE(at, std::uint32_t(offset));
  if (!FileWrite(file, directory.data(), directory.size()) || fseeko(file, 4, SEEK_SET) != 0 ||
      !FileWrite(file, at, 4) || fseeko(file, 0, SEEK_END) != 0) {
    why = "write error";
    return false;
  }
  return true;
}

tWriteOutcome WriteGeoTIFFExport(const tDEMDataSet& dem, const std::string& fileName, const tWriteOptions& options) {
  if (!dem.HasGrid()) {
    ShowInfo("No DEM to export");
    return tWriteOutcome::Failed;
  }
  AtomicFile file(fileName);
  if (!file.IsOpen()) {
    ShowInfo("Cannot create " + fileName + "\r" + file.Error());
    return tWriteOutcome::Failed;
  }
  std::string why;
  if (!WriteGeoTIFF(dem, options.geoTIFFSampleType, file.Stream(), why)) {
    ShowInfo("Could not write " + fileName + "\r" + why);
    return tWriteOutcome::Failed;
  }
  if (!file.Commit()) {
    ShowInfo("Could not write " + fileName + "\r" + file.Error());
    return tWriteOutcome::Failed;
  }
  return tWriteOutcome::Written;
}

void RegisterGeoTIFFWriter() {
  tDEMWriterInfo w;
  w.item = 13;
  w.caption = "GeoTIFF (tiled, Deflate)";
  w.memoText = " saved in GeoTIFF format.";
  w.cliName = "geotiff";
  w.extensions = {".TIF", ".TIFF"};
  w.write = WriteGeoTIFFExport;
  RegisterDEMWriter(std::move(w));
}

}  // namespace tv
