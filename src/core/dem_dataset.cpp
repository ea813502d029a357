/*
 * Allocates a dataset's cells from the counts in its header, reads heights at cells and between
 * them, and converts positions between grid, plane and latitude/longitude. The grid conversions
 * apply corner and step themselves; DEMLatLongToUTM and DEMUTMToLatLong choose the projection.
 * They read values that SetUpGeometry derives, so it must run once the header is filled and before
 * any conversion. Height reads need a grid allocated for the header's current counts, since their
 * bounds come from the header, not the buffer.
 */
#include "core/dem_dataset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/companion_files.h"
#include "core/spherical_grids.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

tDEMDataSet::tDEMDataSet() : DEMHeader(NewDEMHeader()) {
  DEMDatumRec.datumCode = Settings().PrimaryDatumCode;
}

tDEMDataSet::~tDEMDataSet() { Free(); }

// ---- grid ------------------------------------------------------------------

bool tDEMDataSet::HasGrid() const {
  return DEMHeader.ColCount > 0 && DEMHeader.RowCount > 0 &&
         Columns.size() == std::size_t(DEMHeader.ColCount) &&
         Columns.Rows() == std::size_t(DEMHeader.RowCount);
}

bool tDEMDataSet::AllocateGridForEveryCell() {
  // The old cells go first, so that a refusal below leaves no grid and two blocks are not held at
  // once.
  Columns.clear();
  const int cols = DEMHeader.ColCount, rows = DEMHeader.RowCount;
  if (cols > kMaxDEMColumns || rows > kMaxDEMRows) {
    ShowInfo("DEM too large to load");
    return false;
  }
  if (cols < 1 || rows < 1) {
    LogLine("Grid of " + IntToText(cols) + " x " + IntToText(rows) + " refused");
    return false;
  }
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // Fuzz builds only: a tiny input may not ask for a grid out of all
  // proportion to its file (64 cells a byte, at least 64 Ki cells), so runs
  // stay fast and the allocations small. Real files keep the limits above.
  constexpr long long kFuzzCellsPerByte = 64, kFuzzMinimumBytes = 1024;
  // A 100-byte file counts as 1024 bytes and so may have 65536 cells: 256 x 256 passes, 257 x 256
  // is refused.
  if (static_cast<long long>(cols) * rows >
      kFuzzCellsPerByte * std::max(FileSize(DEMFileName), kFuzzMinimumBytes)) {
    LogLine("Grid of " + IntToText(cols) + " x " + IntToText(rows) + " refused in a fuzz build");
    return false;
  }
#endif
  if (!Columns.Allocate(std::size_t(cols), std::size_t(rows))) {
    ShowInfo("DEM too large to load");
    return false;
  }
  return true;
}

bool tDEMDataSet::AllocateGrid(bool fillSeaLevel) {
  if (!AllocateGridForEveryCell()) return false;
  // The cells come as 0, which is sea level already.
  if (!(fillSeaLevel && Settings().MissingToSeaLevel)) Columns.Fill(kMissingElev);
  return true;
}

// With no cell to count, both start values remain, so ElevMax below ElevMin marks a grid without
// heights. Cells 5, 32767 and -3 give 5 and -3.
void tDEMDataSet::ComputeElevExtremes() {
  std::int16_t hi = kNoElevMax, lo = kNoElevMin;
  // A missing cell stands in as the start value, which leaves the result
  // as it is: the loop has no branch and runs on many cells at once.
  // (Written out so that the compiler sees the plain selects it vectorises.)
  for (const std::int16_t v : Columns.Cells()) {
    const bool missing = v == kMissingElev;
    const std::int16_t up = missing ? kNoElevMax : v, down = missing ? kNoElevMin : v;
    hi = up > hi ? up : hi;
    lo = down < lo ? down : lo;
  }
  DEMHeader.ElevMax = hi;
  DEMHeader.ElevMin = lo;
}

double tDEMDataSet::ElevAtCell(int x, int y) const {
  const std::int16_t v = Columns[x][y];
  // Scaling a missing mark would turn it into a plausible height: 32767 at a factor of 0.1 would
  // read 3276.7.
  return v >= kMissingThreshold ? double(v) : v * ElevFactor;
}

bool tDEMDataSet::CornerValues(double x, double y, std::int16_t& sw, std::int16_t& se,
                               std::int16_t& ne, std::int16_t& nw) const {
  const double tx = std::trunc(x), ty = std::trunc(y);
  // Testing doubles by negation refuses NaN and values too large for an int before the casts. With
  // 10 columns the last cell starts at column 8, because column 9 has no eastern neighbour.
  // Truncation goes toward zero, so -0.5 still falls in cell 0.
  if (!(tx >= 0 && tx <= DEMHeader.ColCount - 2 && ty >= 0 && ty <= DEMHeader.RowCount - 2) ||
      Columns.empty()) {
    sw = se = ne = nw = kMissingElev;
    return false;
  }
  const int c = int(tx), r = int(ty);
  sw = Columns[c][r];
  se = Columns[c + 1][r];
  ne = Columns[c + 1][r + 1];
  nw = Columns[c][r + 1];
  return sw != kMissingElev && se != kMissingElev && ne != kMissingElev && nw != kMissingElev;
}

