// The drawing state of one map window: which DEM is shown, which rectangle of
// its grid (the grid window), how large the map is in pixels, how a pixel
// corresponds to a grid position, latitude/longitude and UTM, and which kind
// of map is painted. The map is always north up: screen row 0 shows the
// northern edge of the grid window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/grid_point.h"
#include "geodesy/coordinates.h"
#include "geodesy/datum.h"
#include "map/canvas.h"
#include "map/painters.h"
#include "map/rgb_image.h"
#include "map/screen_point.h"

namespace tv {

class tDEMDataSet;

// Largest side of a map bitmap, margins included.
constexpr int kMaxBitmapSide = 16000;

// MapType codes.
enum MapTypeCode : std::uint8_t {
  kMapElevChroma = 0, kMapReflectance = 1, kMapContour = 2, kMapMergeChoice = 3, kMapSlope = 4,
  kMapAspect = 5, kMapElevGrey = 6, kMapElevGreyInterp = 7, kMapElevBands = 8,
  kMapElevChromaInterp = 9, kMapBlank = 10, kMapElevTerrain = 13, kMapElevTerrainInterp = 14,
  kMapElevColourBands = 15, kMapElevIHS = 16, kMapElevLandSea = 17, kMapElevSpectrum = 20,
  kMapNoDEM = 22,
  // Codes kept for map kinds that show no DEM grid; nothing draws them.
  kMapReservedNoGrid11 = 11, kMapReservedNoGrid19 = 19, kMapReservedNoGrid21 = 21,
  // This code and all above it are no DEM maps either.
  kMapFirstUnassigned = 24
};
// The map type SetDEMOnMap reads as "the ElevMapType setting".
constexpr int kMapTypeOfSetting = kMapElevChroma;

// MergeMode codes: what is blended into the map.
enum MergeModeCode : std::uint8_t {
  kMergeNone = 0, kMergeElevation = 1, kMergeSlope = 2, kMergeReflectance = 3
};

bool IsDEMMapType(int mapType);
bool IsElevationMapType(int mapType);  // painted by PrepareElevationPainter

// The view fields, LeftMargin to RowsPerPixel in their stored order: what
// "Undo subset" restores and what a saved map area holds.
struct tMapView {
  std::int32_t LeftMargin = 0, BottomMargin = 0;
  double GridColMin = 0, GridRowMin = 0, GridRowMax = 0, GridColMax = 0;
  double NWCornerX = 0, SECornerX = 0, NWCornerY = 0, SECornerY = 0;
  double NominalScale = 0;
  double PixelsPerCol = 0, PixelsPerRow = 0;
  double SELat = 0, NWLong = 0, NWLat = 0, SELong = 0;
  double ColsPerPixel = 0, RowsPerPixel = 0;
};

// A rectangle of the picture taken by a margin label or a piece of
// marginalia (x1 and y1 exclusive), and what it holds.
struct tMarginBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::string what;
  bool Overlaps(const tMarginBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct tMapAnchor {
  std::int32_t x = -1, y = -1;
};

class tMapDraw : public tMapView {
public:
  tMapDraw();  // Create

  std::uint8_t MapPurpose = 0;
  std::uint8_t MapType = kMapNoDEM;
  std::uint8_t MergeMode = kMergeNone;
  std::int32_t DEMOnMap = 0;
  bool MapDrawValid = false;
  tDatumRecord SecondDatum, DisplayDatum;
  std::array<std::vector<std::string>, 5> OverlayLists;
  std::int32_t ContourInterval = 50;
  tMapView SavedView;
  tMapAnchor TerrainLegendAnchor, ScaleBarAnchor, ColourLegendAnchor, DeclinationAnchor;
  std::int32_t MinZShown = 0, MaxZShown = 0;
  std::int32_t MapWidth = 0, MapHeight = 0;
  double MetresPerPixel = 0;
  double LatLongGridSpacing = 0, UTMGridSpacing = 0;
  long double GridDeclination = 0;
  std::set<std::string> Labels;
  // Screen row -> DEM row while (and after) a map is drawn; MapHeight + 1
  // entries.
  std::vector<std::int32_t> RowLookup;
  // IHS saturation taken from the reflectance (memory only).
  bool IHSSaturationFromReflectance = false;
  // Set by "Move Map Marginalia": the anchors and margins chosen there
  // stay through redraws instead of following the settings.
  bool MarginaliaMoved = false;
  // What the last draw put in the margins (labels, legend, scale bar,
  // declination diagram), none overlapping another.
  std::vector<tMarginBox> MarginBoxes;
  // The MGRS overlays (Cartography menu check items), kept across redraws.
  bool ShowMGRSZones = false, ShowMGRS100k = false;

  tDEMDataSet* DEM() const;
  bool IsDEMMap() const { return IsDEMMapType(MapType); }

  void ComputeMargins();
  // Keeps the map with its margins within kMaxBitmapSide (with the message)
  // and at least one pixel each way.
  void CheckMapSize();
  // Attaches the DEM in `slot` with `mapType` (0: the ElevMapType setting,
  // 3: reflectance with the elevation merge) and shows the whole grid.
  void SetDEMOnMap(int slot, int mapType);
  // Sizes the map and paints it: the painter of its type (contours for
  // type 2), the overlays in its list, then grids and marginalia. False
  // (and nothing drawn) without a DEM or when the grid window has no width
  // or height.
  bool DrawMap(tRGBImage& bitmap, std::string& caption);
  // DrawMap without the bitmap: sizes the map and hands back the painter of
  // its map area (empty when nothing is painted), so that a picture too
  // large to hold can be painted band by band straight into its file; with
  // `indexed`, as PrepareMapPainter.
  bool StartDraw(tRowPainter& painter, std::string& caption, tColourTable* indexed = nullptr);
  // Just the sizing step of DrawMap (map size, RowLookup, scales).
  bool SizeMap();

  // The grid position under a bitmap pixel; empty when no DEM map is drawn.
  std::optional<tGridPoint> ScreenToGrid(tScreenPoint p) const;
  // The bitmap pixel of a grid position, rounded; (-9999, -9999) when the
  // map shows no DEM.
  tPoint GridToScreen(tGridPoint p) const;
  // The position (on the DEM's working datum) and the grid-plane position
  // under a bitmap pixel; empty when no DEM map is drawn.
  std::optional<tLatLongDeg> ScreenToLatLong(tScreenPoint p) const;
  std::optional<tEastNorthM> ScreenToUTM(tScreenPoint p) const;

  // Corner UTM coordinates of the grid window.
  void ComputeCorners();

  // ---- size commands (the map window redraws when they return true) ----
  bool ZoomIn();
  bool ZoomOut();
  bool OneToOne();
  void FullDEM();
  // Width and height in pixels; refused (false) below 1.
  bool SetCustomSize(int width, int height);
  void SetMapSize(int width, int height);
  // Subset-and-zoom to the box from `x1,y1` (NW) to `x2,y2` (SE) in bitmap
  // pixels. False when the box, clamped to the grid, is empty.
  bool SubsetAndZoom(int x1, int y1, int x2, int y2);
  // The same for a box in grid coordinates: columns c1..c2, rows r2..r1
  // (r1 the northern row).
  bool ZoomToGrid(double c1, double r1, double c2, double r2);
  // "Keyboard corners": asks for the "NW corner" and the "SE corner" and
  // zooms to them. False when cancelled or the box holds no grid.
  bool KeyboardCorners();
  void UndoSubset();
  tMapView& View() { return *this; }
  const tMapView& View() const { return *this; }
};

}  // namespace tv
