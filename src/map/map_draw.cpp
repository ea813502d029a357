/*
 * Keeps one map window's grid rectangle, pixel size, margins and scales consistent with each
 * other, and paints the map from them. Zooming, subsetting and resizing only change the stored
 * window or the wanted size; the scales follow at the next SizeMap, which DrawMap reaches through
 * StartDraw. SizeMap fits the grid window into the wanted size and derives the factors that the
 * screen and grid conversions divide and multiply by. MapDrawValid tells whether those factors
 * belong to the present window, and ScreenToGrid answers nothing while it is false. Margins and
 * anchors depend on the map size, so they are worked out again after the size changes.
 */
#include "map/map_draw.h"

#include "geodesy/latlong_entry.h"

#include <algorithm>
#include <cmath>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "map/colour_scales.h"
#include "map/contours.h"
#include "map/overlays.h"
#include "map/painters.h"
#include "map/relief.h"
#include "shell/log.h"
#include "shell/progress_scope.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

// Works by exclusion: a code below kMapFirstUnassigned that is not named here, such as 12 or 18,
// counts as a DEM map.
bool IsDEMMapType(int t) {
  return !(t == kMapMergeChoice || t == kMapReservedNoGrid11 || t == kMapReservedNoGrid19 ||
           t == kMapReservedNoGrid21 || t == kMapNoDEM || t >= kMapFirstUnassigned);
}

// The two range tests rely on the numeric order of the codes: 6 to 9 and 13 to 17, with 0 and 20
// tested singly.
bool IsElevationMapType(int t) {
  return t == kMapElevChroma || (t >= kMapElevGrey && t <= kMapElevChromaInterp) ||
         (t >= kMapElevTerrain && t <= kMapElevLandSea) || t == kMapElevSpectrum;
}

namespace {

int ClampSide(int v) { return std::clamp(v, 1, kMaxBitmapSide); }

// Corners of a geographic DEM this wide have no single UTM zone.
bool CornersApply(const tDEMDataSet& dem) {
  return !(dem.DEMHeader.IsLatLongBased() && dem.LongExtent >= 2.5);
}

std::string MemoryQuestion(long long mb) {
  return "Image will require" + IntToText(mb, 4) + "Mb,\n" +
         "  will display slowly and not fit on screen.\n" +
         "You should subset before using this zoom.\n\n" + "Are you sure you want to continue";
}

}  // namespace

// MapType is still kMapNoDEM here, so ComputeMargins leaves both margins at 0 and the anchors at
// -1 until a DEM is attached.
tMapDraw::tMapDraw() {
  const ProgramSettings& s = Settings();
  MapWidth = s.DefaultMapWidth;
  MapHeight = s.DefaultMapHeight;
  // The settings were range-repaired when they were loaded.
  DefineDatum(s.PrimaryDatumCode, s.DefaultUTMZone, DisplayDatum);
  DefineDatum(s.SecondaryDatumCode, s.DefaultUTMZone, SecondDatum);
  ContourInterval = s.ContourIntervalDefault;
  ComputeMargins();
}

// Looks the slot up at each call instead of keeping a pointer, so callers must test for null every
// time. A DEM without a grid counts as none.
tDEMDataSet* tMapDraw::DEM() const {
  tDEMDataSet* dem = OpenDEMs(DEMOnMap);
  return dem && dem->HasGrid() ? dem : nullptr;
}

