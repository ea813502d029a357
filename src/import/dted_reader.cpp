#include "import/dted_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "core/partial_read.h"
#include "geodesy/coord_text.h"
#include "import/dted_large_cell.h"
#include "import/grid_fit.h"
#include "shell/bytes.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

// Elevations are sign and magnitude, not two's complement: 0x8005 is -5, where a plain cast would
// give -32763. Magnitudes 9999 and 32767 become the missing value under either sign, so 0xFFFF is
// missing too.
std::int16_t DecodeDTEDElevation(std::uint16_t word) {
  const int magnitude = word & 0x7FFF;
  if (magnitude == 9999 || magnitude == 32767) return kMissingElev;
  return std::int16_t((word & 0x8000) ? -magnitude : magnitude);
}

namespace {

// Copies without knowing the buffer's size; the caller must make sure that offset + length bytes
// are there.
std::string Field(const std::uint8_t* p, std::size_t offset, std::size_t length) {
  return std::string(reinterpret_cast<const char*>(p + offset), length);
}

// Fixed-column numbers convert as written; a field that does not convert
// counts as 0.
int FieldInt(const std::uint8_t* p, std::size_t offset, std::size_t length) {
  std::int32_t v = 0;
  if (!TextToInt32(Field(p, offset, length), v)) return 0;
  return v;
}

// Degrees, minutes and seconds of an origin field, in seconds.
long OriginSeconds(const std::uint8_t* p, std::size_t degOffset, std::size_t degLength,
                   std::size_t minOffset) {
  return long(FieldInt(p, degOffset, degLength)) * 3600 + long(FieldInt(p, minOffset, 2)) * 60 +
         FieldInt(p, minOffset + 2, 2);
}

struct tListingField {
  const char* label;
  std::size_t offset, length;
};

// Offsets count from the start of the file, across its header records. The last entry ends at byte
// 572, so the buffer given to DTEDHeaderListing must hold at least that much.
constexpr tListingField kListing[] = {
    {"Recognition sentinel: ", 0, 4}, {"Long origin: ", 4, 8},
    {"Lat origin: ", 12, 8},          {"Long spacing: ", 20, 4},
    {"Lat spacing: ", 24, 4},         {"Vert accuracy: ", 28, 4},
    {"Security: ", 32, 3},            {"Unique reference: ", 35, 12},
    {"Num long lines: ", 47, 4},      {"Num lat points: ", 51, 4},
    {"Multiple accuracy: ", 55, 1},   {"Recognition sentinel: ", 80, 3},
    {"Security: ", 83, 1},            {"Control and release: ", 84, 2},
    {"Handling: ", 86, 27},           {"Series: ", 139, 5},
    {"Unique ref: ", 144, 15},        {"Data edition: ", 167, 2},
    {"Match/merge: ", 169, 1},        {"Maintenance date: ", 170, 4},
    {"Merge date: ", 174, 4},         {"Maint code: ", 178, 4},
    {"Producer code: ", 182, 8},      {"Product spec: ", 206, 9},
    {"Spec amend: ", 215, 2},         {"Spec date: ", 217, 4},
    {"Vert datum: ", 221, 3},         {"Horiz datum: ", 224, 5},
    {"Digit system: ", 229, 10},      {"Compilation date: ", 239, 4},
    {"Lat origin:   ", 265, 9},       {"Long origin: ", 274, 10},
    {"Lat SW: ", 284, 7},             {"Long SW: ", 291, 8},
    {"Lat NW: ", 299, 7},             {"Long NW: ", 306, 8},
    {"Lat NE: ", 314, 7},             {"Long NE: ", 321, 8},
    {"Lat SE: ", 329, 7},             {"Long SE: ", 336, 8},
    {"Rotation angle: ", 344, 9},     {"Lat interval: ", 353, 4},
    {"Long interval: ", 357, 4},      {"Num long lines: ", 361, 4},
    {"Num lat points: ", 365, 4},     {"Partial indicator: ", 369, 2},
    {"DMA use: ", 371, 101},          {"Producing nation: ", 472, 100},
};

// Must stay equal to the offset of "Horiz datum" in the table above.
constexpr std::size_t kHorizDatumOffset = 224;

}  // namespace

