#include "import/grd98_reader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/dem_dataset.h"
#include "core/height_scale.h"
#include "core/lattice_resample.h"
#include "core/read_window.h"
#include "core/spacing_units.h"
#include "import/grid_file_support.h"
#include "import/grid_fit.h"
#include "shell/bytes.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr std::size_t kGRD98HeaderSize = 128;

// Header word 21: how the grid points sit in the area the header's edges
// bound. Grid-line registered points lie on the west and north edges;
// pixel-registered ones (as GMT writes with -r) are the centres of cells
// whose outer edges those are.
constexpr int kRegistrationWord = 21;
constexpr std::int32_t kPixelRegistered = 1;

// Counts words from 0, so word 18 is bytes 72 to 75 of the header.
std::int32_t Word(const std::uint8_t* p, int i, bool bigEndian) {
  return bigEndian ? bytes::I32BE(p + 4 * i) : bytes::I32LE(p + 4 * i);
}

// Word 18 is the size of a value: 2 as first specified, 4 in the files
// current tools write.
bool HeaderChecks(const std::uint8_t* p, bool bigEndian) {
  // The test for 128 settles the byte order: read the wrong way round, 128 becomes -2147483648, so
  // a header can pass in one order at most.
  const std::int32_t size = Word(p, 18, bigEndian);
  return Word(p, 2, bigEndian) == 1 && Word(p, 1, bigEndian) == 128 && (size == 2 || size == 4);
}

}  // namespace

// The longest axis a GRD98 file may state; beyond it the file is refused.
constexpr long long kMaxGRD98Axis = 10'000'000;

