/*
 * Translates the fixed-size DEM header between bytes and fields, builds the header of a new
 * dataset, and turns unit and datum codes into names and factors. Decode keeps the whole block in
 * raw and EncodeTo lays the fields over it, so bytes that no field stands for survive reading and
 * writing. Codes are stored unchecked; the lookups answer an unknown one with an empty name, a
 * factor of 1 or, in XYUnitsPerDegree, 0.
 */
#include "core/dem_header.h"

#include <algorithm>
#include <cmath>

#include "shell/bytes.h"
#include "shell/settings.h"

namespace tv {

namespace off = dem_header_offset;
namespace {

constexpr std::size_t kDatumCodeInPrefix = off::DatumCode - off::DatumParams;  // 22

struct XYUnitRow {
  const char* editor;
  const char* shortName;
};
// The position in the table is the code, so a row put in the middle renames every unit after it. A
// count raised without a new row would leave null pointers, which must not be made into a
// std::string.
constexpr XYUnitRow kXYUnits[kXYUnitCodeCount] = {
    {"Meters", " m"},           {"Arc Seconds", " sec"},      {"Arc Minutes", " min"},
    {"KM", " km"},              {"100 m", "100m"},            {"Feet", " ft"},
    {"1000 Feet", "k ft"},      {"Degrees", " deg"},          {"0.01 arc sec", "0.01 sec"},
    {"Merc Proj 100 m", "100m(M)"}, {"Polar Stereo 100 m", "100m(PS)"}, {"10 m", "10m"},
    {"0.1 arc sec", "0.1 sec"}, {"Decimeters", " dm"}, {"1/18 arc sec", "/18 sec"},
    {"Centimeters", " cm"}};

// Indexed by ZUnitCode.
constexpr XYUnitRow kZUnits[kZUnitEditorCount] = {
    {"Meters", " meters"},        {"Feet", " feet"},           {"Tenth Milligal", " 0.1 mgal"},
    {"Milligal", " mgal"},        {"Tenth Gamma", " 0.1 gam"}, {"Decimeters", " decim"},
    {"Gammas,", " gamma"},        {"HundredthMGal", " 0.01 mgal"}, {"Tenth Feet", " 0.1 ft"},
    {"Centimeters", " cm"},       {"OtherElev", " (?)"},       {"Hundredth Ma", " Ma"},
    {"Hundredth Percent Slope", "  0.01 % "}};

constexpr const char* kDatumShort[] = {"WGS72", "WGS84", "NAD27", "NAD83", "Sphere", "Local",
                                       "Rect",  "LamAzS", "Sin El", "PUR", "UK OS"};
constexpr const char* kDatumEditor[kDatumEditorCount] = {"WGS72",     "WGS84", "NAD27", "NAD83",
                                                         "Spherical", "Local", "Rectangular"};

}  // namespace

std::string tDEMHeader::DatumCode() const {
  return bytes::CountedString(DatumParams.data() + kDatumCodeInPrefix, 5);
}

void tDEMHeader::SetDatumCode(const std::string& code) {
  bytes::PutCountedString(DatumParams.data() + kDatumCodeInPrefix, 5, code);
}

// p must give access to kDEMHeaderSize bytes, as no length is passed. Values are taken as they
// come: a negative count is left for AllocateGridForEveryCell to refuse.
tDEMHeader tDEMHeader::Decode(const std::uint8_t* p) {
  tDEMHeader h;
  std::copy(p, p + kDEMHeaderSize, h.raw.begin());
  h.ColCount = bytes::I16LE(p + off::ColCount);
  h.RowCount = bytes::I16LE(p + off::RowCount);
  h.SWSquareID = bytes::CountedString(p + off::SWSquareID, 2);
  h.ElevMax = bytes::I16LE(p + off::ElevMax);
  h.ElevMin = bytes::I16LE(p + off::ElevMin);
  h.SpacingY = p[off::SpacingY];
  h.SpacingX = p[off::SpacingX];
  h.SWCornerX = bytes::I32LE(p + off::SWCornerX);
  h.SWCornerY = bytes::I32LE(p + off::SWCornerY);
  h.ZUnits = p[off::ZUnits];
  h.CornerUnits = p[off::CornerUnits];
  h.UTMZone = p[off::UTMZone];
  h.GridKind = p[off::GridKind];
  h.XYUnits = p[off::XYUnits];
  h.DatumIndex = p[off::DatumIndex];
  h.LocalCentralLong = bytes::I16LE(p + off::LocalCentralLong);
  h.LocalOriginLat = bytes::I16LE(p + off::LocalOriginLat);
  h.LocalScale = bytes::I16LE(p + off::LocalScale);
  h.LocalRadius = bytes::I32LE(p + off::LocalRadius);
  h.ElevOffset = bytes::I16LE(p + off::ElevOffset);
  h.Hemisphere = char(p[off::Hemisphere]);
  std::copy(p + off::DatumParams, p + off::DatumParams + kDatumPrefixSize, h.DatumParams.begin());
  h.Comment = bytes::CountedString(p + off::Comment, 29);
  return h;
}

void tDEMHeader::EncodeTo(std::uint8_t* p) const {
  // Raw bytes first, fields after: in the other order the old bytes would undo every changed
  // field.
  std::copy(raw.begin(), raw.end(), p);
  bytes::PutI16LE(p + off::ColCount, ColCount);
  bytes::PutI16LE(p + off::RowCount, RowCount);
  bytes::PutCountedString(p + off::SWSquareID, 2, SWSquareID);
  bytes::PutI16LE(p + off::ElevMax, ElevMax);
  bytes::PutI16LE(p + off::ElevMin, ElevMin);
  p[off::SpacingY] = SpacingY;
  p[off::SpacingX] = SpacingX;
  bytes::PutI32LE(p + off::SWCornerX, SWCornerX);
  bytes::PutI32LE(p + off::SWCornerY, SWCornerY);
  p[off::ZUnits] = ZUnits;
  p[off::CornerUnits] = CornerUnits;
  p[off::UTMZone] = UTMZone;
  p[off::GridKind] = GridKind;
  p[off::XYUnits] = XYUnits;
  p[off::DatumIndex] = DatumIndex;
  bytes::PutI16LE(p + off::LocalCentralLong, LocalCentralLong);
  bytes::PutI16LE(p + off::LocalOriginLat, LocalOriginLat);
  bytes::PutI16LE(p + off::LocalScale, LocalScale);
  bytes::PutI32LE(p + off::LocalRadius, LocalRadius);
  bytes::PutI16LE(p + off::ElevOffset, ElevOffset);
  p[off::Hemisphere] = std::uint8_t(Hemisphere);
  std::copy(DatumParams.begin(), DatumParams.end(), p + off::DatumParams);
  bytes::PutCountedString(p + off::Comment, 29, Comment);
}

std::array<std::uint8_t, kDEMHeaderSize> tDEMHeader::Encode() const {
  std::array<std::uint8_t, kDEMHeaderSize> out{};
  EncodeTo(out.data());
  return out;
}

tDEMHeader NewDEMHeader() {
  tDEMHeader h;  // every byte and field zero
  h.SpacingY = 30;
  h.SpacingX = 30;
  h.ZUnits = kZMetres;
  h.GridKind = kUTMBasedGrid;
  h.XYUnits = kXYMeters;
  // With this index GridToLatLong answers {0, 0}, so a new header claims no place on the globe
  // until another datum is set.
  h.DatumIndex = kDatumRect;
  h.Hemisphere = 'N';
  h.UTMZone = std::uint8_t(Settings().DefaultUTMZone);
  h.SetDatumCode(Settings().PrimaryDatumCode);
  // Done last, so that raw agrees with the defaults set above.
  h.raw = h.Encode();
  return h;
}

std::string XYUnitName(int code) {
  return code >= 0 && code < kXYUnitCodeCount ? kXYUnits[code].shortName : "";
}
std::string XYUnitEditorName(int code) {
  return code >= 0 && code < kXYUnitCodeCount ? kXYUnits[code].editor : "";
}
std::string ZUnitName(int code) {
  return code >= 0 && code < kZUnitEditorCount ? kZUnits[code].shortName : "";
}
std::string ZUnitEditorName(int code) {
  return code >= 0 && code < kZUnitEditorCount ? kZUnits[code].editor : "";
}
std::string DatumName(int index) {
  // kDatumUKOS is the last index, not a count, hence the <=; the name table must reach that far.
  return index >= 0 && index <= kDatumUKOS ? kDatumShort[index] : "";
}
std::string DatumEditorName(int index) {
  return index >= 0 && index < kDatumEditorCount ? kDatumEditor[index] : "";
}

// Gives 1 for metres and for every code not listed, angular ones included, so ask XYUnitIsAngular
// before taking the result as a length. A step of 30 in feet is 9.144 m.
double XYUnitMetreFactor(int xyUnits) {
  switch (xyUnits) {
    case kXYKilometres: return 1000;
    case kXY100m:
    case kXYMercator100m:
    case kXYPolarStereo100m: return 100;
    case kXYFeet: return 0.3048;
    case kXY1000Feet: return 304.8;
    case kXY10m: return 10;
    case kXYDecimetres: return 0.1;
    case kXYCentimetres: return 0.01;
    default: return 1;
  }
}

// The 0 for units that are not angles is what XYUnitIsAngular tests, and a caller must not divide
// by it. 1/18 arc second gives 3600 x 18 = 64800.
double XYUnitsPerDegree(int xyUnits) {
  switch (xyUnits) {
    case kXYArcSeconds: return 3600;
    case kXYArcMinutes: return 60;
    case kXYDegrees: return 1;
    case kXYHundredthArcSec: return 360000;
    case kXYTenthArcSec: return 36000;
    case kXYEighteenthArcSec: return 64800;
    default: return 0;
  }
}

bool XYUnitIsAngular(int xyUnits) { return XYUnitsPerDegree(xyUnits) > 0; }

// The 1 stands for metres and also for units that are no length at all, which ZUnitIsLength tells
// apart. In tenths of a foot a stored 1000 is 30.48 m.
double ZUnitFactor(int zUnits) {
  switch (zUnits) {
    case kZFeet: return 0.3048;
    case kZDecimetres: return 0.1;
    case kZTenthFeet: return 0.03048;
    case kZCentimetres: return 0.01;
    default: return 1;
  }
}

bool ZUnitIsLength(int zUnits) {
  return zUnits == kZMetres || zUnits == kZFeet || zUnits == kZDecimetres || zUnits == kZTenthFeet ||
         zUnits == kZCentimetres;
}

// The corner has a unit of its own, apart from XYUnits: 5000000 in decimetres is 500000 m.
double CornerMetresPerUnit(const tDEMHeader& h) {
  switch (h.CornerUnits) {
    case kCornerDecimetres: return 0.1;
    case kCornerCentimetres: return 0.01;
    default: return 1;
  }
}

double CornerEastingM(const tDEMHeader& h) { return h.SWCornerX * CornerMetresPerUnit(h); }
double CornerNorthingM(const tDEMHeader& h) { return h.SWCornerY * CornerMetresPerUnit(h); }

bool SetProjectedCornerM(tDEMHeader& h, double eastingM, double northingM) {
  // CornerUnits must already be set, since it decides the rounding: 500000.04 m in decimetres is
  // stored as 5000000.
  const double per = 1 / CornerMetresPerUnit(h);
  const double x = std::round(eastingM * per), y = std::round(northingM * per);
  // Checked as doubles, because casting a value outside the int32 range is undefined; NaN fails
  // too. In centimetres the limit is about 21,475 km. On failure neither corner field has changed.
  if (!(x >= -2147483647.0 && x <= 2147483647.0 && y >= -2147483647.0 && y <= 2147483647.0))
    return false;
  h.SWCornerX = std::int32_t(x);
  h.SWCornerY = std::int32_t(y);
  return true;
}

std::string DatumCodeOfIndex(int index) {
  switch (index) {
    case kDatumWGS72: return "WGS72";
    case kDatumWGS84: return "WGS84";
    case kDatumNAD27: return "NAS-C";
    case kDatumNAD83: return "NAR-C";
    case kDatumPUR: return "PUR";
    default: return "";
  }
}

// Not the full reverse of DatumCodeOfIndex: PUR, like any code not listed, gives the local datum.
// The comparison is exact, so case counts.
std::uint8_t DatumIndexOfCode(const std::string& code) {
  if (code == "NAS-C") return kDatumNAD27;
  if (code == "NAR-C") return kDatumNAD83;
  if (code == "WGS72") return kDatumWGS72;
  if (code == "WGS84") return kDatumWGS84;
  return kDatumLocal;
}

void ApplyCoarseGridDatumRule(tDEMHeader& h) {
  // Arc minutes mean the sphere at any spacing, arc seconds only when SpacingY is above the
  // setting: with a threshold of 30, a spacing of 30 keeps its datum and 31 does not.
  // DEMLatLongToUTM then takes the spherical transverse Mercator unless a projection object is
  // set.
  if (h.XYUnits == kXYArcMinutes ||
      (h.XYUnits == kXYArcSeconds && h.SpacingY > Settings().SphericalThreshold))
    h.DatumIndex = kDatumSphere;
}

}  // namespace tv