// Derives both margins and the anchors from the settings, the map type and the present map size.
// Anchors count from the top of the bitmap, so those below the map move with MapHeight and this
// must run again after a size change. An anchor left at -1 marks an item that gets no place.
void tMapDraw::ComputeMargins() {
  const ProgramSettings& s = Settings();
  if (MarginaliaMoved) return;
  TerrainLegendAnchor = ScaleBarAnchor = ColourLegendAnchor = DeclinationAnchor = tMapAnchor{};
  LeftMargin = BottomMargin = 0;
  if (!IsDEMMap()) return;
  constexpr int kLabelLine = 16;
  const bool latLongLabels = s.LatLongLabels && (s.MapGridKind == kMapGridLatLong || s.MapGridKind == kMapGridBoth);
  const bool utmLabels = s.UTMLabels && (s.MapGridKind == kMapGridUTM || s.MapGridKind == kMapGridBoth);
  // Full northings stand upright beside the latitudes, not over them.
  if (latLongLabels)
    LeftMargin = 60 + (utmLabels && s.FullUTMLabels ? kLabelLine + 2 : 0);
  else if (utmLabels)
    LeftMargin = 20;
  // The scale bar stands in the bottom margin: it needs one even without
  // a legend or labels.
  if (s.ColourLegend || LeftMargin > 0 || s.ScaleBar) BottomMargin = 75;
  // Legend and scale bar are stacked here: with MapHeight 600 the legend starts at 625, the scale
  // bar at 675, and the bitmap ends at 725.
  if (s.ScaleBar && s.ColourLegend) {
    BottomMargin = 125;
    ColourLegendAnchor = {0, MapHeight + 25};
    ScaleBarAnchor = {0, MapHeight + 75};
  } else if (s.ColourLegend) {
    ColourLegendAnchor = {0, MapHeight + BottomMargin - 50};
  } else if (s.ScaleBar) {
    ScaleBarAnchor = {0, MapHeight + 25};
  }
  // With both grids labelled the longitudes take a second line under the
  // eastings: the marginalia move down by one line of text.
  if (s.MapGridKind == kMapGridBoth && s.UTMLabels && s.LatLongLabels && s.ColourLegend && BottomMargin > 0) {
    BottomMargin += kLabelLine;
    // Only anchors that were placed move; shifting an unset -1 would make it look like a real
    // position.
    for (tMapAnchor* a : {&ColourLegendAnchor, &ScaleBarAnchor})
      if (a->y >= 0) a->y += kLabelLine;
  }
  // The declination diagram (126 x 51 pixels at the right edge) stands
  // beside the legend where the map is wide enough for both, otherwise in
  // a row of its own below everything else.
  if (s.DeclinationDiagram) {
    // The anchor x lies 25 pixels right of the diagram's left edge, which is why the scale bar
    // test below compares with x - 25. Beside the legend the map must be at least 350 + 126 = 476
    // pixels wide.
    constexpr int kDiagramWidth = 126, kDiagramHeight = 51, kLegendWidth = 350;
    const int x = LeftMargin + MapWidth - kDiagramWidth + 25;
    // The scale bar's right end: its blocks span a fixed share of the map's
    // ground width, its label follows them.
    int scaleBarRight = -1;
    tScaleBar bar;
    const tDEMDataSet* dem = DEM();
    if (s.ScaleBar && ScaleBarAnchor.y >= 0 && dem &&
        ScaleBarFor((GridColMax - GridColMin) * dem->XSpacingM / 1000, MapWidth, bar))
      scaleBarRight = LeftMargin + 10 + int(std::ceil(5 * bar.blockPixels)) + TextWidth(bar.label) + 16;
    if (s.ColourLegend && ColourLegendAnchor.y >= 0 && MapWidth >= kLegendWidth + kDiagramWidth) {
      DeclinationAnchor = {x, ColourLegendAnchor.y};
    } else if (scaleBarRight >= 0 && scaleBarRight + 10 <= x - 25) {
      DeclinationAnchor = {x, ScaleBarAnchor.y};
      // The diagram is taller than the scale bar row: with the anchor 25 below the map it needs 25
      // + 51 + 4 = 80 pixels, so a margin of 75 grows to 80.
      BottomMargin = std::max(BottomMargin, ScaleBarAnchor.y + kDiagramHeight + 4 - MapHeight);
    } else {
      const int top = MapHeight + (BottomMargin > 0 ? BottomMargin : 25);
      DeclinationAnchor = {x, top};
      BottomMargin = top + kDiagramHeight + 4 - MapHeight;
    }
  }
}

