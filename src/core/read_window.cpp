/*
 * Turns a request for part of a grid file into a first file column and row, counts and a step. The
 * request is first narrowed to a window or box, and thinning is then applied to what is left.
 * ChooseKeptCells wraps ResolveReadWindow: when a grid is over the limits and the request keeps
 * everything, it fills the request from a dialog, so answers pass the same checks as a part named
 * up front. The limits are tested last, on the resolved grid, so `out` may already be filled when
 * it returns false.
 */
#include "core/read_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

// The first and count of the cells along one axis whose centres lie in
// [low, high]; `first` is the centre of cell 0, `step` signed (negative
// when the cells run towards lower values).
bool CellsInside(double first, double step, long long count, double low, double high,
                 long long& start, long long& kept) {
  // A hundredth of a cell of slack keeps an edge given on a cell centre.
  const double slack = std::fabs(step) * 0.01;
  // A negative step, used for rows, swaps the two ends, hence the min and max below. With first
  // 10, step -1 and the range 7 to 9, a is 3.01 and b is 0.99, so cells 1 to 3 are kept.
  const double a = (low - slack - first) / step, b = (high + slack - first) / step;
  long long lo = (long long)std::ceil(std::min(a, b));
  long long hi = (long long)std::floor(std::max(a, b));
  // A box may overhang the grid: only the overlap is kept, and a box wholly outside ends with hi
  // below lo.
  lo = std::max(lo, 0LL);
  hi = std::min(hi, count - 1);
  if (hi < lo) return false;
  start = lo;
  kept = hi - lo + 1;
  return true;
}

}  // namespace

bool ResolveReadWindow(const tReadWindow& w, const tFileGridFrame& f, tKeptCells& out,
                       std::string& why) {
  if (w.thin < 1) {
    why = "Thinning factor " + IntToText(w.thin) + " is below 1";
    return false;
  }
  long long col0 = 0, row0 = 0, cols = f.cols, rows = f.rows;
  if (w.part == tReadWindow::tPart::Cells) {
    if (w.left < 0 || w.top < 0 || w.cols < 1 || w.rows < 1 || w.left + w.cols > f.cols ||
        w.top + w.rows > f.rows) {
      why = "Window of " + IntToText(w.cols) + " x " + IntToText(w.rows) + " cells at column " +
            IntToText(w.left) + ", row " + IntToText(w.top) + " leaves the file's " +
            IntToText(f.cols) + " x " + IntToText(f.rows) + " cells";
      return false;
    }
    col0 = w.left, row0 = w.top, cols = w.cols, rows = w.rows;
  } else if (w.part == tReadWindow::tPart::Box) {
    if (!f.geographic) {
      why = "A latitude/longitude box needs a geographic grid; this one is projected "
            "(name a window of cells instead)";
      return false;
    }
    // Written as a negated "less than" so that a NaN edge is refused too.
    if (!(w.southDeg < w.northDeg && w.westDeg < w.eastDeg)) {
      why = "Box south must lie below north and west below east";
      return false;
    }
    if (!CellsInside(f.westCentre, f.dx, f.cols, w.westDeg, w.eastDeg, col0, cols) ||
        !CellsInside(f.northCentre, -f.dy, f.rows, w.southDeg, w.northDeg, row0, rows)) {
      why = "The box holds no cell of the file";
      return false;
    }
  }
  const int step = w.thin;
  const long long offset = step / 2;
  // The first kept cell lies `offset` cells in, so a window no wider than that holds none:
  // thinning 2 columns by 4 gives offset 2.
  if (step > 1 && (cols <= offset || rows <= offset)) {
    why = "Thinning by " + IntToText(step) + " leaves no cell";
    return false;
  }
  out.step = step;
  out.col0 = col0 + offset;
  out.row0 = row0 + offset;
  // Counts the steps that fit after the first kept cell. Ten columns thinned by 3 give offset 1
  // and (10 - 1 - 1) / 3 + 1 = 3, that is columns 1, 4 and 7 of the window.
  out.cols = (cols - offset - 1) / step + 1;
  out.rows = (rows - offset - 1) / step + 1;
  return true;
}

bool ChooseKeptCells(tReadWindow w, const tFileGridFrame& f, long long maxCols, long long maxRows,
                     tKeptCells& out, std::string& why) {
  const bool tooLarge = f.cols > maxCols || f.rows > maxRows;
  if (tooLarge && w.KeepsAll()) {
    // Rounds up on each axis and takes the larger, so both fit: 25000 columns against a limit of
    // 10000 need a factor of 3.
    const long long factor =
        std::max((f.cols + maxCols - 1) / maxCols, (f.rows + maxRows - 1) / maxRows);
    AddMessage(std::string(kTooLargeDialog) + ": the file holds " + IntToText(f.cols) + " x " +
               IntToText(f.rows) + " cells, a DEM at most " + IntToText(maxCols) + " x " +
               IntToText(maxRows));
    std::vector<DialogField> fields = {
        {kTooLargeChoiceField, kTooLargeChoiceThin},
        {kTooLargeLeftField, "0"},
        {kTooLargeTopField, "0"},
        {kTooLargeColsField, IntToText(std::min(f.cols, maxCols))},
        {kTooLargeRowsField, IntToText(std::min(f.rows, maxRows))},
        {kTooLargeFactorField, IntToText(factor)}};
    if (!RunDialog(kTooLargeDialog, fields)) {
      why = "DEM too large to load";
      return false;
    }
    const std::string choice = UpperCase(Trim(FieldValue(fields, kTooLargeChoiceField)));
    // Checks only that the field is a whole number; ranges are left to ResolveReadWindow.
    auto number = [&](const char* field, long long& v) {
      std::int32_t n = 0;
      if (!TextToInt32(Trim(FieldValue(fields, field)), n)) {
        why = std::string(kTooLargeDialog) + ": " + field + " is not a whole number";
        return false;
      }
      v = n;
      return true;
    };
    if (choice == UpperCase(kTooLargeChoiceThin)) {
      long long n = 0;
      if (!number(kTooLargeFactorField, n)) return false;
      // Zero stays 0 and negatives become -1, so ResolveReadWindow still refuses them as below 1.
      w.thin = int(std::clamp<long long>(n, -1, 1000000));
    } else if (choice == UpperCase(kTooLargeChoicePart)) {
      w.part = tReadWindow::tPart::Cells;
      if (!number(kTooLargeLeftField, w.left) || !number(kTooLargeTopField, w.top) ||
          !number(kTooLargeColsField, w.cols) || !number(kTooLargeRowsField, w.rows))
        return false;
    } else {
      why = std::string(kTooLargeDialog) + ": choose " + kTooLargeChoicePart + " or " +
            kTooLargeChoiceThin;
      return false;
    }
  }
  if (!ResolveReadWindow(w, f, out, why)) return false;
  // Needed even after the dialog, since the part or factor typed there can still be too large.
  if (out.cols > maxCols || out.rows > maxRows) {
    why = "DEM too large to load: the kept grid of " + IntToText(out.cols) + " x " +
          IntToText(out.rows) + " cells exceeds " + IntToText(maxCols) + " x " +
          IntToText(maxRows) + " (name a smaller part or a larger thinning)";
    return false;
  }
  return true;
}

}  // namespace tv
