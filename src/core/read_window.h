// The part of a grid file a load keeps: all of it, a window of cells, the
// cells inside a latitude/longitude box, and every Nth cell of that. The
// loader hands one value to the reader (tDEMDataSet::ReadWindow), which
// resolves it against its file's grid and reads only the cells it keeps, so
// a file larger than a DEM can hold is read in a part or thinned.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

// The question a reader asks when a file's grid is larger than a DEM holds
// and the load named no part; the batch tool answers it with --window,
// --box or --thin.
inline constexpr const char* kTooLargeDialog = "DEM too large to load";
inline constexpr const char* kTooLargeChoiceField = "Read";
inline constexpr const char* kTooLargeChoicePart = "Part";
inline constexpr const char* kTooLargeChoiceThin = "Thin";
inline constexpr const char* kTooLargeLeftField = "Left column";
inline constexpr const char* kTooLargeTopField = "Top row";
inline constexpr const char* kTooLargeColsField = "# cols";
inline constexpr const char* kTooLargeRowsField = "# rows";
inline constexpr const char* kTooLargeFactorField = "Thinning factor";

struct tReadWindow {
  enum class tPart { Whole, Cells, Box };
  tPart part = tPart::Whole;
  // Cells: the first column from the west and row from the north (0-based)
  // and the counts.
  long long left = 0, top = 0, cols = 0, rows = 0;
  // Box: degrees; the cells whose centres lie inside are kept.
  double southDeg = 0, westDeg = 0, northDeg = 0, eastDeg = 0;
  // Every `thin`th cell across and down (1 keeps every cell).
  int thin = 1;

  bool KeepsAll() const { return part == tPart::Whole && thin == 1; }
};

// A file's grid as a reader sees it: counts, the centre of its north-west
// cell and the spacings, in degrees for a geographic grid (else metres).
struct tFileGridFrame {
  long long cols = 0, rows = 0;
  double westCentre = 0, northCentre = 0;
  double dx = 0, dy = 0;
  bool geographic = false;
};

// The cells a reader keeps: file column col0 + i * step and file row (from
// the north) row0 + j * step, for i < cols and j < rows.
struct tKeptCells {
  long long col0 = 0, row0 = 0, cols = 0, rows = 0;
  int step = 1;
  long long FileCol(long long i) const { return col0 + i * step; }
  long long FileRow(long long j) const { return row0 + j * step; }
  bool Whole(const tFileGridFrame& f) const {
    return step == 1 && col0 == 0 && row0 == 0 && cols == f.cols && rows == f.rows;
  }
  // The kept grid's north-west and south-west cell centres and spacings.
  double WestCentre(const tFileGridFrame& f) const { return f.westCentre + double(col0) * f.dx; }
  double NorthCentre(const tFileGridFrame& f) const { return f.northCentre - double(row0) * f.dy; }
  double SouthCentre(const tFileGridFrame& f) const {
    return NorthCentre(f) - double(rows - 1) * double(step) * f.dy;
  }
  double Dx(const tFileGridFrame& f) const { return f.dx * step; }
  double Dy(const tFileGridFrame& f) const { return f.dy * step; }
};

// Works out the kept cells. Thinning keeps the middle cell of each block of
// step x step cells (file cells step / 2, step / 2 + step, ...). A window
// that leaves the file, a box holding no cell centre, a box on a projected
// grid, or a factor below 1 is refused with `why`.
bool ResolveReadWindow(const tReadWindow& w, const tFileGridFrame& f, tKeptCells& out,
                       std::string& why);

// For a reader whose file is larger than `maxCols` x `maxRows`: when the
// load named no part, asks "DEM too large to load" (a part or a thinning,
// the thinning proposed that makes it fit) and fills `w` from the answer.
// Then resolves; false (with `why`) when the answer is refused or cancelled
// or the kept grid still does not fit.
bool ChooseKeptCells(tReadWindow w, const tFileGridFrame& f, long long maxCols, long long maxRows,
                     tKeptCells& out, std::string& why);

}  // namespace tv