// Limits each side on its own, so the proportions may change here; SizeMap restores them. The
// margins must be current beforehand because they are subtracted from the limit: with a
// BottomMargin of 75 the tallest map is 15925 pixels.
void tMapDraw::CheckMapSize() {
  if (MapWidth + LeftMargin > kMaxBitmapSide || MapHeight + BottomMargin > kMaxBitmapSide) {
    ShowInfo("Max size allowed is " + IntToText(kMaxBitmapSide - LeftMargin) + " by " +
             IntToText(kMaxBitmapSide - BottomMargin) + "\n" + "You need: " + IntToText(MapWidth) +
             " by " + IntToText(MapHeight));
    MapWidth = std::min(MapWidth, kMaxBitmapSide - LeftMargin);
    MapHeight = std::min(MapHeight, kMaxBitmapSide - BottomMargin);
  }
  // A map needs at least one pixel each way.
  MapWidth = std::max(MapWidth, 1);
  MapHeight = std::max(MapHeight, 1);
  ComputeMargins();
}

void tMapDraw::SetDEMOnMap(int slot, int mapType) {
  DEMOnMap = slot;
  MergeMode = kMergeNone;
  // The setting is resolved before the merge test, so a setting of 3 also ends as reflectance with
  // the elevation merge.
  if (mapType == kMapTypeOfSetting) mapType = Settings().ElevMapType;
  if (mapType == kMapMergeChoice) {
    mapType = kMapReflectance;
    MergeMode = kMergeElevation;
  }
  MapType = std::uint8_t(mapType);
  // The type and slot are stored even when the slot holds no DEM; the window and the elevation
  // range then keep their old values.
  MapDrawValid = false;
  tDEMDataSet* dem = DEM();
  if (!dem) return;
  // Values from kMissingThreshold upwards are markers, not heights, and must not be scaled. A
  // height of 1200 with an ElevFactor of 0.5 becomes 600.
  auto scaled = [dem](std::int16_t v) {
    return v >= kMissingThreshold ? std::int32_t(v) : std::int32_t(RoundEven(v * dem->ElevFactor));
  };
  MinZShown = scaled(dem->DEMHeader.ElevMin);
  MaxZShown = scaled(dem->DEMHeader.ElevMax);
  GridColMin = 0;
  GridColMax = dem->DEMHeader.ColCount - 1;
  GridRowMin = 0;
  GridRowMax = dem->DEMHeader.RowCount - 1;
  int zone = dem->DEMHeader.UTMZone;
  // A zone outside 1 to 60 leaves both datums with the zone they already have.
  if (zone >= 1 && zone <= 60) {
    SetUTMZone(DisplayDatum, zone);
    SetUTMZone(SecondDatum, zone);
  }
  if (CornersApply(*dem)) ComputeCorners();
  ComputeMargins();
}

// Must follow every change of the grid window where a single zone applies, because MetresPerPixel
// is taken from these corners.
void tMapDraw::ComputeCorners() {
  tDEMDataSet* dem = DEM();
  if (!dem) return;
  const tEastNorthM nw = dem->GridToProjected({GridColMin, GridRowMax});
  const tEastNorthM se = dem->GridToProjected({GridColMax, GridRowMin});
  NWCornerX = nw.eastingM;
  NWCornerY = nw.northingM;
  SECornerX = se.eastingM;
  SECornerY = se.northingM;
}

