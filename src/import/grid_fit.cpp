/*
 * Works out how many bytes a stated grid takes and compares that with the size of the file. The
 * yes-or-no check and the wording of a refusal both go through GridBytesNeeded, so they agree on
 * the number and on which grids are impossible.
 */
#include "import/grid_fit.h"

#include "shell/text.h"

namespace tv {

bool GridBytesNeeded(const tGridBytes& g, long long& needed) {
  if (g.cols < 0 || g.rows < 0 || g.bytesPerCell < 0 || g.headerBytes < 0) return false;
  long long cells = 0, cellBytes = 0, total = 0;
  // Each builtin returns true on overflow, and the chain stops at the first. For 3601 x 3601 cells
  // of 2 bytes after 128 bytes: 12967201 cells, 25934402 bytes, 25934530 in total.
  if (__builtin_mul_overflow(g.cols, g.rows, &cells) ||
      __builtin_mul_overflow(cells, g.bytesPerCell, &cellBytes) ||
      __builtin_add_overflow(cellBytes, g.headerBytes, &total))
    return false;
  needed = total;
  return true;
}

tGridFit CheckGridFit(const tGridBytes& grid, long long fileBytes, tGridFitRule rule) {
  tGridFit fit;
  // An impossible grid leaves `fits` false and `neededBytes` 0, so a caller testing only `fits`
  // still refuses it.
  if (!GridBytesNeeded(grid, fit.neededBytes)) {
    fit.impossible = true;
    return fit;
  }
  fit.fits = rule == tGridFitRule::Exactly ? fileBytes == fit.neededBytes : fileBytes >= fit.neededBytes;
  return fit;
}

std::string GridFitReason(const tGridBytes& grid, long long fileBytes, tGridFitWording wording,
                          const std::string& subject) {
  long long neededBytes = 0;
  const bool possible = GridBytesNeeded(grid, neededBytes);
  const std::string held = IntToText(fileBytes);
  // The exact count is unavailable when the 64-bit sum failed, so doubles give a size for the
  // message only.
  const std::string needed =
      !possible ? RealToText(double(grid.headerBytes) + double(grid.cols) * double(grid.rows) *
                                                                 double(grid.bytesPerCell),
                                  -1, 0, false)
                : IntToText(neededBytes);
  switch (wording) {
    case tGridFitWording::HeaderNeeds:
      return subject + " holds " + held + " bytes, its header needs " + needed;
    case tGridFitWording::HoldsOf:
      return subject + " holds " + held + " of " + needed + " bytes";
    case tGridFitWording::BytesOf:
      return subject + " holds " + held + " bytes of " + needed;
    case tGridFitWording::NotTheDescribed:
      return subject + " holds " + held + " bytes, not the " + needed + " its description gives";
    case tGridFitWording::NotTheProduct:
      return subject + " holds " + held + " bytes, not " + IntToText(grid.cols) + " x " + IntToText(grid.rows) +
            " x " + IntToText(grid.bytesPerCell) + " = " + needed;
  }
  // Reached only by a value outside the enumerators, so that such a value still returns text.
  return subject + " holds " + held + " bytes, too few for its grid";
}

bool GridFitsFile(const tGridBytes& grid, long long fileBytes, tGridFitRule rule,
                  tGridFitWording wording, const std::string& subject, std::string& why) {
  // On success `why` keeps whatever it held.
  if (CheckGridFit(grid, fileBytes, rule).fits) return true;
  why = GridFitReason(grid, fileBytes, wording, subject);
  return false;
}

}  // namespace tv
