// The option dialogs of elevation and relief maps, as named fields for the
// session's RunDialog: what each dialog is shown, and what OK stores.
#pragma once

#include <string>

namespace tv {

class tMapDraw;

constexpr const char* kElevationOptionsDialog = "Elevation map options";
constexpr const char* kReflectanceOptionsDialog = "Reflectance Map Options";
constexpr const char* kIHSOptionsDialog = "IHS DEM/Image Merge";

// Field names.
namespace map_field {
constexpr const char* DisplayColors = "Display colors";  // item 0..7
constexpr const char* Interpolate = "Interpolate within grid";  // "0"/"1"
constexpr const char* OceanCheck = "Ocean check";
constexpr const char* LakeCheck = "Lake check";
constexpr const char* Missing = "Missing";  // colour value, decimal
constexpr const char* Intensity = "Intensity";
constexpr const char* Hue = "Hue";
constexpr const char* Saturation = "Saturation";
constexpr const char* SaturationFromReflectance = "Saturation from reflectance";
constexpr const char* SunAzimuth = "Sun azimuth";
constexpr const char* SunElevation = "Sun elevation";
constexpr const char* VertExag = "Vert Exag";
constexpr const char* Colors = "Colors";  // 0 Grays, 1 Blue/Green, 2 Six colors
constexpr const char* UnderwaterElevs = "Underwater elevs";
constexpr const char* SeaLevelCheck = "Sea level check";
constexpr const char* Water = "Water";  // colour value, decimal
}  // namespace map_field

// The "Display colors" item of a map type and back.
int ElevationItemOfMapType(int mapType);
int MapTypeOfElevationItem(int item, bool interpolate);

// Each runs its dialog; on OK stores the answers (and the map type) and
// returns true: the caller redraws.
bool ElevationOptions(tMapDraw& map);
bool ReflectanceOptions();
bool IHSOptions(bool& saturationFromReflectance);

}  // namespace tv