tReadResult ReadGRD98File(tDEMDataSet& dem, const std::string& path) {
  tInputFile f(path);
  if (!f) return tReadResult::NotThisFormat();
  std::uint8_t hdr[kGRD98HeaderSize];
  if (!f.Read(hdr, sizeof hdr)) return RefuseGrid("GRD98 header is cut short");
  bool big = true;
  if (!HeaderChecks(hdr, true)) {
    if (!HeaderChecks(hdr, false))
      return RefuseGrid("Not a GRD98 grid (header words 1, 2 and 18 are not 128, 1 and 2 or 4)");
    big = false;
  }
  auto w = [&](int i) { return (long long)Word(hdr, i, big); };
  const long long rows = w(7), cols = w(12);
  // Grids larger than a DEM holds are read in a part or thinned; the bound
  // keeps the size arithmetic below in range.
  if (cols < 2 || rows < 2 || cols > kMaxGRD98Axis || rows > kMaxGRD98Axis)
    return RefuseGrid("GRD98 grid of " + IntToText(cols) + " by " + IntToText(rows) +
                      " points is outside 2 to " + IntToText(kMaxGRD98Axis));
  const int valueSize = int(w(18));
  std::string why;
  if (!GridFitsFile({cols, rows, valueSize, (long long)kGRD98HeaderSize}, FileSize(path),
                    tGridFitRule::AtLeast, tGridFitWording::HeaderNeeds, "GRD98 file", why))
    return RefuseGrid(why);
  // Files from before the word was defined hold anything but 1 there: they
  // are grid-line registered.
  const bool pixelRegistered = Word(hdr, kRegistrationWord, big) == kPixelRegistered;
  // Spacings and the west and north edges in whole arc-seconds; the first
  // grid point half a cell in from each edge when the grid is pixel-registered.
  const long long sy = w(6), sx = w(11);
  const long long westEdge = w(8) * 3600 + w(9) * 60 + w(10);
  const long long northEdge = w(3) * 3600 + w(4) * 60 + w(5);
  const double inset = pixelRegistered ? 0.5 : 0;
  const double westSec = double(westEdge) + inset * double(sx);
  const double northSec = double(northEdge) - inset * double(sy);
  const double fileSouthSec = northSec - double(rows - 1) * double(sy);
  if (westEdge < -360 * 3600LL || westEdge > 360 * 3600LL || fileSouthSec < -90 * 3600.0 ||
      northEdge > 90 * 3600LL)
    return RefuseGrid("GRD98 corner is off the globe");
  if (sx <= 0 || sy <= 0) return RefuseGrid("GRD98 spacings are not positive");
  // The cells kept: all, or the part the load names (asked for when the
  // grid is larger than a DEM holds).
  tFileGridFrame frame;
  frame.cols = cols, frame.rows = rows;
  frame.westCentre = westSec / 3600.0, frame.northCentre = northSec / 3600.0;
  frame.dx = double(sx) / 3600.0, frame.dy = double(sy) / 3600.0;
  frame.geographic = true;
  tKeptCells kept;
  if (!ChooseKeptCells(dem.ReadWindow, frame, kMaxDEMColumns, kMaxDEMRows, kept, why))
    return RefuseGrid(why);
  const double southSec = kept.SouthCentre(frame) * 3600.0;
  const double keptWestSec = kept.WestCentre(frame) * 3600.0;
  tDEMHeader& h = dem.DEMHeader;
  const tSpacingChoice sp = ChooseSpacingUnits(kept.Dx(frame), kept.Dy(frame), true, int(kept.cols),
                                               int(kept.rows), keptWestSec / 3600.0, southSec / 3600.0);
  if (!sp.ok) return RefuseGrid(sp.failure);
  if (!sp.exact) AddMessage(sp.note);
  if (!ApplySpacingChoice(h, sp, keptWestSec / 3600.0, southSec / 3600.0))
    return RefuseGrid("GRD98 corner is off the globe");
  h.UTMZone = std::uint8_t(UTMZoneOfLongitude(double(w(8))));
  // Word 16: file values per metre.
  const long long perMetre = w(16);
  if (perMetre <= 0) return RefuseGrid("GRD98 value scale " + IntToText(perMetre) + " is not positive");
  h.ZUnits = perMetre == 1 ? kZMetres : kZDecimetres;
  h.DatumIndex = kDatumNAD83;
  h.SetDatumCode("WGS84");
  h.Hemisphere = southSec < 0 ? 'S' : 'N';
  const long long missing = w(17);
  dem.DEMFileName = path;
  dem.DEMName = SplitPath(path).name;
  if (tReadResult ready = PrepareGrid(dem, kept.cols, kept.rows); !ready.IsLoaded()) return ready;
  if (!WantGrid()) return tReadResult::Loaded();
  // Kept row j (from the north): the span of the file row from the first
  // to the last kept column.
  const long long spanCols = kept.FileCol(kept.cols - 1) - kept.col0 + 1;
  std::vector<std::uint8_t> row(std::size_t(spanCols) * std::size_t(valueSize));
  auto readRow = [&](long long j) {
    const long long at = (long long)kGRD98HeaderSize +
                         (kept.FileRow(j) * cols + kept.col0) * (long long)valueSize;
    return f.Seek(at) && f.Read(row.data(), row.size());
  };
  auto value = [&](long long i) -> long long {
    const std::uint8_t* p = &row[std::size_t(i * kept.step) * std::size_t(valueSize)];
    return valueSize == 2 ? (big ? bytes::I16BE(p) : bytes::I16LE(p))
                          : (big ? bytes::I32BE(p) : bytes::I32LE(p));
  };
  // The storage unit: the file's own (metres, decimetres, centimetres) when
  // the largest value fits it, else the finest of those that holds it.
  double largest = 0;
  for (long long j = 0; j < kept.rows; ++j) {
    if (!readRow(j)) return RefuseGrid("GRD98 data cut short");
    for (long long i = 0; i < kept.cols; ++i) {
      const long long v = value(i);
      if (v != missing) largest = std::max(largest, std::fabs(double(v)) / double(perMetre));
    }
  }
  tHeightScaleRule rule;
  rule.sourceStepsPerUnit = double(perMetre);
  const tHeightScale scale = ChooseHeightScale(0, largest, rule);
  h.ZUnits = scale.zUnits;
  tElevScaler scaler(scale.factor / double(perMetre));
  for (long long j = 0; j < kept.rows; ++j) {
    if (!readRow(j)) return RefuseGrid("GRD98 data cut short");
    const std::size_t r = std::size_t(kept.rows - 1 - j);
    for (long long i = 0; i < kept.cols; ++i) {
      const long long v = value(i);
      dem.Columns[std::size_t(i)][r] = v == missing ? kMissingElev : scaler.Store(double(v));
    }
  }
  scaler.LogOutOfRange();
  dem.ComputeElevExtremes();
  if (!ResampleIfChosen(dem, sp, why)) return RefuseGrid(why);
  return tReadResult::Loaded();
}

void RegisterGRD98Reader() {
  RegisterExtensionReader("GRD98", {".G03"}, ReadGRD98File);
}

}  // namespace tv
