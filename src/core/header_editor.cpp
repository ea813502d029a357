/*
 * Keeps a working copy of a DEM header and applies edits to it, coming one by one from a window or
 * together as text fields. EditDEMHeader turns the header into fields, makes the editor reachable
 * through ActiveHeaderEditor while the dialog runs, then applies the returned fields and copies
 * the result out. Grid kind, hemisphere, Max and Min stay as text until Accepted writes them, so
 * the copy's own grid kind, which decides how corners are read, holds still during editing.
 */
#include "core/header_editor.h"

#include <cmath>
#include <limits>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "geodesy/coord_text.h"
#include "geodesy/latlong_entry.h"
#include "shell/dialog_fields.h"
#include "shell/scope_exit.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

// The window uses these same words as literals and the comparisons are exact, so a change here has
// to be made there too.
constexpr const char* kLatLongBased = "Lat/long based";
constexpr const char* kUTMBased = "UTM based";

tHeaderEditor*& ActiveSlot() {
  static tHeaderEditor* active = nullptr;
  return active;
}

// Limits the value before rounding, since lround and the cast need a result that fits. The negated
// tests send NaN to the minimum. Halves round away from zero: -2.5 gives -3.
std::int32_t RoundToInt32(double v) {
  if (!(v > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (!(v < std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return std::int32_t(std::lround(v));
}

}  // namespace

tHeaderEditor* ActiveHeaderEditor() { return ActiveSlot(); }

// Any grid kind other than lat/long starts as UTM, and any hemisphere but 'S' as North.
// openedLatLong_ is set once and decides which XY units may be chosen.
tHeaderEditor::tHeaderEditor(const tDEMHeader& h, bool allowGridKindChange, bool allowDatumChange)
    : h_(h),
      allowGridKind_(allowGridKindChange),
      allowDatum_(allowDatumChange),
      openedLatLong_(h.GridKind == kLatLongBasedGrid),
      demType_(h.GridKind == kLatLongBasedGrid ? kLatLongBased : kUTMBased),
      hemisphere_(h.Hemisphere == 'S' ? "South" : "North"),
      maxText_(IntToText(h.ElevMax)),
      minText_(IntToText(h.ElevMin)) {}

bool tHeaderEditor::SetUTMZone(const std::string& text) { return TextToByte(text, h_.UTMZone); }
bool tHeaderEditor::SetCols(const std::string& text) { return TextToInt16(text, h_.ColCount); }
bool tHeaderEditor::SetRows(const std::string& text) { return TextToInt16(text, h_.RowCount); }
bool tHeaderEditor::SetSpacingX(const std::string& text) { return TextToByte(text, h_.SpacingX); }
bool tHeaderEditor::SetSpacingY(const std::string& text) { return TextToByte(text, h_.SpacingY); }
namespace {

// A projected corner typed in metres, stored in the header's corner unit or
// a finer one when the text holds decimals the unit cannot; the other
// coordinate is carried into the finer unit with it.
bool SetProjectedCorner(tDEMHeader& h, const std::string& text, bool isX) {
  double metres = 0;
  if (!TextToReal(text, metres) || !std::isfinite(metres)) return false;
  // The search starts at the current unit and only goes finer, so digits already kept for the
  // other coordinate are not lost. A code past centimetres starts as metres.
  std::uint8_t unit = h.CornerUnits <= kCornerCentimetres ? h.CornerUnits : std::uint8_t(kCornerMetres);
  // 1234.5 is not whole in metres but is 12345 in decimetres, so it stops there; 1234.56 goes on
  // to centimetres. The tolerance is needed because dividing by 0.1 is not exact in binary.
  while (unit < kCornerCentimetres) {
    const double perUnit = unit == kCornerMetres ? 1 : 0.1;
    if (std::fabs(metres / perUnit - std::round(metres / perUnit)) < 1e-6) break;
    ++unit;
  }
  // Both coordinates are taken in metres while h's unit still belongs to its stored numbers; only
  // then does the trial copy get the new unit.
  const double e = isX ? metres : CornerEastingM(h), n = isX ? CornerNorthingM(h) : metres;
  // Working on a copy means that a corner which is refused leaves the old coordinates and the old
  // unit in place.
  tDEMHeader trial = h;
  trial.CornerUnits = unit;
  if (!SetProjectedCornerM(trial, e, n)) return false;
  h = trial;
  return true;
}

// Shows as many decimals as the stored unit holds, so reading the text back calls for no finer
// unit.
std::string ProjectedCornerText(const tDEMHeader& h, double metres) {
  const int decimals = h.CornerUnits == kCornerCentimetres ? 2 : h.CornerUnits == kCornerDecimetres ? 1 : 0;
  return Trim(RealToText(metres, 0, decimals));
}

}  // namespace

bool tHeaderEditor::SetCornerX(const std::string& text) {
  if (h_.GridKind == kUTMBasedGrid) return SetProjectedCorner(h_, text, true);
  return TextToInt32(text, h_.SWCornerX);
}
bool tHeaderEditor::SetCornerY(const std::string& text) {
  if (h_.GridKind == kUTMBasedGrid) return SetProjectedCorner(h_, text, false);
  return TextToInt32(text, h_.SWCornerY);
}
std::string tHeaderEditor::CornerXText() const {
  return h_.GridKind == kUTMBasedGrid ? ProjectedCornerText(h_, CornerEastingM(h_)) : IntToText(h_.SWCornerX);
}
std::string tHeaderEditor::CornerYText() const {
  return h_.GridKind == kUTMBasedGrid ? ProjectedCornerText(h_, CornerNorthingM(h_)) : IntToText(h_.SWCornerY);
}
void tHeaderEditor::SetComment(const std::string& text) { h_.Comment = text.substr(0, 29); }

// Tests the kind the editor was opened with, not the radio choice. Only the unit code changes;
// corner and spacing numbers are not converted.
bool tHeaderEditor::ChooseXYUnits(const std::string& item) {
  for (int code = 0; code < kXYUnitCodeCount; ++code) {
    if (XYUnitEditorName(code) != item) continue;
    // Angular units fit a lat/long-based grid, lengths a UTM-based one.
    if (XYUnitIsAngular(code) != openedLatLong_) return false;
    h_.XYUnits = std::uint8_t(code);
    return true;
  }
  return false;
}

bool tHeaderEditor::ChooseZUnits(const std::string& item) {
  for (int code = 0; code < kZUnitEditorCount; ++code)
    if (ZUnitEditorName(code) == item) {
      h_.ZUnits = std::uint8_t(code);
      return true;
    }
  return false;
}

bool tHeaderEditor::ChooseDatum(const std::string& item) {
  if (!allowDatum_) return false;
  for (int index = 0; index < kDatumEditorCount; ++index)
    if (SameIgnoringCase(DatumEditorName(index), item)) {
      h_.DatumIndex = std::uint8_t(index);
      return true;
    }
  return false;
}

// The extremes go into the texts only; the edited header takes them in Accepted.
void tHeaderEditor::AutoCheck() {
  tDEMDataSet* dem = OpenDEMs(1);
  if (!dem || !dem->HasGrid()) return;
  dem->ComputeElevExtremes();
  maxText_ = IntToText(dem->DEMHeader.ElevMax);
  minText_ = IntToText(dem->DEMHeader.ElevMin);
}

double tHeaderEditor::UnitsPerDegree() const {
  // A lat/long-based header may still hold a length unit while it is being
  // edited: its corner then reads as whole degrees.
  const double perDegree = XYUnitsPerDegree(h_.XYUnits);
  // The fallback of 1 also keeps the divisions in PickCorner and CornerText away from zero.
  return perDegree > 0 ? perDegree : 1;
}

bool tHeaderEditor::CornerButtonEnabled() const { return h_.GridKind == kLatLongBasedGrid; }

// The dialog works in degrees, and the corner is stored only if it is accepted. At 3600 units per
// degree, 35.5 degrees is stored as 127800.
void tHeaderEditor::PickCorner() {
  if (!CornerButtonEnabled()) return;
  const double upd = UnitsPerDegree();
  double lat = h_.SWCornerY / upd, lon = h_.SWCornerX / upd;
  if (!GetLatLong("Lower left (SW) corner", lat, lon)) return;
  h_.SWCornerY = RoundToInt32(lat * upd);
  h_.SWCornerX = RoundToInt32(lon * upd);
}

std::string tHeaderEditor::CornerText() const {
  if (h_.GridKind != kLatLongBasedGrid) return "";
  const double upd = UnitsPerDegree();
  return LatLongText(Settings().LatLongFormat, h_.SWCornerY / upd, h_.SWCornerX / upd);
}

std::vector<std::string> tHeaderEditor::XYUnitItems() {
  std::vector<std::string> items;
  for (int code = 0; code < kXYUnitCodeCount; ++code) items.push_back(XYUnitEditorName(code));
  return items;
}
std::vector<std::string> tHeaderEditor::ZUnitItems() {
  std::vector<std::string> items;
  for (int code = 0; code < kZUnitEditorCount; ++code) items.push_back(ZUnitEditorName(code));
  return items;
}
std::vector<std::string> tHeaderEditor::DatumItems() {
  std::vector<std::string> items;
  for (int index = 0; index < kDatumEditorCount; ++index) items.push_back(DatumEditorName(index));
  return items;
}

// Max or Min text that does not parse keeps the header's earlier value: 40000 is beyond 16 bits,
// so ElevMax would stay as it was.
tDEMHeader tHeaderEditor::Accepted() const {
  tDEMHeader out = h_;
  out.Hemisphere = hemisphere_ == "South" ? 'S' : 'N';
  out.GridKind = demType_ == kUTMBased ? kUTMBasedGrid : kLatLongBasedGrid;
  TextToInt16(maxText_, out.ElevMax);
  TextToInt16(minText_, out.ElevMin);
  return out;
}

// Both button fields are written as "0", so passing this list to ApplyFields does not press them
// again.
std::vector<DialogField> tHeaderEditor::ToFields(const std::string& caption) const {
  namespace f = header_field;
  return {
      {f::Caption, caption},
      FlagField(f::GridKindEnabled, allowGridKind_),
      FlagField(f::DatumEnabled, allowDatum_),
      {f::DEMType, demType_},
      {f::Hemisphere, hemisphere_},
      {f::Datum, DatumEditorName(h_.DatumIndex)},
      {f::UTMZone, IntToText(h_.UTMZone)},
      {f::Cols, IntToText(h_.ColCount)},
      {f::Rows, IntToText(h_.RowCount)},
      {f::XYUnits, XYUnitEditorName(h_.XYUnits)},
      {f::XSpace, IntToText(h_.SpacingX)},
      {f::YSpace, IntToText(h_.SpacingY)},
      {f::ZUnits, ZUnitEditorName(h_.ZUnits)},
      {f::Max, maxText_},
      {f::Min, minText_},
      {f::AutoCheck, "0"},
      {f::XCoord, CornerXText()},
      {f::YCoord, CornerYText()},
      {f::CornerButton, "0"},
      {f::CornerText, CornerText()},
      {f::Comments, h_.Comment},
  };
}

void tHeaderEditor::ApplyFields(const std::vector<DialogField>& fields) {
  namespace f = header_field;
  // Tells a missing field, which leaves the state alone, from one that is present but empty.
  auto has = [&](const char* name) {
    for (const DialogField& d : fields)
      if (d.name == name) return true;
    return false;
  };
  auto value = [&](const char* name) { return FieldValue(fields, name); };
  if (allowGridKind_ && has(f::DEMType)) {
    const std::string t = value(f::DEMType);
    if (t == kLatLongBased || t == kUTMBased) demType_ = t;
  }
  if (has(f::Hemisphere)) {
    const std::string t = value(f::Hemisphere);
    if (t == "North" || t == "South") hemisphere_ = t;
  }
  // An unchanged name is skipped so that the index stays put, even one past the end of the list.
  if (has(f::Datum) && value(f::Datum) != DatumEditorName(h_.DatumIndex)) ChooseDatum(value(f::Datum));
  if (has(f::UTMZone)) SetUTMZone(value(f::UTMZone));
  if (has(f::Cols)) SetCols(value(f::Cols));
  if (has(f::Rows)) SetRows(value(f::Rows));
  if (has(f::XYUnits)) ChooseXYUnits(value(f::XYUnits));
  if (has(f::XSpace)) SetSpacingX(value(f::XSpace));
  if (has(f::YSpace)) SetSpacingY(value(f::YSpace));
  if (has(f::ZUnits)) ChooseZUnits(value(f::ZUnits));
  if (has(f::Max)) maxText_ = value(f::Max);
  if (has(f::Min)) minText_ = value(f::Min);
  // Comes after Max and Min so that a pressed button replaces their texts; the corner button
  // likewise follows the typed coordinates and starts from them.
  if (value(f::AutoCheck) == "1") AutoCheck();
  if (has(f::XCoord)) SetCornerX(value(f::XCoord));
  if (has(f::YCoord)) SetCornerY(value(f::YCoord));
  if (value(f::CornerButton) == "1") PickCorner();
  if (has(f::Comments)) SetComment(value(f::Comments));
}

bool EditDEMHeader(const std::string& caption, tDEMHeader& header, bool allowGridKindChange,
                   bool allowDatumChange) {
  tHeaderEditor editor(header, allowGridKindChange, allowDatumChange);
  std::vector<DialogField> fields = editor.ToFields(caption + " Header");
  bool ok = false;
  {
    // The earlier pointer is put back rather than null, so an editor opened from within another
    // leaves the outer one active.
    tHeaderEditor* previous = ActiveSlot();
    ActiveSlot() = &editor;
    tScopeExit restore([previous] { ActiveSlot() = previous; });
    ok = RunDialog(kEditHeaderDialog, fields);
  }
  if (!ok) return false;
  // After a window run the fields repeat this editor's own state; when a script answered the
  // dialog, its edits take effect here.
  editor.ApplyFields(fields);
  header = editor.Accepted();
  return true;
}

}  // namespace tv
