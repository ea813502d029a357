// Thin: every n-th column and row kept, as a new DEM.
#include <algorithm>

#include "core/column_pass.h"
#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "shell/log.h"
#include "shell/progress_scope.h"
#include "shell/prompts.h"
#include "shell/session.h"

namespace tv {

namespace {

// The thinned spacing and units, or false when a spacing would outgrow its
// one-byte field (the grid would then claim a wrong extent).
bool ThinnedSpacing(tDEMHeader& h, int factor) {
  // 150 arc-seconds thinned by 2 is stored as 5 arc-minutes, which only
  // describes the grid when the corner falls on whole minutes.
  if (h.SpacingX == 150 && h.SpacingY == 150 && factor == 2 && h.XYUnits == kXYArcSeconds &&
      h.GridKind == kLatLongBasedGrid && h.SWCornerX % 60 == 0 && h.SWCornerY % 60 == 0) {
    // 150 x 2 = 300 arc-seconds would not fit a byte, but 300 / 60 = 5 arc-minutes does. The
    // corner is held in the same units, so it is divided by 60 as well: 7200 becomes 120.
    h.SpacingX = h.SpacingY = 5;
    h.XYUnits = kXYArcMinutes;
    h.SWCornerX /= 60;
    h.SWCornerY /= 60;
    return true;
  }
  // Both products are tested before either is stored, so a refusal leaves the header unchanged. A
  // spacing of 30 allows factor 8 (240) but not 9 (270).
  const long long x = (long long)h.SpacingX * factor, y = (long long)h.SpacingY * factor;
  if (x > 255 || y > 255) return false;
  h.SpacingX = std::uint8_t(x);
  h.SpacingY = std::uint8_t(y);
  return true;
}

}  // namespace

tThinResult ThinInto(const tDEMDataSet& source, tDEMDataSet& dest, int factor) {
  const int cols = source.DEMHeader.ColCount, rows = source.DEMHeader.RowCount;
  // The test for a factor below 1 must stay first, as it keeps the divisions after it from
  // dividing by zero.
  if (factor < 1 || cols / factor < 1 || rows / factor < 1) return tThinResult::BadFactor;
  if (!source.HasGrid()) return tThinResult::TooLarge;
  // Column 0 and row 0 are always kept, so the south-west grid point is the source's own. The
  // header is built in a local copy, and dest stays untouched until the spacing is accepted.
  tDEMHeader h = DerivedHeader(source, 0, 0);
  if (!ThinnedSpacing(h, factor)) return tThinResult::SpacingTooWide;
  // Ten columns thinned by 3 give 3, taken from source columns 0, 3 and 6. The last index read,
  // (count - 1) x factor, is therefore always inside the source.
  h.ColCount = std::int16_t(cols / factor);
  h.RowCount = std::int16_t(rows / factor);
  h.Comment = PrefixedComment("Thinned from ", source.DEMHeader.Comment);
  dest.DEMHeader = h;
  if (dest.DEMName.empty()) dest.DEMName = source.DEMName;
  if (!dest.AllocateGrid()) return tThinResult::TooLarge;

  tProgressScope progress("Thinning DEM");
  const int newRows = h.RowCount;
  FillColumnsWithExtremes(dest, [&](int i) {
    const std::int16_t* from = source.Columns[std::size_t(i) * factor].data();
    std::int16_t* to = dest.Columns[std::size_t(i)].data();
    for (int j = 0; j < newRows; ++j) to[j] = from[std::size_t(j) * factor];
  });
  progress.End();
  SetUpDerivedGeometry(dest);
  return tThinResult::Done;
}

// True comes back only within the flow, with both slots left open for the caller. Used alone it
// returns false even after a thinned DEM was made, so false does not mean that nothing was done.
bool ThinDEM(bool withinFlow) {
  LogLine("Select DEM thin", true);
  // Kept between calls as the proposed factor and changed only after a successful thinning, so a
  // refused factor is not proposed again.
  static std::int32_t lastFactor = 2;
  int sourceSlot = 1;
  std::string fileName;
  if (!LoadDEM(sourceSlot, "thinning", fileName, 1)) return false;
  tDEMDataSet* source = OpenDEMs(sourceSlot);
  if (!source) return false;

  for (;;) {
    int thinSlot = 2;
    tDEMDataSet& thin = NewDEMSlot(thinSlot);
    thin.DEMName = source->DEMName;
    tThinResult result = tThinResult::BadFactor;
    // The starting value BadFactor only gets the loop going. A bad factor or too wide a spacing
    // asks again with the same empty slot, while TooLarge gives up and closes both DEMs.
    while (result != tThinResult::Done) {
      std::int32_t factor = lastFactor;
      if (!AskInt32(kPromptThinFactor, factor)) {
        // Cancelled: nothing is thinned or written.
        CloseDEM(thinSlot);
        CloseDEM(sourceSlot);
        return false;
      }
      result = ThinInto(*source, thin, factor);
      if (result == tThinResult::Done) {
        lastFactor = factor;
      } else if (result == tThinResult::SpacingTooWide) {
        ShowInfo("Careful--data spacing & units.");
      } else if (result == tThinResult::BadFactor) {
        ShowInfo("The thin factor must be a whole number from 1 to the grid's size");
      } else {
        CloseDEM(thinSlot);
        CloseDEM(sourceSlot);
        return false;
      }
    }
    // Has to come before the save and the closing, because the flow goes on working with slot 2.
    if (withinFlow) return true;
    std::string out;
    WriteDEMFile(thin, out, true);
    // The result is closed before the question because each further round takes a new slot; the
    // source stays open to be thinned again.
    CloseDEM(thinSlot);
    if (!AskYesNo(kPromptThinAgain, false)) break;
  }
  CloseDEM(sourceSlot);
  return false;
}

}  // namespace tv
