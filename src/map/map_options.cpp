/*
 * Moves the map's and the program's settings into a list of named fields, runs a dialog on that
 * list and copies the answers back when it returns true. Integers and colours come back through
 * range-checked readers that leave their target as it was when a field is unreadable or out of
 * range, while flags are stored as read. The map type travels as two answers, a colour item and an
 * interpolate flag, which a pair of conversions splits and joins again. The elevation and
 * reflectance dialogs edit the same sea level and lake checks in the shared settings.
 */
#include "map/map_options.h"

#include <vector>

#include "map/map_draw.h"
#include "shell/dialog_fields.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

// The range is tested on the 32-bit value before the cast, so lo and hi must fit T. With limits 0
// to 255, an answer of 300 is dropped and not stored as 44 in a byte.
template <class T>
void ReadInt(const std::vector<DialogField>& f, const char* name, T& target, long lo, long hi) {
  std::int32_t v;
  if (FieldInt32(f, name, v) && v >= lo && v <= hi) target = T(v);
}
// Limits the value to 24 bits, 0 to 16777215; the cast drops a fraction.
void ReadColour(const std::vector<DialogField>& f, const char* name, std::uint32_t& target) {
  double v;
  if (FieldReal(f, name, v) && v >= 0 && v <= 0xFFFFFF) target = std::uint32_t(v);
}

}  // namespace

// An interpolated type gives the same item as its plain one, so the interpolate flag has to travel
// separately. Types not listed, the chroma ones among them, give item 0.
int ElevationItemOfMapType(int t) {
  switch (t) {
    case kMapElevGrey: case kMapElevGreyInterp: return 2;
    case kMapElevBands: return 3;
    case kMapElevTerrain: case kMapElevTerrainInterp: return 1;
    case kMapElevColourBands: return 4;
    case kMapElevIHS: return 5;
    case kMapElevLandSea: return 6;
    case kMapElevSpectrum: return 7;
    default: return 0;
  }
}

int MapTypeOfElevationItem(int item, bool interpolate) {
  // The dialog's colour items in order, plain and interpolated.
  static const int types[8] = {kMapElevChroma, kMapElevTerrain, kMapElevGrey, kMapElevBands,
                               kMapElevColourBands, kMapElevIHS, kMapElevLandSea, kMapElevSpectrum};
  // These follow the order of the first three entries of types; a reordering must change both
  // arrays and the switch above.
  static const int interpolated[3] = {kMapElevChromaInterp, kMapElevTerrainInterp, kMapElevGreyInterp};
  // The flag has no effect from item 3 on: item 5 gives kMapElevIHS either way. An item outside 0
  // to 7 becomes plain chroma, even with the flag set.
  int t = item >= 0 && item < 8 ? types[item] : kMapElevChroma;
  if (interpolate && item >= 0 && item < 3) t = interpolated[item];
  return t;
}

bool ElevationOptions(tMapDraw& map) {
  ProgramSettings& s = Settings();
  using namespace map_field;
  std::vector<DialogField> f = {
      {DisplayColors, IntToText(ElevationItemOfMapType(map.MapType))},
      FlagField(Interpolate, map.MapType == kMapElevGreyInterp || map.MapType == kMapElevChromaInterp ||
                                        map.MapType == kMapElevTerrainInterp),
      FlagField(OceanCheck, s.SeaLevelCheck),
      FlagField(LakeCheck, s.LakeCheck),
      {Missing, IntToText(s.MissingColour)},
      {Intensity, IntToText(s.IHSIntensity)},
      {Hue, IntToText(s.IHSHueRange)},
      {Saturation, IntToText(s.IHSSaturation)},
      FlagField(SaturationFromReflectance, map.IHSSaturationFromReflectance)};
  // Nothing has been stored up to here, so a cancel leaves the map and the settings untouched.
  if (!RunDialog(kElevationOptionsDialog, f)) return false;
  // Stays 0 when the field gives no valid item, which then selects chroma.
  int item = 0;
  ReadInt(f, DisplayColors, item, 0, 7);
  int type = MapTypeOfElevationItem(item, FieldFlag(f, Interpolate));
  // The type is kept twice, on this map and in the program settings.
  map.MapType = std::uint8_t(type);
  s.ElevMapType = std::uint8_t(type);
  s.SeaLevelCheck = FieldFlag(f, OceanCheck);
  s.LakeCheck = FieldFlag(f, LakeCheck);
  ReadColour(f, Missing, s.MissingColour);
  ReadInt(f, Intensity, s.IHSIntensity, 0, 255);
  ReadInt(f, Hue, s.IHSHueRange, 0, 255);
  ReadInt(f, Saturation, s.IHSSaturation, 0, 255);
  map.IHSSaturationFromReflectance = FieldFlag(f, SaturationFromReflectance);
  return true;
}

bool ReflectanceOptions() {
  ProgramSettings& s = Settings();
  using namespace map_field;
  std::vector<DialogField> f = {{SunAzimuth, RealToText(s.SunAzimuth, -1, 2)},
                                {SunElevation, RealToText(s.SunElevation, -1, 2)},
                                {VertExag, RealToText(s.VertExag, -1, 2)},
                                {Colors, IntToText(s.ReflectanceColours)},
                                FlagField(UnderwaterElevs, s.UnderwaterElevs),
                                FlagField(SeaLevelCheck, s.SeaLevelCheck),
                                FlagField(LakeCheck, s.LakeCheck),
                                {Water, IntToText(s.WaterColour)}};
  if (!RunDialog(kReflectanceOptionsDialog, f)) return false;
  // One scratch variable serves three fields, so it is copied only after a successful read. These
  // reals have no range test.
  double v;
  if (FieldReal(f, SunAzimuth, v)) s.SunAzimuth = v;
  if (FieldReal(f, SunElevation, v)) s.SunElevation = v;
  if (FieldReal(f, VertExag, v)) s.VertExag = v;
  ReadInt(f, Colors, s.ReflectanceColours, 0, 2);
  s.UnderwaterElevs = FieldFlag(f, UnderwaterElevs);
  s.SeaLevelCheck = FieldFlag(f, SeaLevelCheck);
  s.LakeCheck = FieldFlag(f, LakeCheck);
  ReadColour(f, Water, s.WaterColour);
  return true;
}

// fromReflectance is both the value first shown and the answer; it changes only on OK.
bool IHSOptions(bool& fromReflectance) {
  ProgramSettings& s = Settings();
  using namespace map_field;
  std::vector<DialogField> f = {{Intensity, IntToText(s.IHSIntensity)},
                                {Hue, IntToText(s.IHSHueRange)},
                                {Saturation, IntToText(s.IHSSaturation)},
                                FlagField(SaturationFromReflectance, fromReflectance)};
  if (!RunDialog(kIHSOptionsDialog, f)) return false;
  ReadInt(f, Intensity, s.IHSIntensity, 0, 255);
  ReadInt(f, Hue, s.IHSHueRange, 0, 255);
  ReadInt(f, Saturation, s.IHSSaturation, 0, 255);
  fromReflectance = FieldFlag(f, SaturationFromReflectance);
  return true;
}

}  // namespace tv
