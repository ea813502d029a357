// Operations that make a new grid out of existing ones, or repair one in
// place: subset, thin, merge, bathymetry into a land DEM, filling holes,
// missing cells to a value and a value range to missing.
//
// Each operation has a plain part that works on datasets (used by the batch
// tool and the tests) and, where the program asks the user, an interactive
// command around it that goes through the session services.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class tDEMDataSet;
struct tDEMHeader;

// ---- shared ------------------------------------------------------------------

// A rectangle of grid indices, both ends included; rows count from the south.
struct tGridBox {
  int firstCol = 0, lastCol = -1, firstRow = 0, lastRow = -1;
  int Cols() const { return lastCol - firstCol + 1; }
  int Rows() const { return lastRow - firstRow + 1; }
  bool Empty() const { return Cols() < 1 || Rows() < 1; }
};

// Reversed ends swapped, then clamped to the grid of `dem`. A box wholly
// outside the grid comes back Empty().
tGridBox ClampToGrid(tGridBox box, const tDEMDataSet& dem);

// The header of a grid cut from `source` whose south-west grid point is the
// source's (col, row): the corner in the header's own units (projected
// corners rounded to whole units, geographic ones to whole units of
// XYUnits), labelled with the datum the corner is now in. Counts are left
// as in the source.
tDEMHeader DerivedHeader(const tDEMDataSet& source, int col, int row);

// Makes `dem` (whose header is complete and whose corner is already in the
// working datum) ready for use: geometry derived without a datum shift.
void SetUpDerivedGeometry(tDEMDataSet& dem);

// "prefix" + comment, cut to the header's 29 characters.
std::string PrefixedComment(const std::string& prefix, const std::string& comment);

// ---- subset ------------------------------------------------------------------

// Fills `dest` with the cells of `box` (already clamped, not empty) copied
// raw, column by column. False (after "DEM too large to load") when the grid
// cannot be had.
bool CutSubset(const tDEMDataSet& source, const tGridBox& box, tDEMDataSet& dest);

// A map window that can show the subset rectangle while its corners are
// confirmed. The map window implements it besides tDEMWindowLink.
struct tSubsetBoxView {
  virtual ~tSubsetBoxView() = default;
  // Draws the box of a grid rectangle; the previous box is erased.
  virtual void StartSubsetting(int colMin, int rowMin, int rowMax, int colMax) = 0;
  virtual void EndSubsetting() {}
};

// The interactive subset: clamps, lets the user confirm the corners when the
// setting VerifySubsetCorners is on, asks for the file ("subset DEM"),
// writes the subset as a native DEM and remembers it as the last subset
// file. False when cancelled or refused (nothing written).
bool SubsetDEM(tDEMDataSet& source, int firstCol, int firstRow, int lastRow, int lastCol);

// The file the last subset went to ("" before the first).
std::string& LastSubsetFile();

// ---- thin ----------------------------------------------------------------------

enum class tThinResult {
  Done,
  BadFactor,       // below 1, or leaving no column or row
  SpacingTooWide,  // the thinned spacing does not fit its one-byte field
  TooLarge,        // the grid was refused
};

// Keeps every `factor`-th column and row of `source` in `dest` (remainders
// at the east and north edges dropped). Nothing is allocated unless the new
// spacing fits. `dest` ends set up, with extremes recomputed.
tThinResult ThinInto(const tDEMDataSet& source, tDEMDataSet& dest, int factor);

// The thin command: source in slot 1, result in slot 2. Inside the main
// window's thin-and-export flow (`withinFlow`) it returns with the result in
// slot 2 and true; used alone it saves, asks "Thin same DEM again", and
// closes both.
bool ThinDEM(bool withinFlow);

// ---- merge ---------------------------------------------------------------------

// Elevation units met by the header pass.
struct tMergeUnits {
  bool feet = false, metres = false, decimetres = false, centimetres = false;
  double largestAbsM = 0;  // largest |extreme| in metres
};

// The merged grid's elevation unit: with feet, or with more than one length
// unit, centimetres below 320 m, decimetres below 3200 m, else metres (by
// the largest absolute value); otherwise the first input's unit.
std::uint8_t MergedZUnits(const tMergeUnits& units, std::uint8_t firstZUnits);

// Builds one DEM from the files (any the loader reads) or, when `files` is
// empty, from the files the user picks one by one (Cancel ends the choice).
// With `keepResult` the merged DEM stays open and its slot is returned;
// otherwise it is saved ("merged DEM") and closed, and 0 is returned. 0 when
// nothing could be merged.
int MergeDEMs(const std::vector<std::string>& files, bool keepResult);

// What a merge did beyond placing cells, for a caller that must say so.
struct tMergeReport {
  struct tDropped {
    std::string file, reason;
  };
  std::vector<tDropped> dropped;  // inputs left out, with the reason
  long filledFromNeighbours = 0;  // missing cells filled (AutoFillHolesOnMerge)
  long setToSeaLevel = 0;         // missing cells set to 0 (MissingToSeaLevel)
  int overflowed = 0;             // values too large for the merged unit
};
// The same with a report; `keepMissing` leaves missing cells missing
// whatever the fill settings say.
int MergeDEMs(const std::vector<std::string>& files, bool keepResult, bool keepMissing,
              tMergeReport& report);


// ---- bathymetry ------------------------------------------------------------------

struct tBathymetryCount {
  int filled = 0;
  int overflowed = 0;  // would not fit the land DEM's 16-bit values
};

// Every sea-level cell of `land` takes the depth found at its position in
// `sea`, converted to the land DEM's elevation unit.
tBathymetryCount PutBathymetryInto(tDEMDataSet& land, const tDEMDataSet& sea);

// ---- repairs ---------------------------------------------------------------------

// Fills each hole (32767) from the nearest cell with data north, south, east
// and west of it, counted when nearer than `maxDistance` cells: with both
// of a row's or a column's sides found (two-directional), or all four, the
// hole takes their inverse-distance-squared mean. Columns west to east, each
// north to south, filled in place; abortable. Returns the number of holes
// filled and logs it.
int FillHoles(tDEMDataSet& dem, bool allowTwoDirectional, int maxDistance);

// Every missing cell (32767) becomes `value`.
void ReplaceMissing(tDEMDataSet& dem, std::int16_t value);

// Every stored value v with low <= v <= high becomes missing.
void MarkRangeMissing(tDEMDataSet& dem, int low, int high);

}  // namespace tv