// On failure why holds the reason, and cell may be partly filled, so it must not be used. A field
// that does not convert counts as 0 and is then caught by the interval or count checks.
bool ParseDTEDHeader(const std::uint8_t* p, std::size_t n, tDTEDCellHeader& cell,
                     std::string& why) {
  if (n < kDTEDUHLSize || std::memcmp(p, "UHL1", 4) != 0) {
    why = "no UHL1 sentinel";
    return false;
  }
  cell = tDTEDCellHeader{};
  cell.lonIntervalTenths = FieldInt(p, 20, 4);
  cell.latIntervalTenths = FieldInt(p, 24, 4);
  cell.lonLines = FieldInt(p, 47, 4);
  cell.latPoints = FieldInt(p, 51, 4);

  // Both spacings share one unit: whole seconds when both intervals allow,
  // otherwise tenths of a second for both.
  const bool wholeSeconds = cell.lonIntervalTenths % 10 == 0 && cell.latIntervalTenths % 10 == 0;
  cell.xyUnits = wholeSeconds ? kXYArcSeconds : kXYTenthArcSec;
  // Intervals of 30 and 30 tenths become 3 and 3 seconds; 15 and 30 stay 15 and 30 tenths, because
  // 15 is not a whole number of seconds.
  const int divisor = wholeSeconds ? 10 : 1;
  const int spacingX = cell.lonIntervalTenths / divisor, spacingY = cell.latIntervalTenths / divisor;
  // The spacings are stored in one byte each, so this has to come before the casts below.
  if (spacingX < 1 || spacingY < 1 || spacingX > 255 || spacingY > 255) {
    why = "intervals " + IntToText(cell.lonIntervalTenths) + " x " +
          IntToText(cell.latIntervalTenths) + " do not fit";
    return false;
  }
  cell.spacingX = std::uint8_t(spacingX);
  cell.spacingY = std::uint8_t(spacingY);
  if (cell.lonLines < 1 || cell.latPoints < 2 || cell.latPoints > kDTEDMaxLatPoints) {
    why = "counts " + IntToText(cell.lonLines) + " x " + IntToText(cell.latPoints) +
          " out of range";
    return false;
  }

  // Brings the origin into the unit of the spacings: 122 degrees west is -439200 in seconds and
  // -4392000 in tenths.
  const long h = wholeSeconds ? 1 : 10;
  long x = OriginSeconds(p, 4, 3, 7) * h;
  if (p[11] == 'W') x = -x;
  // The latitude field has three degree digits from offset 12; the first is skipped, so "0370000N"
  // gives 37 degrees.
  long y = OriginSeconds(p, 13, 2, 15) * h;
  if (p[19] == 'S') y = -y;
  cell.originX = std::int32_t(x);
  cell.originY = std::int32_t(y);

  std::string name;
  name += char(p[19]);
  name += Field(p, 13, 2);
  name += char(p[11]);
  name += Field(p, 4, 3);
  cell.cellName = Trim(UpperCase(name));
  // The check at the top guarantees just the first header record, so a shorter buffer leaves the
  // datum at its initial value.
  if (n >= kHorizDatumOffset + 5) cell.horizontalDatum = Trim(Field(p, kHorizDatumOffset, 5));
  return true;
}

// The first entry is an empty line, which Run passes over by starting at index 1.
std::vector<std::string> DTEDHeaderListing(const std::uint8_t* p) {
  std::vector<std::string> lines;
  lines.push_back("");
  for (const tListingField& f : kListing) lines.push_back(f.label + Field(p, f.offset, f.length));
  lines.push_back("");
  lines.push_back("");
  return lines;
}

bool IsDTEDFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char magic[4] = {};
  const bool ok = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "UHL1", 4) == 0;
  std::fclose(f);
  return ok;
}