// Shrinks one side of the wanted size so that a pixel covers the same ground distance both ways,
// then sets the scales. The order matters: margins before the size check, final size before the
// scales.
bool tMapDraw::SizeMap() {
  tDEMDataSet* dem = DEM();
  if (!dem || !IsDEMMap()) return false;
  // The test below is written as a negated "greater than" so that a NaN corner fails it too;
  // infinite corners are caught by isfinite.
  const double cols = GridColMax - GridColMin, rows = GridRowMax - GridRowMin;
  // A window without width or height (a one-column DEM, equal corners)
  // cannot be scaled to a map.
  if (!(cols > 0 && rows > 0) || !std::isfinite(cols) || !std::isfinite(rows)) {
    LogLine("Map not drawn: the grid window has no width or height");
    MapDrawValid = false;
    return false;
  }
  const ProgramSettings& s = Settings();
  // A size of 0, as FullDEM sets it, means the default size.
  if (MapWidth <= 0) MapWidth = ClampSide(s.DefaultMapWidth);
  if (MapHeight <= 0) MapHeight = ClampSide(s.DefaultMapHeight);
  ComputeMargins();
  CheckMapSize();
  if (CornersApply(*dem)) ComputeCorners();

  const double sx = dem->XSpacingM > 0 ? dem->XSpacingM : 1;
  const double sy = dem->YSpacingM > 0 ? dem->YSpacingM : 1;
  // These are metres per pixel across and down, and the coarser one governs. A window of 1000 by
  // 500 intervals at 30 m in 800 by 600 pixels gives 37.5 and 25, so the height becomes 15000 /
  // 37.5 = 400 and the width stays 800.
  const double gx = cols * sx / MapWidth, gy = rows * sy / MapHeight;
  if (gx >= gy)
    MapHeight = int(RoundEven(rows * sy / gx));
  else
    MapWidth = int(RoundEven(cols * sx / gy));
  // A very long, narrow window can round its short side to 0, which would then be a divisor below.
  MapWidth = std::max(MapWidth, 1);
  MapHeight = std::max(MapHeight, 1);
  ComputeMargins();

  // The ratio of the window's ground width to a map 0.2 m wide: 30000 m gives 150000.
  NominalScale = cols * sx / 0.2;
  ColsPerPixel = cols / MapWidth;
  RowsPerPixel = rows / MapHeight;
  // The extra entry holds the southern edge. With MapHeight 400, 1.25 rows per pixel and
  // GridRowMin 0, entry 0 is row 500 and entry 400 is row 0.
  RowLookup.assign(std::size_t(MapHeight) + 1, dem->DEMHeader.RowCount - 1);
  for (int i = 0; i <= MapHeight; ++i)
    RowLookup[i] = std::int32_t(RoundEven((MapHeight - i) * RowsPerPixel + GridRowMin));
  PixelsPerCol = MapWidth / cols;
  PixelsPerRow = MapHeight / rows;
  MetresPerPixel = (SECornerX - NWCornerX) / MapWidth;
  return true;
}

// Clears all outputs first, so a failed call leaves no painter, caption or colours from an earlier
// one. Map types without a case in the switch keep an empty caption.
bool tMapDraw::StartDraw(tRowPainter& painter, std::string& caption, tColourTable* indexed) {
  caption.clear();
  painter = nullptr;
  if (indexed) indexed->clear();
  if (!SizeMap()) return false;
  tDEMDataSet* dem = DEM();
  // Must be set before the corner conversions: ScreenToGrid returns nothing while it is false, and
  // the corners would all fall back to the default position.
  MapDrawValid = true;
  const tLatLongDeg nw = ScreenToLatLong({double(LeftMargin), 0}).value_or(tLatLongDeg{});
  const tLatLongDeg se =
      ScreenToLatLong({double(MapWidth + LeftMargin), double(MapHeight)}).value_or(tLatLongDeg{});
  NWLat = nw.latDeg;
  NWLong = nw.lonDeg;
  SELat = se.latDeg;
  SELong = se.lonDeg;
  painter = PrepareMapPainter(*this, indexed);

  const ProgramSettings& s = Settings();
  switch (MapType) {
    case kMapReflectance:
      caption = dem->DEMName + ": Sun Az=" + IntToText(RoundEven(s.SunAzimuth)) + "\xB0, Elev=" +
                IntToText(RoundEven(s.SunElevation)) + "\xB0";
      break;
    case kMapContour:
      caption = dem->DEMName + " with " + IntToText(ContourInterval, 4) +
                ZUnitName(dem->DEMHeader.ZUnits) + " contours";
      break;
    case kMapSlope:
      caption = dem->DEMName + " Slope Map (" + SlopeAlgorithmName(s.SlopeAlgorithm) + ")";
      break;
    case kMapAspect: caption = dem->DEMName + " Aspect Map"; break;
    default: break;
  }
  return true;
}

