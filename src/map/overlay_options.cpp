/*
 * Each dialog function here follows one path: current values are turned into text fields,
 * RunDialog lets the user edit them in place, and accepted answers are parsed back into the shared
 * program settings and the given map. A false result from RunDialog leaves both untouched. Colours
 * and whole numbers go through ReadColour and ReadInt, so bad text falls back to the value already
 * held. Nothing is drawn here; a true result tells the caller to redraw. The two preview functions
 * at the end are plain arithmetic and use no shared state.
 */
#include "map/overlay_options.h"

#include <algorithm>
#include <vector>

#include "core/dem_dataset.h"
#include "geodesy/datum.h"
#include "map/contours.h"
#include "map/map_draw.h"
#include "shell/dialog_fields.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

std::string Colour(std::uint32_t v) { return std::to_string(v); }

// Leaves v as it was when the text does not parse or lies outside 0 to 0xFFFFFF; unlike ReadInt,
// it rejects out-of-range input instead of clamping it.
void ReadColour(const std::vector<DialogField>& f, const char* name, std::uint32_t& v) {
  std::int32_t x = 0;
  if (TextToInt32(FieldValue(f, name, std::to_string(v)), x) && x >= 0 && x <= 0xFFFFFF) v = std::uint32_t(x);
}

// Unparsable text gives back the fallback unclamped, while a number outside lo..hi is pulled to
// the nearer end: 9 with limits 0 and 5 gives 5.
int ReadInt(const std::vector<DialogField>& f, const char* name, int fallback, int lo, int hi) {
  std::int32_t x = 0;
  if (!TextToInt32(FieldValue(f, name, std::to_string(fallback)), x)) return fallback;
  return std::clamp<int>(x, lo, hi);
}

}  // namespace

// Contours are traced on the stored values, so the interval is in the
// DEM's stored unit.
static std::string ContourUnit(const tMapDraw& map) {
  const tDEMDataSet* dem = map.DEM();
  return dem ? Trim(ZUnitName(dem->DEMHeader.ZUnits)) : std::string();
}

bool ContourOptions(tMapDraw& map, bool overlay) {
  namespace cf = contour_field;
  ProgramSettings& s = Settings();
  // The overlay form carries the full set of fields too, with colouring fixed at 1; that value is
  // never read back, so the stored colouring survives.
  std::vector<DialogField> f = {
      {cf::Form, overlay ? "overlay" : "full"},
      {cf::Interval, std::to_string(map.ContourInterval)},
      {cf::LineWidth, std::to_string(s.ContourWidth)},
      {cf::IndexWidth, std::to_string(s.IndexContourWidth)},
      {cf::Regular, Colour(s.RegularContourColour)},
      {cf::Index, Colour(s.IndexContourColour)},
      {cf::HighIndex, Colour(s.HighIndexContourColour)},
      {cf::LowIndex, Colour(s.LowIndexContourColour)},
      {cf::Zero, Colour(s.ZeroContourColour)},
      {cf::Overlay, Colour(s.OverlayContourColour)},
      {cf::Colouring, std::to_string(overlay ? 1 : s.ContourColouring)},
      FlagField(cf::Label, s.LabelContours),
      {cf::Unit, ContourUnit(map)},
  };
  if (!RunDialog(kContourOptionsDialog, f)) return false;
  std::int32_t interval = 0;
  // Checked before anything is stored, so a refused interval also discards the other edits and
  // returns false, just as a cancel does.
  if (!FieldInt32(f, cf::Interval, interval) || !ValidContourInterval(interval)) {
    ShowInfo("Contour interval must be from 1 to " + IntToText(kMaxContourInterval));
    return false;
  }
  map.ContourInterval = interval;
  // The narrowing is lossless because the interval has already passed the range check.
  s.ContourIntervalDefault = std::int16_t(interval);
  s.ContourWidth = std::int16_t(ReadInt(f, cf::LineWidth, s.ContourWidth, 0, 5));
  s.IndexContourWidth = std::uint8_t(ReadInt(f, cf::IndexWidth, s.IndexContourWidth, 0, 8));
  ReadColour(f, cf::Overlay, s.OverlayContourColour);
  if (!overlay) {
    ReadColour(f, cf::Regular, s.RegularContourColour);
    ReadColour(f, cf::Index, s.IndexContourColour);
    ReadColour(f, cf::HighIndex, s.HighIndexContourColour);
    ReadColour(f, cf::LowIndex, s.LowIndexContourColour);
    ReadColour(f, cf::Zero, s.ZeroContourColour);
    s.ContourColouring = std::uint8_t(ReadInt(f, cf::Colouring, s.ContourColouring, 0, 3));
    s.LabelContours = FieldFlag(f, cf::Label);
  }
  LogLine("Set contour interval to: " + IntToText(interval));
  return true;
}

