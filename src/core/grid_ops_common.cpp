// What every grid operation that makes a new grid shares: the box clamp and
// the header of a grid cut out of another one.
#include <algorithm>
#include <cmath>

#include "core/dem_dataset.h"
#include "core/dem_header.h"
#include "core/grid_ops.h"
#include "core/spacing_units.h"
#include "shell/settings.h"

namespace tv {

namespace {

// Datum indices whose corner set-up moves into the working datum.
bool ShiftedOnSetUp(const tDEMHeader& h) {
  switch (h.DatumIndex) {
    case kDatumWGS72: case kDatumWGS84: case kDatumNAD27: case kDatumNAD83: case kDatumPUR:
      return h.XYUnits != kXYPolarStereo100m;
    default:
      return false;
  }
}

std::int32_t RoundToInt32(double v) {
  if (!(v > -2147483647.0)) return -2147483647;
  if (!(v < 2147483647.0)) return 2147483647;
  return std::int32_t(std::lround(v));
}

}  // namespace

tGridBox ClampToGrid(tGridBox box, const tDEMDataSet& dem) {
  if (box.firstCol > box.lastCol) std::swap(box.firstCol, box.lastCol);
  if (box.firstRow > box.lastRow) std::swap(box.firstRow, box.lastRow);
  box.firstCol = std::max(box.firstCol, 0);
  box.firstRow = std::max(box.firstRow, 0);
  box.lastCol = std::min(box.lastCol, dem.DEMHeader.ColCount - 1);
  box.lastRow = std::min(box.lastRow, dem.DEMHeader.RowCount - 1);
  return box;
}

tDEMHeader DerivedHeader(const tDEMDataSet& source, int col, int row) {
  tDEMHeader h = source.DEMHeader;
  if (h.GridKind == kUTMBasedGrid) {
    const auto [e, n] = source.GridToProjected({double(col), double(row)});
    // A corner a whole number of steps from the source's is held in a unit
    // fine enough for the step (1.4 m steps from a whole-metre corner need
    // decimetres).
    h.CornerUnits = CornerUnitsForStep(h);
    SetProjectedCornerM(h, e, n);
  } else if (h.GridKind == kLatLongBasedGrid) {
    const auto [lat, lon] = source.GridToLatLong({double(col), double(row)});
    double perDegree = XYUnitsPerDegree(h.XYUnits);
    if (perDegree <= 0) perDegree = 1;
    h.SWCornerX = RoundToInt32(lon * perDegree);
    h.SWCornerY = RoundToInt32(lat * perDegree);
  }
  // The source's set-up moved its corner into the working datum; the new
  // corner was taken from there, so it is labelled with that datum and must
  // not be shifted again.
  if (ShiftedOnSetUp(source.DEMHeader) && !source.ShiftPending) {
    const std::string& working = Settings().PrimaryDatumCode;
    h.DatumIndex = DatumIndexOfCode(working);
    h.SetDatumCode(working);
  }
  return h;
}

void SetUpDerivedGeometry(tDEMDataSet& dem) {
  dem.ShiftPending = false;
  dem.SetUpGeometry();
}

std::string PrefixedComment(const std::string& prefix, const std::string& comment) {
  return (prefix + comment).substr(0, 29);
}

}  // namespace tv
