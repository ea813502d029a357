// Subset: a rectangle of grid cells cut out as a new DEM.
#include <algorithm>
#include <memory>

#include "core/column_pass.h"
#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "core/native_dem_file.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"

namespace tv {

// Returns a reference to one string that lives as long as the program, so SubsetDEM records the
// path by assigning through it.
std::string& LastSubsetFile() {
  static std::string name;
  return name;
}

// Checks the box again rather than relying on the caller, because the copy below indexes the
// source without tests. A bad box or a source without a grid gives false before dest is touched.
bool CutSubset(const tDEMDataSet& source, const tGridBox& box, tDEMDataSet& dest) {
  if (box.Empty() || !source.HasGrid() || box.firstCol < 0 || box.firstRow < 0 ||
      box.lastCol >= source.DEMHeader.ColCount || box.lastRow >= source.DEMHeader.RowCount)
    return false;
  dest.DEMHeader = DerivedHeader(source, box.firstCol, box.firstRow);
  // DerivedHeader leaves the source's counts in place, so they are replaced before the grid is
  // allocated. Columns 10 to 19 give 19 - 10 + 1 = 10.
  dest.DEMHeader.ColCount = std::int16_t(box.Cols());
  dest.DEMHeader.RowCount = std::int16_t(box.Rows());
  dest.DEMHeader.Comment = PrefixedComment("Subset from ", source.DEMHeader.Comment);
  // A name the caller has already set is kept.
  if (dest.DEMName.empty()) dest.DEMName = source.DEMName;
  if (!dest.AllocateGrid()) return false;

  tProgressScope progress("Subsetting");
  FillColumnsWithExtremes(dest, [&](int c) {
    const auto& from = source.Columns[std::size_t(box.firstCol + c)];
    // The end of the range is exclusive, hence the + 1 to take in lastRow. Row 0 of the new grid
    // is the source's firstRow, matching the corner that DerivedHeader was given.
    std::copy(from.begin() + box.firstRow, from.begin() + box.lastRow + 1,
              dest.Columns[std::size_t(c)].begin());
  });
  progress.End();
  SetUpDerivedGeometry(dest);
  return true;
}

namespace {

// Lets the user move the corners until the box is "Acceptable". The box is
// shown on the source's map window when it has one. False when a box was
// cancelled.
bool VerifyCorners(tDEMDataSet& source, tGridBox& box) {
  // Null when there is no map window or it cannot show the box, so each use below is guarded and
  // the prompts work without a drawing.
  auto* view = dynamic_cast<tSubsetBoxView*>(source.MapWindow);
  for (;;) {
    // The view takes column, row, row, column, whereas tGridBox is filled in the order first and
    // last column, then first and last row.
    if (view) view->StartSubsetting(box.firstCol, box.firstRow, box.lastRow, box.lastCol);
    std::int32_t left = box.firstCol, right = box.lastCol, bottom = box.firstRow, top = box.lastRow;
    if (!AskInt32(kPromptSubsetLeftLimit, left) || !AskInt32(kPromptSubsetRightLimit, right) ||
        !AskInt32(kPromptSubsetBottomLimit, bottom) || !AskInt32(kPromptSubsetTopLimit, top)) {
      if (view) view->EndSubsetting();
      return false;
    }
    // Limits typed in reverse are swapped here: left 50 and right 20 become columns 20 to 50.
    box = ClampToGrid(tGridBox{left, right, bottom, top}, source);
    if (box.Empty()) {
      ShowInfo("The box holds no grid point");
      // Falls back to the whole grid so that the next round of prompts starts from usable limits.
      box = ClampToGrid(tGridBox{0, source.DEMHeader.ColCount - 1, 0, source.DEMHeader.RowCount - 1},
                        source);
      continue;
    }
    // Drawn again before the question, since clamping may have changed what was typed. Answering
    // no starts another round from this box.
    if (view) view->StartSubsetting(box.firstCol, box.firstRow, box.lastRow, box.lastCol);
    if (AskYesNo(kPromptSubsetAcceptable, true)) break;
  }
  if (view) view->EndSubsetting();
  return true;
}

}  // namespace

// All questions come before the subset is created, so cancelling costs no allocation. The path is
// remembered only once the file has been written; an earlier one survives any failure.
bool SubsetDEM(tDEMDataSet& source, int firstCol, int firstRow, int lastRow, int lastCol) {
  tGridBox box = ClampToGrid(tGridBox{firstCol, lastCol, firstRow, lastRow}, source);
  if (box.Empty() || !source.HasGrid()) {
    ShowInfo("The box holds no grid point");
    return false;
  }
  if (Settings().VerifySubsetCorners && !VerifyCorners(source, box)) return false;

  std::string path = ProposeOutputName(source.DEMFileName.empty() ? source.DEMName : source.DEMFileName,
                                       "DEM", Paths().demFolder);
  if (!SaveFileDialog("subset DEM", kNativeDEMFilter, path)) return false;

  std::unique_ptr<tDEMDataSet> subset = CreateDEM(99);
  subset->DEMName = source.DEMName;
  if (!CutSubset(source, box, *subset)) return false;
  if (!WriteDEMFile(*subset, path, true)) return false;
  LastSubsetFile() = path;
  return true;
}

}  // namespace tv