bool tDEMDataSet::ElevAtPosition(double x, double y, double& z) const {
  // Rounding can put an edge point a hair outside, hence the margin of 0.0001 of a cell. NaN fails
  // the comparisons and is refused too.
  if (!(x >= -0.0001 && y >= -0.0001 && x <= DEMHeader.ColCount - 1 + 0.0001 &&
        y <= DEMHeader.RowCount - 1 + 0.0001) ||
      Columns.empty()) {
    z = kMissingElev;
    return false;
  }
  const double fx = x - std::trunc(x), fy = y - std::trunc(y);
  // Close to a grid point its stored value is taken as it is, so a missing neighbour does no harm:
  // (4.995, 7.998) reads cell (5, 8). A position near 0 in one fraction and near 1 in the other
  // goes on to the interpolation.
  if ((std::fabs(fx) < 0.01 && std::fabs(fy) < 0.01) ||
      (std::fabs(fx) > 0.99 && std::fabs(fy) > 0.99)) {
    z = Columns[int(std::lround(x))][int(std::lround(y))];
  } else {
    // The cell whose corners surround the point. On the last column or row
    // there is no cell beyond, so the one before it is taken and the value
    // interpolates along the edge (its far corners are the edge points).
    const int cols = DEMHeader.ColCount, rows = DEMHeader.RowCount;
    // On a grid one column wide c and c1 are both 0, so both sides read the same cell.
    const int c = std::clamp(int(std::floor(x)), 0, std::max(cols - 2, 0));
    const int r = std::clamp(int(std::floor(y)), 0, std::max(rows - 2, 0));
    const int c1 = std::min(c + 1, cols - 1), r1 = std::min(r + 1, rows - 1);
    const double ex = std::clamp(x - c, 0.0, 1.0), ey = std::clamp(y - r, 0.0, 1.0);
    const std::int16_t z00 = Columns[c][r], z10 = Columns[c1][r];
    const std::int16_t z11 = Columns[c1][r1], z01 = Columns[c][r1];
    // One missing corner rules out interpolation, as 32767 would swamp the heights. The first of
    // SW, SE and NE at or below kGroundCeiling is used instead, and failing those NW, whatever it
    // holds, so z may still come out missing.
    if (z00 == kMissingElev || z10 == kMissingElev || z11 == kMissingElev ||
        z01 == kMissingElev) {
      z = z01;
      for (std::int16_t v : {z00, z10, z11}) {
        if (v <= kGroundCeiling) {
          z = v;
          break;
        }
      }
    } else {
      // The weights add up to 1: ex = 0.25 and ey = 0.5 give 0.375 each to SW and NW and 0.125
      // each to SE and NE.
      z = (1 - ex) * (1 - ey) * z00 + (1 - ex) * ey * z01 + ex * (1 - ey) * z10 + ex * ey * z11;
    }
  }
  if (z >= kMissingThreshold) return true;
  const int zu = DEMHeader.ZUnits;
  z *= (zu == kZHundredthMa || zu == kZHundredthPercentSlope || zu == kZHundredthsUnnamed) ? 0.01 : ElevFactor;
  return true;
}

bool tDEMDataSet::InsideGrid(double x, double y) const {
  // The margin is wider than the 0.0001 of ElevAtPosition: a column of -0.005 counts as inside
  // here but gets no height there.
  return x >= -0.01 && x <= DEMHeader.ColCount - 1 + 0.01 && y >= -0.01 &&
         y <= DEMHeader.RowCount - 1 + 0.01;
}

void tDEMDataSet::CopyColumn(int col, std::vector<std::int16_t>& dest) const {
  // An index off the grid leaves dest as it was, old contents included.
  if (col < 0 || col >= DEMHeader.ColCount || std::size_t(col) >= Columns.size()) return;
  dest.assign(Columns[std::size_t(col)].begin(), Columns[std::size_t(col)].end());
}

// ---- coordinates -------------------------------------------------------------

tEastNorthM tDEMDataSet::GridToProjected(tGridPoint p) const {
  // A geographic grid steps in angles, so its point reaches the plane through latitude/longitude.
  // On other grids, column 10 at a 30 m step from easting 500000 gives 500300.
  if (DEMHeader.IsLatLongBased()) return DEMLatLongToUTM(GridToLatLong(p)).value_or(tEastNorthM{});
  return {p.column * GridStepX + CornerEastingM(DEMHeader),
          p.row * GridStepY + CornerNorthingM(DEMHeader)};
}

