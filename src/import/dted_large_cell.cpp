/*
 * Settles how a very large DEM is read and turns a rectangle picked on a thinned preview into a
 * range of full-resolution cells. AskLargeDEMOptions repeats its dialog until the choice parses
 * and the factor from ReadFactor passes FactorFitsSpacing. For a subset, BuildSubsetPreview
 * colours the thinned grid, PickSubset returns an ordered, clipped pixel rectangle, and
 * SubsetFromPreview scales it back up, which needs the factor the preview was thinned by. Pixel
 * rows count from the north and cell rows from the south, so both ends of that path flip them.
 */
#include "import/dted_large_cell.h"

#include <algorithm>
#include <cmath>

#include "core/dem_dataset.h"
#include "shell/dialog_fields.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

const std::vector<std::string>& LargeDEMChoiceItems() {
  static const std::vector<std::string> items = {"Read entire DEM", "Subset", "Thin"};
  return items;
}

int ProposedThinningFactor(int colCount) { return colCount < 5001 ? 6 : 12; }

int ReadFactor(const tLargeDEMAnswer& answer) {
  switch (answer.choice) {
    case tLargeDEMChoice::ReadEntire: return 1;
    case tLargeDEMChoice::Subset: return kSubsetPreviewFactor;
    case tLargeDEMChoice::Thin: return std::max(answer.factor, 1);
  }
  return 1;
}

// The limit applies to the product: a spacing of 30 thinned by 6 gives 180 and fits, while thinned
// by 10 it gives 300 and does not.
bool FactorFitsSpacing(int factor, int largestSpacing) {
  return factor >= 1 && largestSpacing >= 0 && largestSpacing * factor <= 255;
}

namespace {

bool ParseChoice(const std::string& text, tLargeDEMChoice& choice) {
  const std::string t = UpperCase(Trim(text));
  const auto& items = LargeDEMChoiceItems();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (t == UpperCase(items[i]) || t == IntToText(long(i) + 1)) {
      // The enum starts at 1 and follows the order of the item list, so item i is choice i + 1;
      // reordering either one alone would select the wrong action.
      choice = tLargeDEMChoice(int(i) + 1);
      return true;
    }
  return false;
}

bool ParseYes(const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  return t == "YES" || t == "Y" || t == "TRUE" || t == "1" || t == "ON" || t == "CHECKED";
}

// The refused answer is shown, and a session that cannot ask again (the
// batch tool) stops there instead of looping.
void Refuse(const std::string& message, const std::string& field, const std::string& value) {
  ShowInfo(message);
  Session().RejectInput(kLargeDEMDialog, field, value);
}

}  // namespace

bool AskLargeDEMOptions(int proposedFactor, int largestSpacing, tLargeDEMAnswer& answer) {
  // The caller's answer is overwritten at once, so after a cancel it holds these defaults or the
  // last values accepted, not what was passed in.
  answer = tLargeDEMAnswer{tLargeDEMChoice::Subset, proposedFactor, false};
  for (;;) {
    std::vector<DialogField> fields = {
        {kLargeDEMChoiceField, LargeDEMChoiceItems()[std::size_t(int(answer.choice) - 1)]},
        {kLargeDEMFactorField, IntToText(answer.factor)},
        {kLargeDEMSaveField, answer.saveSubset ? "yes" : "no"},
        {kLargeDEMSpacingField, IntToText(largestSpacing)}};
    if (!RunDialog(kLargeDEMDialog, fields)) return false;

    const std::string choiceText = FieldValue(fields, kLargeDEMChoiceField);
    const std::string factorText = FieldValue(fields, kLargeDEMFactorField);
    tLargeDEMChoice choice = answer.choice;
    if (!ParseChoice(choiceText, choice)) {
      Refuse("Open DEM: choose Read entire DEM, Subset or Thin", kLargeDEMChoiceField, choiceText);
      continue;
    }
    answer.choice = choice;
    answer.saveSubset = ParseYes(FieldValue(fields, kLargeDEMSaveField));
    std::int32_t factor = answer.factor;
    // The factor text is checked only for Thin; with the other choices it is ignored and the
    // earlier factor stays.
    if (choice == tLargeDEMChoice::Thin) {
      if (!TextToInt32(factorText, factor) || factor < 0 || factor > kMaxThinningFactor) {
        Refuse("Thinning factor must be 0 to " + IntToText(kMaxThinningFactor),
               kLargeDEMFactorField, factorText);
        continue;
      }
      answer.factor = factor;
    }
    const int readFactor = ReadFactor(answer);
    // This can refuse the other choices too: Subset reads with 10, so a largest spacing of 26
    // gives 260 and fails. The refusal then names the choice field, because changing the factor
    // would not help.
    if (!FactorFitsSpacing(readFactor, largestSpacing)) {
      Refuse("Thinning factor " + IntToText(readFactor) + " too large for a spacing of " +
                 IntToText(largestSpacing),
             choice == tLargeDEMChoice::Thin ? kLargeDEMFactorField : kLargeDEMChoiceField,
             choice == tLargeDEMChoice::Thin ? factorText : choiceText);
      continue;
    }
    return true;
  }
}

// ---- subset picker ------------------------------------------------------------