namespace {

// Closes the file on each early return of Run.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using tFilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A data record's sentinel, block count and the longitude and latitude
// counts that place it, before its elevations.
constexpr std::size_t kDTEDRecordHeadSize = 8;

// Number of cells kept when cell 0 and every b-th after it are read: 1201 cells thinned by 6 give
// 201. This must agree with the stepping in StoreRecord and ReadColumns.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

int SlotOf(const tDEMDataSet& dem) {
  for (int s = 1; s <= kMaxOpenDEMs; ++s)
    if (OpenDEMs(s) == &dem) return s;
  return 0;
}

// The geographic set-up shared with the other arc-second readers. The
// corner degrees follow from the header corner in its own unit, so a cell
// in tenths of a second keeps its corner.
void SetGeographicGrid(tDEMDataSet& dem) {
  tDEMHeader& h = dem.DEMHeader;
  h.GridKind = kLatLongBasedGrid;
  h.ZUnits = kZMetres;
  dem.UnitsPerDegree = XYUnitsPerDegree(h.XYUnits);
  if (!(dem.UnitsPerDegree > 0)) dem.UnitsPerDegree = 3600;
  dem.SWLong = h.SWCornerX / dem.UnitsPerDegree;
  dem.SWLat = h.SWCornerY / dem.UnitsPerDegree;
  h.UTMZone = std::uint8_t(UTMZoneOfLongitude(dem.SWLong + 0.05));
  dem.LatExtent = (h.RowCount - 1) * double(dem.GridStepY) / dem.UnitsPerDegree;
  dem.LongExtent = (h.ColCount - 1) * double(dem.GridStepX) / dem.UnitsPerDegree;
}

// One read of a cell: a single pass, or a thinned preview followed by the
// chosen subset at full resolution.
class tDTEDRead {
public:
  tDTEDRead(tDEMDataSet& dem, const std::string& path) : dem_(dem), path_(path) {}
  tReadResult Run();

private:
  tReadResult Refuse(const std::string& why) {
    LogLine("DTED file refused (" + why + "): " + path_);
    return tReadResult::Failed("DTED file refused: " + why);
  }
  bool ReadColumns(std::FILE* f, const tDTEDCellHeader& cell, std::string& fault);
  bool FindRecordColumns(std::FILE* f, long long fileSize, std::string& fault);
  bool ReadRecordsByColumn(std::FILE* f, std::string& fault);
  bool RecordFault(int expectedColumn, std::string& fault) const;
  void StoreRecord(int x);
  bool TakeSubset();

