// The DEM header: one 132-byte little-endian record that describes a grid
// (size, spacing, corner, datum, units, extremes). The same bytes live in the
// native DEM file, so the record is encoded field by field at fixed offsets.
// The raw bytes are kept alongside the decoded fields: reserved bytes and the
// unused tails of counted strings survive a decode/encode round trip.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "geodesy/datum.h"

namespace tv {

constexpr std::size_t kDEMHeaderSize = 132;
constexpr int kMaxDEMColumns = 8401;
constexpr int kMaxDEMRows = 8401;

// Stored value of a cell without elevation; 32766 and above read as missing.
constexpr std::int16_t kMissingElev = 32767;
constexpr std::int16_t kMissingThreshold = 32766;
// No ground lies this high: where elevations are drawn, read out, modelled or
// merged, values about this large count as missing (a value interpolated
// beside a missing cell lands between the ground and the missing marker).
constexpr std::int16_t kGroundCeiling = 32000;
// Extremes of a grid that holds no valid value.
constexpr std::int16_t kNoElevMax = -32000;
constexpr std::int16_t kNoElevMin = 32000;

// GridKind codes.
constexpr std::uint8_t kUTMBasedGrid = 0;
constexpr std::uint8_t kLatLongBasedGrid = 1;

// XYUnits codes (see XYUnitNames for the full table).
enum XYUnitCode : std::uint8_t {
  kXYMeters = 0, kXYArcSeconds = 1, kXYArcMinutes = 2, kXYKilometres = 3, kXY100m = 4,
  kXYFeet = 5, kXY1000Feet = 6, kXYDegrees = 7, kXYHundredthArcSec = 8, kXYMercator100m = 9,
  kXYPolarStereo100m = 10, kXY10m = 11, kXYTenthArcSec = 12,
  // Decimetres: lets a projected grid hold spacings such as 1.4 m exactly.
  kXYDecimetres = 13,
  // Eighteenths of an arc-second: 1/9", 1/3", 1" and 3" spacings, and the
  // cell centres of 1/3" and 1/9" tiles (on sixths and eighteenths).
  kXYEighteenthArcSec = 14,
  // Centimetres: sub-metre lidar spacings such as 0.25 m.
  kXYCentimetres = 15
};

// ZUnits codes: the unit of the stored 16-bit values (see ZUnitName for the
// full table). Metres, feet and their decimal fractions are heights; the
// others are geophysical or derived quantities.
enum ZUnitCode : std::uint8_t {
  kZMetres = 0, kZFeet = 1, kZTenthMilligals = 2, kZMilligals = 3, kZTenthGammas = 4,
  kZDecimetres = 5, kZGammas = 6, kZHundredthMilligals = 7, kZTenthFeet = 8, kZCentimetres = 9,
  kZOtherElev = 10, kZHundredthMa = 11, kZHundredthPercentSlope = 12,
  // Codes the editor does not offer: hundredths of a quantity without a
  // name, and two kinds of values kept in thousandths.
  kZHundredthsUnnamed = 15, kZThousandths = 16, kZThousandthsOther = 17
};

// CornerUnits codes: the unit of a projected grid's SWCornerX/SWCornerY.
// Files written before the field existed hold 0 there (whole metres).
enum CornerUnitCode : std::uint8_t { kCornerMetres = 0, kCornerDecimetres = 1, kCornerCentimetres = 2 };

// DatumIndex codes.
enum DatumIndexCode : std::uint8_t {
  kDatumWGS72 = 0, kDatumWGS84 = 1, kDatumNAD27 = 2, kDatumNAD83 = 3, kDatumSphere = 4,
  kDatumLocal = 5, kDatumRect = 6, kDatumLamAzS = 7, kDatumSinEl = 8, kDatumPUR = 9,
  kDatumUKOS = 10
};

// Byte offsets of the record's fields.
namespace dem_header_offset {
constexpr std::size_t ColCount = 0, RowCount = 2, SWSquareID = 4, ElevMax = 7, ElevMin = 9,
                      SpacingY = 11, SpacingX = 12, SWCornerX = 33, SWCornerY = 37, ZUnits = 41, CornerUnits = 42,
                      UTMZone = 50, GridKind = 51, XYUnits = 52, DatumIndex = 53,
                      LocalCentralLong = 54, LocalOriginLat = 56, LocalScale = 58,
                      LocalRadius = 60, ElevOffset = 64, Hemisphere = 66, DatumParams = 70,
                      DatumCode = 92, Comment = 102;
}

struct tDEMHeader {
  std::int16_t ColCount = 0;
  std::int16_t RowCount = 0;
  std::string SWSquareID;       // at most 2 characters
  std::int16_t ElevMax = 0;
  std::int16_t ElevMin = 0;
  std::uint8_t SpacingY = 0;
  std::uint8_t SpacingX = 0;
  std::int32_t SWCornerX = 0;
  std::int32_t SWCornerY = 0;
  std::uint8_t ZUnits = kZMetres;
  // Unit of a projected corner (CornerUnitCode); ignored by geographic grids,
  // whose corner is in XYUnits.
  std::uint8_t CornerUnits = 0;
  std::uint8_t UTMZone = 0;
  std::uint8_t GridKind = kUTMBasedGrid;
  std::uint8_t XYUnits = 0;
  std::uint8_t DatumIndex = kDatumWGS72;
  std::int16_t LocalCentralLong = 0;
  std::int16_t LocalOriginLat = 0;
  std::int16_t LocalScale = 0;
  std::int32_t LocalRadius = 0;
  std::int16_t ElevOffset = 0;
  char Hemisphere = 0;
  // The first 31 bytes of a tDatumRecord (EncodeDatumPrefix layout).
  std::array<std::uint8_t, kDatumPrefixSize> DatumParams{};
  std::string Comment;          // at most 29 characters