bool GridOptions(tMapDraw& map) {
  namespace gf = grid_field;
  ProgramSettings& s = Settings();
  std::vector<DialogField> f = {
      {gf::Grid, std::to_string(s.MapGridKind)},
      FlagField(gf::LabelUTM, s.UTMLabels),
      FlagField(gf::LabelLatLong, s.LatLongLabels),
      FlagField(gf::Marginal, s.ColourLegend),
      FlagField(gf::Secondary, s.SecondaryGrid),
      FlagField(gf::FullUTM, s.FullUTMLabels),
      {gf::UTMInterval, RealToText(map.UTMGridSpacing, -1, 0)},
      {gf::LatLongInterval, RealToText(map.LatLongGridSpacing, -1, 8)},
      {gf::PrimaryDatum, DatumNameOf(map.DisplayDatum.datumCode)},
      {gf::SecondaryDatum, s.SecondaryDatumCode},
      {gf::GridColour, Colour(s.GridColour)},
      {gf::SecondaryColour, Colour(s.SecondaryGridColour)},
  };
  if (!RunDialog(kGridOptionsDialog, f)) return false;
  // Out-of-range kinds are clamped, so 7 ends up as the last kind, no grid.
  s.MapGridKind = std::uint8_t(ReadInt(f, gf::Grid, s.MapGridKind, kMapGridUTM, kMapGridNone));
  s.UTMLabels = FieldFlag(f, gf::LabelUTM);
  s.LatLongLabels = FieldFlag(f, gf::LabelLatLong);
  // This is the same setting that the colour legend box in MarginaliaOptions edits, so either
  // dialog changes it for both.
  s.ColourLegend = FieldFlag(f, gf::Marginal);
  s.SecondaryGrid = FieldFlag(f, gf::Secondary);
  s.FullUTMLabels = FieldFlag(f, gf::FullUTM);
  double v = 0;
  // 0 (or anything below the thresholds) returns a grid to automatic
  // spacing.
  if (TextToReal(FieldValue(f, gf::UTMInterval, "0"), v) && v >= 0) map.UTMGridSpacing = v;
  // Unparsable or negative text keeps the old spacing; the default of "0" selects automatic
  // spacing.
  if (TextToReal(FieldValue(f, gf::LatLongInterval, "0"), v) && v >= 0) map.LatLongGridSpacing = v;
  const std::string code = FieldValue(f, gf::SecondaryDatum, s.SecondaryDatumCode);
  // An empty code, or one longer than five characters, keeps the previous secondary datum.
  if (!code.empty() && code.size() <= 5) s.SecondaryDatumCode = code;
  ReadColour(f, gf::GridColour, s.GridColour);
  ReadColour(f, gf::SecondaryColour, s.SecondaryGridColour);
  // Rebuilds the record from the code while keeping the UTM zone it already holds.
  DefineDatum(s.SecondaryDatumCode, map.SecondDatum.zone, map.SecondDatum);
  // Runs after the new label, legend and grid choices are stored, so it sees them and not the old
  // ones.
  map.ComputeMargins();
  return true;
}

bool MarginaliaOptions(tMapDraw& map) {
  namespace mf = marginalia_field;
  ProgramSettings& s = Settings();
  // Pairs each field name with pointers to its live flag and anchor, so filling the form and
  // reading it back walk the same table and cannot drift apart.
  struct Item {
    const char* name;
    bool* flag;
    tMapAnchor* anchor;
  };
  const Item items[] = {{mf::ScaleBar, &s.ScaleBar, &map.ScaleBarAnchor},
                        {mf::ColourLegend, &s.ColourLegend, &map.ColourLegendAnchor},
                        {mf::Declination, &s.DeclinationDiagram, &map.DeclinationAnchor},
                        {mf::TerrainLegend, &s.TerrainCategoryLegend, &map.TerrainLegendAnchor}};
  std::vector<DialogField> f;
  for (const Item& it : items) {
    f.push_back(FlagField(it.name, *it.flag));
    f.push_back({std::string(it.name) + " X", std::to_string(it.anchor->x)});
    f.push_back({std::string(it.name) + " Y", std::to_string(it.anchor->y)});
  }
  f.push_back({mf::LeftMargin, std::to_string(map.LeftMargin)});
  f.push_back({mf::BottomMargin, std::to_string(map.BottomMargin)});
  if (!RunDialog(kMarginaliaDialog, f)) return false;
  for (const Item& it : items) {
    *it.flag = FieldFlag(f, it.name);
    // Any negative entry becomes -1. When drawn, a negative x sends the colour legend and
    // declination diagram to their default places, but hides the scale bar.
    it.anchor->x = ReadInt(f, (std::string(it.name) + " X").c_str(), it.anchor->x, -1, kMaxBitmapSide);
    it.anchor->y = ReadInt(f, (std::string(it.name) + " Y").c_str(), it.anchor->y, -1, kMaxBitmapSide);
  }
  map.LeftMargin = ReadInt(f, mf::LeftMargin, map.LeftMargin, 0, 1000);
  map.BottomMargin = ReadInt(f, mf::BottomMargin, map.BottomMargin, 0, 1000);
  // Set on every accepted dialog, even if no value changed.
  map.MarginaliaMoved = true;
  return true;
}

int MarginaliaPreviewFactor(int width, int height) {
  const int side = std::max({width, height, 1});
  // Adding 399 rounds the division up: a longer side of 400 gives 1, 401 gives 2, and 1000 gives
  // 3, for a preview about 333 pixels long.
  return std::max(1, (side + 399) / 400);
}

std::string MarginaliaPreviewStatus(int x, int y, int factor) {
  // Scales back to picture pixels: preview x 100 at factor 3 reads 300, so positions advance in
  // steps of the factor.
  return "x=" + IntToText(x * factor) + " & y=" + IntToText(y * factor);
}

}  // namespace tv
