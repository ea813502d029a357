// What to do with a cell too big for comfortable display: the "Options for
// very large DEM" question, and the subset picker that lets the user drag a
// rectangle over a thinned preview. The windows live in import/gui; the
// logic here runs the same under the scripted and batch sessions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class tDEMDataSet;

// ---- "Options for very large DEM" -------------------------------------------
constexpr const char* kLargeDEMDialog = "Options for very large DEM";
// Field names of the dialog (the batch tool answers them as
// "Options for very large DEM.Open DEM=Thin").
constexpr const char* kLargeDEMChoiceField = "Open DEM";          // item text or 1..3
constexpr const char* kLargeDEMFactorField = "Thinning factor";   // 0..20
constexpr const char* kLargeDEMSaveField = "Save Subset DEM";     // yes / no
constexpr const char* kLargeDEMSpacingField = "Largest spacing";  // read-only hint
constexpr int kMaxThinningFactor = 20;
// A "Subset" answer reads a preview thinned by this factor first.
constexpr int kSubsetPreviewFactor = 10;

enum class tLargeDEMChoice { ReadEntire = 1, Subset = 2, Thin = 3 };
const std::vector<std::string>& LargeDEMChoiceItems();  // "Read entire DEM", "Subset", "Thin"

struct tLargeDEMAnswer {
  tLargeDEMChoice choice = tLargeDEMChoice::Subset;
  int factor = 1;  // the up-down's value as chosen
  bool saveSubset = false;
};

// 6 for cells of fewer than 5001 longitude lines, 12 otherwise.
int ProposedThinningFactor(int colCount);
// The factor a choice reads with: 1 for "Read entire DEM", 10 for "Subset",
// the up-down's value for "Thin" (0 counts as 1).
int ReadFactor(const tLargeDEMAnswer& answer);
// Whether a factor keeps the one-byte spacing fields within 255.
bool FactorFitsSpacing(int factor, int largestSpacing);

// Shows the dialog until its answer is usable: a factor outside 0..20, or
// one whose thinned spacing would not fit the header, is refused with a
// message and the dialog comes back. False when the dialog was cancelled.
bool AskLargeDEMOptions(int proposedFactor, int largestSpacing, tLargeDEMAnswer& answer);

// ---- the subset picker ----------------------------------------------------
constexpr const char* kSubsetPickerDialog = "Subset DEM";
// Fields: "caption" and "slot" and "factor" go in; "left", "right", "top",
// "bottom" (pixel columns and rows of the preview) come back.

struct tPixelRect {
  int left = 0, right = 0, top = 0, bottom = 0;
};
struct tCellWindow {
  int firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;  // full-resolution indices
};

// Full-resolution columns and rows (rows counted from the south) of a
// rectangle picked on a preview of `previewRows` rows thinned by `factor`.
tCellWindow SubsetFromPreview(const tPixelRect& r, int factor, int previewRows);

// Puts the rectangle's corners in order and inside a preview of the given
// size; false when nothing of it lies on the preview.
bool NormalisePixelRect(tPixelRect& r, int width, int height);

// The mouse gesture of the picker: press at the north-west corner, drag,
// release. The picker closes once a release leaves a rectangle with both
// width and height.
class tSubsetDrag {
public:
  void Press(int x, int y);
  void Move(int x, int y);
  // True when the rectangle from the press to here has width and height.
  bool Release(int x, int y);
  bool Dragging() const { return dragging_; }
  tPixelRect Rect() const;
  // The picker's status line: "Drag to SE corner" while dragging.
  std::string Status() const;

private:
  bool dragging_ = false;
  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};

// The preview: one pixel per cell, column j at x = j, row i counted from the
// north at y = i, as 0xAARRGGBB, coloured between ElevMin and ElevMax; moves
// the progress window "Display thinned map" every 50 rows.
std::vector<std::uint32_t> BuildSubsetPreview(const tDEMDataSet& dem);
std::uint32_t PreviewColour(int z, int zMin, int zMax);

// Asks the picker for a rectangle on the preview DEM in `slot`, thinned by
// `factor`. False when the picker was cancelled or gave no usable rectangle.
bool PickSubset(int slot, const std::string& caption, int factor, int previewCols,
                int previewRows, tPixelRect& rect);

}  // namespace tv