tCellWindow SubsetFromPreview(const tPixelRect& r, int factor, int previewRows) {
  tCellWindow w;
  w.firstCol = r.left * factor;
  w.lastCol = r.right * factor;
  // The bottom pixel row becomes the first cell row. With 361 preview rows and factor 10, bottom
  // 360 gives row 0 and top 0 gives row 3600.
  w.firstRow = (previewRows - 1 - r.bottom) * factor;
  w.lastRow = (previewRows - 1 - r.top) * factor;
  return w;
}

bool NormalisePixelRect(tPixelRect& r, int width, int height) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  // Must run before the clamping, which would pull a rectangle lying wholly outside onto the edge
  // and make it look valid. Rejecting an empty preview also keeps the upper clamp bounds from
  // falling below 0.
  if (width < 1 || height < 1 || r.right < 0 || r.bottom < 0 || r.left >= width ||
      r.top >= height)
    return false;
  r.left = std::clamp(r.left, 0, width - 1);
  r.right = std::clamp(r.right, 0, width - 1);
  r.top = std::clamp(r.top, 0, height - 1);
  r.bottom = std::clamp(r.bottom, 0, height - 1);
  return true;
}

void tSubsetDrag::Press(int x, int y) {
  dragging_ = true;
  x0_ = x1_ = x;
  y0_ = y1_ = y;
}

void tSubsetDrag::Move(int x, int y) {
  if (!dragging_) return;
  x1_ = x;
  y1_ = y;
}

bool tSubsetDrag::Release(int x, int y) {
  if (!dragging_) return false;
  // Move ignores calls once dragging_ is false, so the last point has to be stored before the flag
  // is cleared.
  Move(x, y);
  dragging_ = false;
  return x1_ != x0_ && y1_ != y0_;
}

tPixelRect tSubsetDrag::Rect() const {
  return tPixelRect{std::min(x0_, x1_), std::max(x0_, x1_), std::min(y0_, y1_),
                    std::max(y0_, y1_)};
}

std::string tSubsetDrag::Status() const { return dragging_ ? "Drag to SE corner" : ""; }

std::uint32_t PreviewColour(int z, int zMin, int zMax) {
  if (z >= kMissingThreshold) return 0xFF000000u;
  // A flat grid would divide by zero, so it takes the middle of the scale.
  double t = zMax > zMin ? double(z - zMin) / double(zMax - zMin) : 0.5;
  t = std::clamp(t, 0.0, 1.0);
  // Lowland green through brown to white summits.
  struct Stop {
    double at;
    int r, g, b;
  };
  static const Stop stops[] = {
      {0.0, 20, 110, 40}, {0.35, 150, 170, 70}, {0.7, 140, 90, 40}, {1.0, 250, 250, 250}};
  // Starts at 1 so that a lower stop exists, and halts at the last one. For t = 0.5 it ends at i =
  // 2, f is 0.15 / 0.35, about 0.43, and the colour is 146, 136, 57.
  std::size_t i = 1;
  while (i + 1 < std::size(stops) && t > stops[i].at) ++i;
  const Stop& a = stops[i - 1];
  const Stop& b = stops[i];
  const double f = (t - a.at) / (b.at - a.at);
  auto mix = [f](int u, int v) { return std::uint32_t(std::lround(u + (v - u) * f)); };
  return 0xFF000000u | (mix(a.r, b.r) << 16) | (mix(a.g, b.g) << 8) | mix(a.b, b.b);
}

std::vector<std::uint32_t> BuildSubsetPreview(const tDEMDataSet& dem) {
  const int cols = dem.DEMHeader.ColCount, rows = dem.DEMHeader.RowCount;
  if (cols < 1 || rows < 1 || !dem.HasGrid()) return {};
  std::vector<std::uint32_t> pixels(std::size_t(cols) * std::size_t(rows));
  tProgressScope progress("Display thinned map");
  for (int i = 0; i < rows; ++i) {
    if (i % 50 == 0) SetProgress(double(i) / rows);
    const int y = rows - 1 - i;
    std::uint32_t* line = pixels.data() + std::size_t(i) * std::size_t(cols);
    for (int j = 0; j < cols; ++j)
      line[j] = PreviewColour(dem.Z(j, y), dem.DEMHeader.ElevMin, dem.DEMHeader.ElevMax);
  }
  return pixels;
}

bool PickSubset(int slot, const std::string& caption, int factor, int previewCols,
                int previewRows, tPixelRect& rect) {
  std::vector<DialogField> fields = {{"caption", caption},
                                     {"slot", IntToText(slot)},
                                     {"factor", IntToText(factor)},
                                     {"left", ""},
                                     {"right", ""},
                                     {"top", ""},
                                     {"bottom", ""}};
  if (!RunDialog(kSubsetPickerDialog, fields)) return false;
  std::int32_t v[4] = {-1, -1, -1, -1};
  const char* names[4] = {"left", "right", "top", "bottom"};
  // The names follow the member order of tPixelRect, which is filled by position below. One
  // unreadable field fails the whole pick and leaves rect untouched.
  for (int k = 0; k < 4; ++k)
    if (!FieldInt32(fields, names[k], v[k])) return false;
  rect = tPixelRect{v[0], v[1], v[2], v[3]};
  return NormalisePixelRect(rect, previewCols, previewRows);
}

}  // namespace tv
