// One elevation grid in memory: the header, one buffer per column (row 0 at
// the south), and the geometry derived from the header by SetUpGeometry.
// Grid positions are column before row (a tGridPoint, core/grid_point.h):
// the column coordinate grows east from 0 at the west edge, the row
// coordinate north from 0 at the south edge.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dem_grid.h"
#include "core/dem_header.h"
#include "core/grid_point.h"
#include "core/read_window.h"
#include "core/dem_projection.h"
#include "geodesy/coordinates.h"
#include "geodesy/datum.h"

namespace tv {

constexpr std::size_t kUSGSRecordASize = 1024;

// The map window showing a dataset. The map layer implements it; the
// dataset only tells it that the DEM is going away (the window then closes).
struct tDEMWindowLink {
  virtual ~tDEMWindowLink() = default;
  virtual void DEMClosing() = 0;
};

// What the map painters need to know of a DEM for relief and colouring; set
// by SetUpGeometry, read by the map layer.
struct tReliefParams {
  bool valid = false;
  double xSpacingM = 0, ySpacingM = 0, diagSpacingM = 0;  // metres
  double elevMinM = 0, elevMaxM = 0;  // header extremes in reported units
};

class tDEMDataSet {
public:
  tDEMDataSet();
  ~tDEMDataSet();  // frees like FreeDEM
  tDEMDataSet(const tDEMDataSet&) = delete;
  tDEMDataSet& operator=(const tDEMDataSet&) = delete;

  std::string DEMName;      // base name in upper case, or a reader's choice
  tDEMHeader DEMHeader;
  std::string DEMFileName;  // path it was read from (case kept for file access)
  // Column c (west to east) holds RowCount values, row 0 at the south.
  tDEMGrid Columns;
  // The part of the file the load keeps (set by the loader before the
  // reader runs; readers of large grids honour it).
  tReadWindow ReadWindow;

  double UnitsPerDegree = 1;
  double LatExtent = 0, LongExtent = 0;     // degrees
  double SWLat = 0, SWLong = 0;             // degrees, working datum after set-up
  double SWEasting = 0, SWNorthing = 0;
  std::int32_t SW100kmX = 0, SW100kmY = 0;
  double XSpacingM = 0, YSpacingM = 0, DiagSpacingM = 0;
  float GridStepX = 0, GridStepY = 0;
  tDatumRecord DEMDatumRec;
  std::unique_ptr<tDEMProjectionBase> DEMProjection;  // optional, owned
  char SWHemisphere = 'N';
  std::int32_t USGSLevel = 0;
  double ElevFactor = 1;
  bool ElevIsLength = true;
  bool ShiftPending = true;
  // True once the set-up has moved the header's projected corner into the
  // working datum: only then may a writer label it with that datum.
  bool CornerInWorkingDatum = false;
  // The header as the reader filled it, before any set-up: what the file
  // itself says (the header editor rewrites this, not the shifted copy).
  tDEMHeader HeaderAsRead;
  std::unique_ptr<std::array<std::uint8_t, kUSGSRecordASize>> USGSRecordA;  // optional
  std::unique_ptr<std::vector<std::string>> MergedNames;                   // optional
  tDEMWindowLink* MapWindow = nullptr;  // not owned
  tReliefParams Relief;

  // ---- grid ---------------------------------------------------------------
  // True when the grid has been allocated for the header's counts.
  bool HasGrid() const;
  // Raw stored value; no bounds check.
  std::int16_t Z(int x, int y) const { return Columns[x][y]; }
  void SetZ(int x, int y, std::int16_t v) { Columns[x][y] = v; }

  // Allocates ColCount columns of RowCount values: 0 when `fillSeaLevel` and
  // the setting MissingToSeaLevel are on, else 32767. Counts outside
  // 1..8401, or memory that cannot be had, show "DEM too large to load" and
  // leave the dataset without a grid.
  bool AllocateGrid(bool fillSeaLevel = false);
  // The same for a reader that stores every cell itself: the cells start
  // at 0, and are not first filled only to be overwritten.
  bool AllocateGridForEveryCell();
  // ElevMax/ElevMin over every stored value other than 32767 (-32000/32000
  // when there is none).
  void ComputeElevExtremes();
  // Stored value times ElevFactor; values of 32766 and more unscaled.
  double ElevAtCell(int x, int y) const;
  // Value at a fractional position, interpolated bilinearly unless a corner
  // is missing. False (z = 32767) outside the grid. A true result with
  // z >= 32766 means missing.
  bool ElevAtPosition(double column, double row, double& z) const;
  // The four stored values around (column, row): SW, SE, NE, NW. False when the
  // cell is outside the grid (all 32767) or any corner is 32767.
  bool CornerValues(double column, double row, std::int16_t& sw, std::int16_t& se, std::int16_t& ne,
                    std::int16_t& nw) const;
  bool InsideGrid(double column, double row) const;
  // Copies column `col` into `dest` (resized); ignores indices off the grid.
  void CopyColumn(int col, std::vector<std::int16_t>& dest) const;

  // ---- coordinates ----------------------------------------------------------
  // A grid position on the grid's plane (for a geographic grid, the UTM
  // plane of its datum); {0, 0} where no conversion exists.
  tEastNorthM GridToProjected(tGridPoint p) const;
  // A grid position as latitude/longitude on the working datum; {0, 0}
  // where no conversion exists (local rectangular grids, points the
  // projection cannot invert).
  tLatLongDeg GridToLatLong(tGridPoint p) const;
  tGridPoint LatLongToGrid(tLatLongDeg position) const;
  // The grid position of a point on the grid's plane, on or off the grid
  // (InsideGrid says which).
  tGridPoint ProjectedToGrid(tEastNorthM plane) const;
  // The grid's plane (its projection, its spherical geometry or the UTM zone
  // of its datum) to and from latitude/longitude. Empty where no conversion
  // exists: no forward one for polar stereographic grids, points the
  // projection cannot show or invert.
  std::optional<tEastNorthM> DEMLatLongToUTM(tLatLongDeg position) const;
  std::optional<tLatLongDeg> DEMUTMToLatLong(tEastNorthM plane) const;

  // Derives everything below the header from it; shifts the corner into the
  // working datum once per dataset. Every reader's result passes through it.
  void SetUpGeometry();

  // Releases the grid, record A and merged names, and tells the map window.
  void Free();
};

// A new dataset with the new header; logs "Creating DEM" + slot (width 3)
// after an empty line.
std::unique_ptr<tDEMDataSet> CreateDEM(int slot);
// Closes the map window (if any) and frees the columns and optional blocks.
void FreeDEM(tDEMDataSet& dem);
// Frees the dataset, then deletes its file and the companion ".HDR".
void DeleteDEMFiles(tDEMDataSet& dem);

}  // namespace tv
