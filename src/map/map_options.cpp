#include "map/map_options.h"

#include <vector>

#include "map/map_draw.h"
#include "shell/dialog_fields.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

template <class T>
void ReadInt(const std::vector<DialogField>& f, const char* name, T& target, long lo, long hi) {
  std::int32_t v;
  if (FieldInt32(f, name, v) && v >= lo && v <= hi) target = T(v);
}
void ReadColour(const std::vector<DialogField>& f, const char* name, std::uint32_t& target) {
  double v;
  if (FieldReal(f, name, v) && v >= 0 && v <= 0xFFFFFF) target = std::uint32_t(v);
}

}  // namespace

int ElevationItemOfMapType(int t) {
  switch (t) {
    case 6: case 7: return 2;
    case 8: return 3;
    case 13: case 14: return 1;
    case 15: return 4;
    case 16: return 5;
    case 17: return 6;
    case 20: return 7;
    default: return 0;
  }
}

int MapTypeOfElevationItem(int item, bool interpolate) {
  static const int types[8] = {0, 13, 6, 8, 15, 16, 17, 20};
  int t = item >= 0 && item < 8 ? types[item] : 0;
  if (interpolate) {
    if (item == 0) t = 9;
    if (item == 1) t = 14;
    if (item == 2) t = 7;
  }
  return t;
}

bool ElevationOptions(tMapDraw& map) {
  ProgramSettings& s = Settings();
  using namespace map_field;
  std::vector<DialogField> f = {
      {DisplayColors, IntToText(ElevationItemOfMapType(map.MapType))},
      FlagField(Interpolate, map.MapType == 7 || map.MapType == 9 || map.MapType == 14),
      FlagField(OceanCheck, s.SeaLevelCheck),
      FlagField(LakeCheck, s.LakeCheck),
      {Missing, IntToText(s.MissingColour)},
      {Intensity, IntToText(s.IHSIntensity)},
      {Hue, IntToText(s.IHSHueRange)},
      {Saturation, IntToText(s.IHSSaturation)},
      FlagField(SaturationFromReflectance, map.IHSSaturationFromReflectance)};
  if (!RunDialog(kElevationOptionsDialog, f)) return false;
  int item = 0;
  ReadInt(f, DisplayColors, item, 0, 7);
  int type = MapTypeOfElevationItem(item, FieldFlag(f, Interpolate));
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