tLatLongDeg tDEMDataSet::GridToLatLong(tGridPoint p) const {
  if (DEMHeader.DatumIndex == kDatumRect) return {};
  if (DEMHeader.IsLatLongBased()) {
    return {p.row * GridStepY / UnitsPerDegree + SWLat,
            p.column * GridStepX / UnitsPerDegree + SWLong};
  }
  if (DEMHeader.XYUnits == kXYMercator100m) return SphericalMercatorInverse(GridToProjected(p));
  if (DEMHeader.XYUnits == kXYPolarStereo100m) return PolarStereoInverse(GridToProjected(p));
  return DEMUTMToLatLong(GridToProjected(p)).value_or(tLatLongDeg{});
}

tGridPoint tDEMDataSet::LatLongToGrid(tLatLongDeg position) const {
  if (!DEMHeader.IsLatLongBased()) {
    const tEastNorthM plane = DEMLatLongToUTM(position).value_or(tEastNorthM{});
    return {(plane.eastingM - CornerEastingM(DEMHeader)) / GridStepX,
            (plane.northingM - CornerNorthingM(DEMHeader)) / GridStepY};
  }
  double lon = position.lonDeg;
  // A grid right round the globe may start at 0 while the position is given as -90; adding 360
  // makes it 270, which lies on the grid. On smaller grids a point to the west keeps its negative
  // column.
  if (LongExtent > 358 && lon < SWLong) lon += 360;
  return {(lon - SWLong) * UnitsPerDegree / GridStepX,
          (position.latDeg - SWLat) * UnitsPerDegree / GridStepY};
}

tGridPoint tDEMDataSet::ProjectedToGrid(tEastNorthM plane) const {
  if (DEMHeader.IsLatLongBased()) return LatLongToGrid(DEMUTMToLatLong(plane).value_or(tLatLongDeg{}));
  return {(plane.eastingM - CornerEastingM(DEMHeader)) / GridStepX,
          (plane.northingM - CornerNorthingM(DEMHeader)) / GridStepY};
}

std::optional<tEastNorthM> tDEMDataSet::DEMLatLongToUTM(tLatLongDeg position) const {
  // A projection object takes precedence over the header's datum and units, and works in radians.
  if (DEMProjection)
    return DEMProjection->Forward({position.latDeg * kDegToRad, position.lonDeg * kDegToRad});
  const int di = DEMHeader.DatumIndex;
  if (di == kDatumSphere && DEMHeader.XYUnits == kXYMercator100m)
    return SphericalMercatorForward(position);
  if (di == kDatumSphere && DEMHeader.XYUnits == kXYPolarStereo100m)
    return std::nullopt;  // these grids have no forward conversion
  if (di == kDatumSphere) return SphericalTMForward(DEMDatumRec, position);
  if (di == kDatumRect) {
    ShowInfo("Should not be here in LatLongToUTM");
    return std::nullopt;
  }
  return LatLongToUTM(DEMDatumRec, position);
}

std::optional<tLatLongDeg> tDEMDataSet::DEMUTMToLatLong(tEastNorthM plane) const {
  if (DEMProjection) {
    const std::optional<tLatLongRad> position = DEMProjection->Inverse(plane);
    if (!position) return std::nullopt;
    return tLatLongDeg{position->latRad / kDegToRad, position->lonRad / kDegToRad};
  }
  const int di = DEMHeader.DatumIndex;
  if (di == kDatumSphere && DEMHeader.XYUnits == kXYMercator100m)
    return SphericalMercatorInverse(plane);
  if (di == kDatumSphere && DEMHeader.XYUnits == kXYPolarStereo100m)
    return PolarStereoInverse(plane);
  if (di == kDatumSphere) return SphericalTMInverse(DEMDatumRec, plane);
  return UTMToLatLong(DEMHeader.Hemisphere, DEMDatumRec, plane);
}

// ---- lifetime ------------------------------------------------------------------

void tDEMDataSet::Free() {
  // The window is told while the cells still exist, and the pointer is cleared before the call, so
  // a repeated Free, as from the destructor after FreeDEM, does not tell it again.
  if (MapWindow) {
    tDEMWindowLink* w = MapWindow;
    MapWindow = nullptr;  // the window may ask the dataset nothing more
    w->DEMClosing();
  }
  Columns.clear();
  USGSRecordA.reset();
  MergedNames.reset();
}

std::unique_ptr<tDEMDataSet> CreateDEM(int slot) {
  LogLine("Creating DEM" + IntToText(slot, 3), true);
  return std::make_unique<tDEMDataSet>();
}

void FreeDEM(tDEMDataSet& dem) { dem.Free(); }

void DeleteDEMFiles(tDEMDataSet& dem) {
  FreeDEM(dem);
  if (dem.DEMFileName.empty()) return;
  const PathParts parts = SplitPathKeepCase(dem.DEMFileName);
  const std::string companion = CompanionFile(parts.dir, parts.name, ".HDR", parts.ext);
  if (FileExists(dem.DEMFileName)) std::remove(dem.DEMFileName.c_str());
  // A DEM that itself ends in .HDR can be its own companion, and has been dealt with above.
  if (companion != dem.DEMFileName && FileExists(companion)) std::remove(companion.c_str());
}

}  // namespace tv
