// How the numbers stored in a TIFF elevation image become heights in
// metres: the band's scale and offset (GDAL's metadata tag, or the Z of
// the pixel scale and tie point of a GeoTIFF 1.1 file with a vertical
// system), and the vertical unit (metre, foot, US survey foot) named by the
// vertical GeoKeys. Also the choice of the 16-bit unit such heights are
// stored in.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

// GeoKey codes of the vertical units read.
constexpr int kUnitMetre = 9001, kUnitFoot = 9002, kUnitUSSurveyFoot = 9003;
// GeoKey values meaning "not given" and "user-defined".
constexpr int kGeoKeyUndefined = 0, kGeoKeyUserDefined = 32767;

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerUSSurveyFoot = 1200.0 / 3937.0;

// raw x scale + offset gives the height in `unitName`; times metresPerUnit
// in metres.
struct tHeightTransform {
  double scale = 1, offset = 0;
  double metresPerUnit = 1;
  std::string unitName = "metre";
  bool Identity() const { return scale == 1 && offset == 0 && metresPerUnit == 1; }
  double Metres(double raw) const { return (raw * scale + offset) * metresPerUnit; }
};

// What GDAL's metadata tag says of the first band: its scale and offset
// (<Item name="SCALE" sample="0" role="scale">0.1</Item>, role "offset";
// NaN when absent or not a finite number) and its unit ("unittype"; ""
// when absent). Items of other bands and of the whole dataset are skipped.
struct tGDALBandMetadata {
  double scale, offset;
  std::string unitType;
};
tGDALBandMetadata ReadGDALBandMetadata(const std::string& metadataXML);

// Metres per unit of a unit as GDAL names a band's unit ("m", "metre",
// "ft", "foot", "US survey foot", ...); false for any other text.
bool MetresPerUnitName(const std::string& unitName, double& metres, std::string& name);

// Metres per unit of a GeoKey unit code; false for codes other than the
// metre, the foot and the US survey foot.
bool MetresPerVerticalUnit(int unitCode, double& metres, std::string& name);

// The unit code of an EPSG vertical coordinate system: the foot and US
// survey foot systems by their codes, the metre for every other code.
int UnitOfVerticalSystem(int verticalSystemCode);

// The stored unit for heights spanning lowest..highest metres: the factor
// (stored = metres x factor) and the ZUnits code. Follows the float rule
// (centimetres below 320 m, decimetres below 3200 m, else metres), taking
// the finer unit when the range still fits it exactly at that boundary.
// False, with `why`, when even whole metres cannot hold the range.
bool ChooseStoredHeightUnit(double lowestM, double highestM, double& factor,
                            std::uint8_t& zUnits, std::string& why);

// The largest magnitude a 16-bit height may have in its unit.
constexpr double kLargestStoredHeight = 32000;

}  // namespace tv