bool tMapDraw::DrawMap(tRGBImage& bitmap, std::string& caption) {
  tRowPainter paint;
  if (!StartDraw(paint, caption)) return false;
  // The bitmap includes the margins, while the painter below runs over the MapHeight lines of the
  // map area only. Contours come after the painter and the marginalia last, so later layers lie on
  // top.
  bitmap = tRGBImage(MapWidth + LeftMargin, MapHeight + BottomMargin);
  if (paint) {
    // The limit is two million pixels: 1600 by 1200 is drawn without a progress display, 2000 by
    // 1000 with one that can be aborted.
    const bool withProgress = double(MapWidth) * MapHeight >= 2e6;
    tProgressScope progress("Drawing map", withProgress ? tProgressKind::WithAbort : tProgressKind::None);
    const tRowTarget target = bitmap.Target(LeftMargin);
    ForEachLineBlock(MapHeight, [&](int first, int last) { paint(first, last, target); });
  }
  if (MapType == kMapContour) DrawContourMap(*this, bitmap, ContourInterval, false);
  if (HasContourOverlay(*this)) DrawContourMap(*this, bitmap, ContourInterval, true);
  DrawGridAndMarginalia(*this, bitmap);
  return true;
}

// The result is not clamped, so a pixel in a margin gives a position outside the window. Only x
// has an offset, as there is no top margin. With LeftMargin 60, GridColMin 0 and 0.8 pixels per
// column, x = 460 is column 500.
std::optional<tGridPoint> tMapDraw::ScreenToGrid(tScreenPoint p) const {
  if (!MapDrawValid || !DEM() || !IsDEMMap() || PixelsPerCol == 0 || PixelsPerRow == 0)
    return std::nullopt;
  return tGridPoint{(p.x - LeftMargin) / PixelsPerCol + GridColMin, GridRowMax - p.y / PixelsPerRow};
}

// The inverse of ScreenToGrid, but it tests only the map type: the result fits the window only
// once SizeMap has run for it.
tPoint tMapDraw::GridToScreen(tGridPoint p) const {
  if (!IsDEMMap()) return {-9999, -9999};
  return {int(RoundEven((p.column - GridColMin) * PixelsPerCol)) + LeftMargin,
          int(RoundEven((GridRowMax - p.row) * PixelsPerRow))};
}

std::optional<tLatLongDeg> tMapDraw::ScreenToLatLong(tScreenPoint p) const {
  const std::optional<tGridPoint> g = ScreenToGrid(p);
  if (!g) return std::nullopt;
  // DEM() is not null here, because ScreenToGrid gives a position only when there is a DEM.
  return DEM()->GridToLatLong(*g);
}

std::optional<tEastNorthM> tMapDraw::ScreenToUTM(tScreenPoint p) const {
  const std::optional<tGridPoint> g = ScreenToGrid(p);
  if (!g) return std::nullopt;
  return DEM()->GridToProjected(*g);
}

// ---- size commands --------------------------------------------------------------