  tDEMDataSet& dem_;
  std::string path_;
  int firstCol_ = 0, lastCol_ = 0, firstRow_ = 0, lastRow_ = 0;
  int pointsPerRecord_ = 0, factor_ = 1;
  tLargeDEMAnswer answer_;
  bool asked_ = false, subsetTaken_ = false;
  int placed_ = 0;  // columns of the grid a short file's records filled
  bool partialAccepted_ = false;
  std::vector<std::uint8_t> record_;
  // Where each record of a short file lies, and the grid column it fills.
  struct tRecordColumn {
    long long offset;
    int column;
  };
  std::vector<tRecordColumn> recordColumns_;
};

tReadResult tDTEDRead::Run() {
  tDEMHeader& h = dem_.DEMHeader;
  const PathParts parts = SplitPath(path_);
  for (bool firstPass = true;; firstPass = false) {
    // The name, units and empty extremes; then the header records.
    dem_.DEMName = parts.name + parts.ext;
    h.XYUnits = kXYArcSeconds;
    h.ElevMin = 32767;
    h.ElevMax = -32767;
    tFilePtr file(std::fopen(path_.c_str(), "rb"));
    if (!file) return firstPass ? tReadResult::NotThisFormat() : Refuse("cannot reopen");
    std::vector<std::uint8_t> head(kDTEDDataOffset, ' ');
    const std::size_t got = std::fread(head.data(), 1, head.size(), file.get());
    if (got < 4 || std::memcmp(head.data(), "UHL1", 4) != 0) return tReadResult::NotThisFormat();
    const long long fileSize = FileSize(path_);

    // The header records in the log, on the first pass only.
    if (firstPass) {
      const std::vector<std::string> listing = DTEDHeaderListing(head.data());
      LogLine(listing[1], true);
      for (std::size_t i = 2; i < listing.size(); ++i) LogLine(listing[i]);
    }

    // The spacing, and the cell's own name for a file named too briefly.
    tDTEDCellHeader cell;
    std::string why;
    if (!ParseDTEDHeader(head.data(), got, cell, why)) return Refuse(why);
    h.XYUnits = cell.xyUnits;
    h.SpacingX = cell.spacingX;
    h.SpacingY = cell.spacingY;
    dem_.GridStepX = h.SpacingX;
    dem_.GridStepY = h.SpacingY;
    if (dem_.DEMName.size() < 8) dem_.DEMName = cell.cellName;

    // Corner and counts on the first pass; the second keeps the subset's.
    pointsPerRecord_ = cell.latPoints;
    if (firstPass) {
      h.SWCornerX = cell.originX;
      h.SWCornerY = cell.originY;
      h.ColCount = std::int16_t(std::min(cell.lonLines, 32767));
      h.RowCount = std::int16_t(cell.latPoints);
      firstCol_ = 0;
      lastCol_ = cell.lonLines - 1;
      firstRow_ = 0;
      lastRow_ = cell.latPoints - 1;
    }
    const int cols = lastCol_ - firstCol_ + 1, rows = lastRow_ - firstRow_ + 1;

    // Thinning: large cells ask first (a header-only read never asks).
    factor_ = 1;
    if (Flags().readGrid && cols >= kDTEDLargeCellPoints && rows >= kDTEDLargeCellPoints) {
      if (!AskLargeDEMOptions(ProposedThinningFactor(cols), std::max(h.SpacingX, h.SpacingY),
                              answer_)) {
        return tReadResult::Failed("DEM loading cancelled");
      }
      asked_ = true;
      factor_ = ReadFactor(answer_);
      if (!FactorFitsSpacing(factor_, std::max(h.SpacingX, h.SpacingY)))
        return Refuse("thinned spacing does not fit");
    }
    h.ColCount = std::int16_t(std::min(CeilDiv(cols, factor_), 32767));
    h.RowCount = std::int16_t(CeilDiv(rows, factor_));
    h.SpacingX = std::uint8_t(h.SpacingX * factor_);
    h.SpacingY = std::uint8_t(h.SpacingY * factor_);
    dem_.GridStepX = h.SpacingX;
    dem_.GridStepY = h.SpacingY;

    // The grid, once the file is known to hold every record to be read.
    if (Flags().readGrid) {
      const int lastRead = firstCol_ + ((lastCol_ - firstCol_) / factor_) * factor_;
      const long long recordLength = (long long)DTEDRecordLength(pointsPerRecord_);
      const tGridBytes records{lastRead + 1, 1, recordLength, (long long)kDTEDDataOffset};
      const tGridBytes firstRecord{1, 1, recordLength, (long long)kDTEDDataOffset};
      // A file shorter than its counts (cut, or written with records only
      // for the lines it covers) holds fewer records than columns; each
      // record names its own column, and the shortfall is reported and
      // kept or refused by the partial-file policy. Anything shorter than
      // one record holds no data at all.
      const bool partial = !CheckGridFit(records, fileSize).fits;
      if (partial && !CheckGridFit(firstRecord, fileSize).fits)
        return Refuse(GridFitReason(records, fileSize, tGridFitWording::BytesOf, "file"));
      if (lastRow_ >= pointsPerRecord_) return Refuse("subset beyond the records");
      std::string recordFault;
      // A short file's records are found first, from their own eight-byte
      // headers, and the shortfall is settled before the grid is made: a
      // file of one record declaring a large cell allocates nothing unless
      // the partial DEM is kept.
      if (partial) {
        if (!FindRecordColumns(file.get(), fileSize, recordFault))
          return Refuse(recordFault.empty() ? "read error" : recordFault);
        if (placed_ < h.ColCount && !partialAccepted_) {
          const tShortFile shortFile{DisplayName(path_), placed_, h.ColCount, "columns",
                                     (long long)(h.ColCount - placed_) * h.RowCount};
          if (!KeepPartialDEM(shortFile)) return tReadResult::Failed(ShortFileText(shortFile));
          // A subset read from the same file is not asked about again.
          partialAccepted_ = true;
        }
      }
      if (!dem_.AllocateGrid()) return tReadResult::Failed();
      const bool read = partial ? ReadRecordsByColumn(file.get(), recordFault)
                                : ReadColumns(file.get(), cell, recordFault);
      if (!read) {
        dem_.Free();
        return Refuse(recordFault.empty() ? "read error" : recordFault);
      }
      if (Flags().recomputeExtremes) dem_.ComputeElevExtremes();
    }

    // Datum and geographic set-up.
    file.reset();
    h.DatumIndex = UpperCase(cell.horizontalDatum) == "WGS72" ? kDatumWGS72 : kDatumWGS84;
    SetGeographicGrid(dem_);
    record_.clear();
    record_.shrink_to_fit();

    // The subset just read may be kept as a native DEM.
    if (subsetTaken_ && answer_.saveSubset && dem_.HasGrid()) {
      std::string name = Settings().LastDEMDirectory;
      if (name.empty()) name = Paths().demFolder;
      if (SaveFileDialog("subset DEM", kNativeDEMFilter, name)) WriteDEMFile(dem_, name);
    }

    // A preview read for a subset: pick it and read it in full.
    if (asked_ && answer_.choice == tLargeDEMChoice::Subset && !subsetTaken_ && dem_.HasGrid()) {
      if (!TakeSubset()) {
        return tReadResult::Failed("DEM loading cancelled");
      }
      continue;
    }
    return tReadResult::Loaded();
  }
}

// A data record starts with the sentinel 0xAA and names its longitude line;
// a record that does not is not where the header's counts put it (the counts
// are wrong or the file is damaged), and its bytes are not elevations.
bool tDTEDRead::RecordFault(int expectedColumn, std::string& fault) const {
  const int longitudeCount = bytes::U16BE(record_.data() + 4);
  if (record_[0] != 0xAA) {
    fault = "data record " + IntToText(expectedColumn) + " has no 0xAA sentinel";
    return true;
  }
  // A negative expected column switches this check off for partial files, where a record's
  // position says nothing about its column.
  if (expectedColumn >= 0 && longitudeCount != expectedColumn) {
    fault = "data record " + IntToText(expectedColumn) + " names longitude line " +
            IntToText(longitudeCount);
    return true;
  }
  return false;
}

// Rows first..last, every step-th, of the record in hand into grid column x.
void tDTEDRead::StoreRecord(int x) {
  std::int16_t* column = dem_.Columns[std::size_t(x)].data();
  // The elevations start after the 8 bytes of record prefix, two bytes each, so row i lies at 8 +
  // 2 * i.
  const std::uint8_t* words = record_.data() + 8;
  int cellIndex = 0;
  for (int i = firstRow_; i <= lastRow_; i += factor_)
    column[cellIndex++] = DecodeDTEDElevation(bytes::U16BE(words + 2 * i));
}

bool tDTEDRead::FindRecordColumns(std::FILE* f, long long fileSize, std::string& fault) {
  const std::size_t recordLength = DTEDRecordLength(pointsPerRecord_);
  const long long count = (fileSize - kDTEDDataOffset) / (long long)recordLength;
  const int columns = std::max<int>(dem_.DEMHeader.ColCount, 0);
  std::vector<bool> filled(std::size_t(columns), false);
  recordColumns_.clear();
  record_.assign(kDTEDRecordHeadSize, 0);
  int placed = 0;
  for (long long k = 0; k < count; ++k) {
    const long long offset = (long long)kDTEDDataOffset + k * (long long)recordLength;
    if (fseeko(f, off_t(offset), SEEK_SET) != 0) return false;
    if (std::fread(record_.data(), 1, record_.size(), f) != record_.size()) return false;
    if (RecordFault(-1, fault)) return false;
    const int u = bytes::U16BE(record_.data() + 4);
    if (u < firstCol_ || u > lastCol_ || (u - firstCol_) % factor_ != 0) continue;
    const int x = (u - firstCol_) / factor_;
    if (x >= columns) continue;
    // A record repeated in the file fills its column once (the last wins).
    recordColumns_.push_back({offset, x});
    if (!filled[std::size_t(x)]) ++placed;
    filled[std::size_t(x)] = true;
  }
  placed_ = placed;
  LogLine("Partial DTED cell: " + IntToText(placed) + " of " +
          IntToText(dem_.DEMHeader.ColCount) + " columns present");
  return true;
}

bool tDTEDRead::ReadRecordsByColumn(std::FILE* f, std::string& fault) {
  const std::size_t recordLength = DTEDRecordLength(pointsPerRecord_);
  record_.assign(recordLength, 0);
  for (const tRecordColumn& r : recordColumns_) {
    if (fseeko(f, off_t(r.offset), SEEK_SET) != 0) return false;
    if (std::fread(record_.data(), 1, recordLength, f) != recordLength) return false;
    if (RecordFault(-1, fault)) return false;
    StoreRecord(r.column);
  }
  recordColumns_.clear();
  recordColumns_.shrink_to_fit();
  return true;
}

bool tDTEDRead::ReadColumns(std::FILE* f, const tDTEDCellHeader& /*cell*/, std::string& fault) {
  const std::size_t recordLength = DTEDRecordLength(pointsPerRecord_);
  record_.assign(recordLength, 0);
  const int first = firstCol_, last = lastCol_, step = factor_;
  tProgressScope progress("Reading DTED..." + dem_.DEMName);
  long long position = -1;
  int x = 0;
  for (int u = first; u <= last; u += step, ++x) {
    if (x % 50 == 0) SetProgress(last > first ? double(u - first) / double(last - first) : 1.0);
    const long long offset = (long long)kDTEDDataOffset + (long long)u * (long long)recordLength;
    if (offset != position && fseeko(f, off_t(offset), SEEK_SET) != 0) {
      return false;
    }
    if (std::fread(record_.data(), 1, recordLength, f) != recordLength) {
      return false;
    }
    position = offset + (long long)recordLength;
    if (RecordFault(u, fault)) {
      return false;
    }
    StoreRecord(x);
  }
  return true;
}

// Lets the user pick a window on the preview and prepares the members and header for the second
// pass. On false the window is unchanged and Run reports the cancellation.
bool tDTEDRead::TakeSubset() {
  tDEMHeader& h = dem_.DEMHeader;
  const int f = factor_;
  const int previewCols = h.ColCount, previewRows = h.RowCount;
  // The picker shows the preview as a DEM; the real read will be set up
  // again, and its corner must still move into the working datum then.
  const tDEMHeader before = h;
  dem_.SetUpGeometry();
  dem_.ShiftPending = true;
  // The corner is put back from the copy, so the subset's corner is worked out from the file's own
  // values even if the geometry set-up moved it.
  const std::int32_t fullX = before.SWCornerX, fullY = before.SWCornerY;
  h.SWCornerX = fullX;
  h.SWCornerY = fullY;

  tPixelRect rect;
  if (!PickSubset(SlotOf(dem_), "DEM: " + dem_.DEMName, f, previewCols, previewRows, rect))
    return false;
  const tCellWindow w = SubsetFromPreview(rect, f, previewRows);
  firstCol_ = w.firstCol;
  lastCol_ = w.lastCol;
  firstRow_ = w.firstRow;
  lastRow_ = w.lastRow;
  h.ColCount = std::int16_t(lastCol_ - firstCol_ + 1);
  h.RowCount = std::int16_t(lastRow_ - firstRow_ + 1);

  // The header holds the thinned spacing, an exact multiple of f. A preview spacing of 30 with f =
  // 10 gives 3, so firstCol_ 300 moves a corner at -439200 east to -438300.
  const int spacingX = before.SpacingX / f, spacingY = before.SpacingY / f;
  h.SWCornerX = fullX + spacingX * firstCol_;
  h.SWCornerY = fullY + spacingY * firstRow_;

  const double perDegree = dem_.UnitsPerDegree > 0 ? dem_.UnitsPerDegree : 3600;
  LogLine("Subset DTED");
  LogLine("   Rows:" + IntToText(firstRow_, 8) + IntToText(lastRow_, 8));
  LogLine("   Cols:" + IntToText(firstCol_, 8) + IntToText(lastCol_, 8));
  LogLine("   SW full: " +
          LatLongText(Settings().LatLongFormat, fullY / perDegree, fullX / perDegree));
  LogLine("   SW sub: " +
          LatLongText(Settings().LatLongFormat, h.SWCornerY / perDegree, h.SWCornerX / perDegree));

  // The preview is released before the next pass allocates the full-resolution grid.
  dem_.Columns.clear();
  subsetTaken_ = true;
  factor_ = 1;
  asked_ = false;
  return true;
}

}  // namespace

tReadResult ReadDTED(tDEMDataSet& dem, const std::string& path) {
  tDTEDRead read(dem, path);
  return read.Run();
}

void RegisterDTEDReader() {
  tDEMReaderInfo info;
  info.name = "DTED";
  info.inChain = true;
  // First after the native readers: a DTED file starts with a fixed mark.
  info.order = 300;
  info.identify = IsDTEDFile;
  info.read = ReadDTED;
  RegisterDEMReader(std::move(info));
  // An opener that is already set stays in place.
  if (!DEMIndexOpener()) {
    SetDEMIndexOpener([](const std::string& path) {
      const std::string index = DEMIndexFileFor(path);
      // The conversion has already shown its own message.
      if (index.empty()) return;
      ShowInfo("DEM index " + index +
               "\rIndex maps open in a map window, which this version does not have yet");
    });
  }
}

}  // namespace tv