  // Every byte as last decoded or encoded; Encode writes the fields over it.
  std::array<std::uint8_t, kDEMHeaderSize> raw{};

  // DatumCode inside DatumParams (counted string, at most 5 characters).
  std::string DatumCode() const;
  void SetDatumCode(const std::string& code);

  bool IsLatLongBased() const { return GridKind == kLatLongBasedGrid; }

  // Decodes all 132 bytes at `p` (reserved bytes kept in raw).
  static tDEMHeader Decode(const std::uint8_t* p);
  // The record as bytes: raw with every field written at its offset.
  std::array<std::uint8_t, kDEMHeaderSize> Encode() const;
  void EncodeTo(std::uint8_t* p) const;
};

// The header of a freshly created dataset: all bytes zero, spacing 30 m,
// UTM-based, DatumIndex 6 (Rect), 'N', zone and datum code from the settings.
tDEMHeader NewDEMHeader();

// Unit and datum tables. Short names are what printouts append to numbers;
// editor names are the header editor's list items. Out-of-range codes give "".
std::string XYUnitName(int code);        // XYUnitNames: " m", " sec", ...
std::string XYUnitEditorName(int code);  // "Meters", "Arc Seconds", ...
constexpr int kXYUnitCodeCount = 16;
std::string ZUnitName(int code);         // ZUnitNames: " meters", " feet", ...
std::string ZUnitEditorName(int code);   // "Meters", "Feet", ... (0..12)
constexpr int kZUnitEditorCount = 13;
std::string DatumName(int index);        // DatumNames: "WGS72", ..., "UK OS"
std::string DatumEditorName(int index);  // "WGS72", ..., "Rectangular" (0..6)
constexpr int kDatumEditorCount = 7;

// Metres per XYUnits step for projected grids: 3 → 1000; 4, 9, 10 → 100;
// 5 → 0.3048; 6 → 304.8; 11 → 10; 13 → 0.1; 15 → 0.01; otherwise 1.
double XYUnitMetreFactor(int xyUnits);
// Units per degree of a geographic XYUnits code: 1 → 3600, 2 → 60, 7 → 1,
// 8 → 360000, 12 → 36000, 14 → 64800; 0 for codes that are not angular.
double XYUnitsPerDegree(int xyUnits);
// Whether a code is angular (fits a lat/long-based grid).
bool XYUnitIsAngular(int xyUnits);
// Stored value → reported value: 0.3048 (feet), 0.1 (decimetres), 0.03048
// (tenths of feet), 0.01 (centimetres), otherwise 1.
double ZUnitFactor(int zUnits);
// Metres, feet, decimetres, tenths of feet and centimetres are lengths.
bool ZUnitIsLength(int zUnits);

// Metres per step of a projected corner: 1, 0.1 or 0.01 by CornerUnits (an
// unknown code reads as whole metres, as files before the field did).
double CornerMetresPerUnit(const tDEMHeader& h);
// The projected south-west corner in metres (easting, northing).
double CornerEastingM(const tDEMHeader& h);
double CornerNorthingM(const tDEMHeader& h);
// Stores a projected corner given in metres in the header's CornerUnits,
// rounded to the nearest unit; false when it leaves the 32-bit field.
bool SetProjectedCornerM(tDEMHeader& h, double eastingM, double northingM);

// The datum code that DatumIndex implies (0 "WGS72", 1 "WGS84", 2 "NAS-C",
// 3 "NAR-C", 9 "PUR"); empty for indices without one.
std::string DatumCodeOfIndex(int index);
// The DatumIndex a working datum code is stored as: NAS-C 2, NAR-C 3,
// WGS72 0, WGS84 1, anything else 5 (Local).
std::uint8_t DatumIndexOfCode(const std::string& code);

// Arc-minute grids, and arc-second grids coarser than SphericalThreshold,
// are spherical: DatumIndex becomes 4.
void ApplyCoarseGridDatumRule(tDEMHeader& h);

}  // namespace tv