bool tMapDraw::ZoomIn() {
  double f = 2;
  const ProgramSettings& s = Settings();
  for (;;) {
    if (!AskReal(kPromptZoomInFactor, f)) return false;
    if (!(f > 0)) return false;  // no picture has a side of zero or less
    double w = double(RoundEven(MapWidth * f)), h = double(RoundEven(f * MapHeight));
    // Four bytes a pixel: 4000 by 3000 gives 45 Mb. Doubles keep the product from overflowing an
    // int.
    double mb = std::floor(w * 4 * h / 1024 / 1024);
    if (mb > s.MapMemoryCheck && !AskYesNo(MemoryQuestion((long long)std::min(mb, 1e15)))) {
      // After a refusal the question returns with 1 offered; accepting that ends the command
      // without a change.
      f = 1;
      continue;
    }
    break;
  }
  LogLine("Zoom in map by: " + RealToText(f, -1, 2));
  if (std::fabs(f - 1) < 0.0001) return false;
  // The bound of 64000 keeps the value well inside an int; CheckMapSize applies the real limit and
  // can still report the larger size.
  MapWidth = int(std::clamp(RoundEven(f * MapWidth), 1L, long(kMaxBitmapSide) * 4));
  MapHeight = int(std::clamp(RoundEven(f * MapHeight), 1L, long(kMaxBitmapSide) * 4));
  CheckMapSize();
  return true;
}

// Divides by the factor, so one below 1 enlarges: 0.5 takes 800 pixels to 1600. That is why the
// upper bound is needed here as well.
bool tMapDraw::ZoomOut() {
  double f = 2;
  if (!AskReal(kPromptZoomOutFactor, f)) return false;
  if (!(f > 0)) return false;
  LogLine("Zoom out map by: " + RealToText(f, -1, 2));
  if (std::fabs(f - 1) < 0.0001) return false;
  MapWidth = int(std::clamp(RoundEven(MapWidth / f), 1L, long(kMaxBitmapSide) * 4));
  MapHeight = int(std::clamp(RoundEven(MapHeight / f), 1L, long(kMaxBitmapSide) * 4));
  CheckMapSize();
  return true;
}

bool tMapDraw::OneToOne() {
  tDEMDataSet* dem = DEM();
  if (!dem) return false;
  const double cols = GridColMax - GridColMin, rows = std::fabs(GridRowMax - GridRowMin);
  if (!(cols > 0 && rows > 0)) return false;
  const ProgramSettings& s = Settings();
  double mb = 4 * double(RoundEven(double(RoundEven(cols)) * double(RoundEven(rows)) / 1024 / 1024));
  if (mb > s.MapMemoryCheck && !AskYesNo(MemoryQuestion((long long)mb))) return false;
  // One pixel for each grid interval along the finer spacing, so that every
  // grid point of the window is drawn once and none twice.
  const double sx = dem->XSpacingM > 0 ? dem->XSpacingM : 1;
  const double sy = dem->YSpacingM > 0 ? dem->YSpacingM : 1;
  // With 600 by 400 intervals of 20 m by 30 m, a pixel is 20 m and the map becomes 600 by 600.
  const double pixel = std::min(sx, sy);
  double w = std::max(1.0, double(RoundEven(cols * sx / pixel)));
  double h = std::max(1.0, double(RoundEven(rows * sy / pixel)));
  if (w > s.MaxMapSize || h > s.MaxMapSize) {
    // Both sides take the limit, whichever was too large; SizeMap later fits the window into that
    // square.
    w = h = s.MaxMapSize;  // at least 1: repaired when the settings were loaded
    ShowInfo("Max map size set too small for 1:1 display.");
  }
  MapWidth = int(std::min(w, 4.0 * kMaxBitmapSide));
  MapHeight = int(std::min(h, 4.0 * kMaxBitmapSide));
  CheckMapSize();
  return true;
}

// SavedView is left alone, so UndoSubset still returns to the view that the last ZoomToGrid saved.
void tMapDraw::FullDEM() {
  tDEMDataSet* dem = DEM();
  if (!dem) return;
  GridColMin = 0;
  GridColMax = dem->DEMHeader.ColCount - 1;
  GridRowMin = 0;
  GridRowMax = dem->DEMHeader.RowCount - 1;
  if (CornersApply(*dem)) ComputeCorners();
  SetMapSize(0, 0);
}

