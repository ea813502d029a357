// The option dialogs of the overlays, as named fields for the session's
// RunDialog: "Contour Map Options" (full, or the overlay form that edits
// only the interval, widths and overlay colour) and "Grid Options".
#pragma once

#include <string>

namespace tv {

class tMapDraw;

constexpr const char* kContourOptionsDialog = "Contour Map Options";
constexpr const char* kGridOptionsDialog = "Grid Options";

namespace contour_field {
constexpr const char* Form = "Form";  // "full" or "overlay"
constexpr const char* Interval = "Contour Interval";
constexpr const char* LineWidth = "Contour line width";   // 0..5
constexpr const char* IndexWidth = "Index contour width";  // 0..8
constexpr const char* Regular = "Regular";  // colour values, decimal
constexpr const char* Index = "Index";
constexpr const char* HighIndex = "High index";
constexpr const char* LowIndex = "Low index";
constexpr const char* Zero = "Zero";
constexpr const char* Overlay = "Overlay";
constexpr const char* Colouring = "Contour colors";  // 0 Specified .. 3 Terrain
constexpr const char* Label = "Label contours";     // "0"/"1", kept; no labels are drawn
constexpr const char* Unit = "Unit";                // shown only: the interval's unit
}  // namespace contour_field

namespace grid_field {
constexpr const char* Grid = "Grid";  // 0 UTM, 1 Lat/Long, 2 Both, 3 Neither
constexpr const char* LabelUTM = "Label UTM";
constexpr const char* LabelLatLong = "Label Lat/Long";
constexpr const char* Marginal = "Marginal information";
constexpr const char* Secondary = "Secondary grid";
constexpr const char* FullUTM = "Full UTM labels";
constexpr const char* UTMInterval = "UTM grid interval (m)";
constexpr const char* LatLongInterval = "Lat/long grid interval";  // degrees
constexpr const char* PrimaryDatum = "Primary Datum";      // long name, shown only
constexpr const char* SecondaryDatum = "Secondary datum";  // datum code
constexpr const char* GridColour = "Grid Color";
constexpr const char* SecondaryColour = "Secondary Grid";
}  // namespace grid_field

constexpr const char* kMarginaliaDialog = "Move Map Marginalia";

namespace marginalia_field {
// Check boxes "0"/"1", and "<item> X" / "<item> Y" anchors for each item.
constexpr const char* ScaleBar = "Scale bar";
constexpr const char* ColourLegend = "Color legend";
constexpr const char* Declination = "Declination diagram";
constexpr const char* TerrainLegend = "Terrain category legend";
constexpr const char* LeftMargin = "Left margin";
constexpr const char* BottomMargin = "Bottom margin";
}  // namespace marginalia_field

// "Move Map Marginalia": on "Redraw map" (the dialog's OK) stores the
// check boxes in the settings and the anchors and margins in the map, and
// returns true (the caller redraws).
bool MarginaliaOptions(tMapDraw& map);
// The dialog's preview of the current map picture: reduced by the smallest
// whole factor that brings both sides to at most 400 pixels, and the status
// text for the pointer at (x, y) of the preview (the picture's pixel).
int MarginaliaPreviewFactor(int width, int height);
std::string MarginaliaPreviewStatus(int x, int y, int factor);

// Runs the dialog; on OK stores the answers and returns true (the caller
// redraws). An interval outside 1..32767 is refused with a message and the
// old interval stays.
bool ContourOptions(tMapDraw& map, bool overlay);
bool GridOptions(tMapDraw& map);

}  // namespace tv