bool tMapDraw::SetCustomSize(int width, int height) {
  if (width < 1 || height < 1) return false;
  MapWidth = width;
  MapHeight = height;
  ComputeMargins();
  CheckMapSize();
  // Stored after CheckMapSize, so the defaults hold the size as limited. New maps start from them.
  ProgramSettings& s = Settings();
  s.DefaultMapWidth = MapWidth;
  s.DefaultMapHeight = MapHeight;
  MapDrawValid = false;
  return true;
}

void tMapDraw::SetMapSize(int width, int height) {
  MapWidth = std::max(width, 0);
  MapHeight = std::max(height, 0);
  LogLine("MaxUpperLeftDrawMap set size at " + IntToText(width) + " by " + IntToText(height));
  LatLongGridSpacing = 0;
  UTMGridSpacing = 0;
}

// Both pixels are converted with the scales of the present window, before ZoomToGrid replaces it.
// A box dragged the wrong way is refused, not turned round.
bool tMapDraw::SubsetAndZoom(int x1, int y1, int x2, int y2) {
  if (!DEM()) return false;
  const std::optional<tGridPoint> nw = ScreenToGrid({double(x1), double(y1)});
  if (!nw) return false;
  const std::optional<tGridPoint> se = ScreenToGrid({double(x2), double(y2)});
  if (!se) return false;
  LogLine("Mouse up to pick new box");
  return ZoomToGrid(nw->column, nw->row, se->column, se->row);
}

bool tMapDraw::ZoomToGrid(double c1, double r1, double c2, double r2) {
  tDEMDataSet* dem = DEM();
  if (!dem) return false;
  const double lastCol = dem->DEMHeader.ColCount - 1, lastRow = dem->DEMHeader.RowCount - 1;
  // Corners off the grid (or in the margins) are pulled onto it; what is
  // left must still have width and height.
  c1 = std::clamp(c1, 0.0, lastCol);
  c2 = std::clamp(c2, 0.0, lastCol);
  r1 = std::clamp(r1, 0.0, lastRow);
  r2 = std::clamp(r2, 0.0, lastRow);
  // Rows grow northwards, hence r1 > r2. On 1201 columns, corners at -40 and 300 become 0 and 300,
  // while 1300 and 1400 both become 1200 and are refused.
  if (!(c2 > c1) || !(r1 > r2)) return false;
  LatLongGridSpacing = UTMGridSpacing = 0;
  // Saved only after the box has passed, so a refused zoom keeps the earlier view. There is one
  // level of undo.
  SavedView = View();
  LogLine("Resizing DEM map");
  GridColMin = c1;
  GridRowMax = r1;
  GridColMax = c2;
  GridRowMin = r2;
  if (CornersApply(*dem)) ComputeCorners();
  // The scales still belong to the old window; this stops screen conversions until the next
  // StartDraw.
  MapDrawValid = false;
  // The present size is the box for the new window: a square window in 800 by 400 comes out 400 by
  // 400.
  SetMapSize(MapWidth, MapHeight);
  return true;
}

// Edits local copies of the corners, so cancelling either question leaves the map unchanged.
bool tMapDraw::KeyboardCorners() {
  tDEMDataSet* dem = DEM();
  if (!dem) return false;
  // Start from the corners shown now.
  tLatLongDeg nw = dem->GridToLatLong({GridColMin, GridRowMax});
  tLatLongDeg se = dem->GridToLatLong({GridColMax, GridRowMin});
  if (!GetLatLong("NW corner", nw.latDeg, nw.lonDeg) || !GetLatLong("SE corner", se.latDeg, se.lonDeg))
    return false;
  const auto [c1, r1] = dem->LatLongToGrid(nw);
  const auto [c2, r2] = dem->LatLongToGrid(se);
  return ZoomToGrid(c1, r1, c2, r2);
}

// Call it after a ZoomToGrid has saved a view, since a fresh SavedView is a window without width.
// MapWidth and MapHeight are not part of the view and stay as they are; SizeMap fits the restored
// window into them.
void tMapDraw::UndoSubset() {
  View() = SavedView;
  MapDrawValid = false;
}

}  // namespace tv
