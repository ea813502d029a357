#include "import/tiff_heights.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/height_scale.h"
#include "shell/text.h"

namespace tv {

namespace {

// The value of attribute `name` inside one start tag, or "".
std::string Attribute(const std::string& tag, const std::string& name) {
  const std::string key = name + "=\"";
  std::size_t at = 0;
  while ((at = tag.find(key, at)) != std::string::npos) {
    // Only a whole attribute name counts ("role" must not match "xrole").
    if (at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n') break;
    at += key.size();
  }
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size();
  const std::size_t end = tag.find('"', start);
  return end == std::string::npos ? "" : tag.substr(start, end - start);
}

}  // namespace

tGDALBandMetadata ReadGDALBandMetadata(const std::string& xml) {
  tGDALBandMetadata m{std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::quiet_NaN(), ""};
  std::size_t at = 0;
  while ((at = xml.find("<Item", at)) != std::string::npos) {
    const std::size_t tagEnd = xml.find('>', at);
    if (tagEnd == std::string::npos) break;
    const std::string tag = xml.substr(at, tagEnd - at);
    const std::size_t close = xml.find("</Item>", tagEnd);
    if (close == std::string::npos) break;
    const std::string text = Trim(xml.substr(tagEnd + 1, close - tagEnd - 1));
    at = close;
    // Items without a sample belong to the whole dataset, not a band.
    if (Trim(Attribute(tag, "sample")) != "0") continue;
    const std::string role = UpperCase(Attribute(tag, "role"));
    if (role == "UNITTYPE") {
      m.unitType = text;
      continue;
    }
    double v = 0;
    if (!TextToReal(text, v) || !std::isfinite(v)) continue;
    if (role == "SCALE") m.scale = v;
    else if (role == "OFFSET") m.offset = v;
  }
  return m;
}

bool MetresPerUnitName(const std::string& unitName, double& metres, std::string& name) {
  const std::string u = UpperCase(Trim(unitName));
  if (u == "M" || u == "METRE" || u == "METER" || u == "METRES" || u == "METERS")
    return MetresPerVerticalUnit(kUnitMetre, metres, name);
  if (u == "FT" || u == "FOOT" || u == "FEET" || u == "INTERNATIONAL FOOT")
    return MetresPerVerticalUnit(kUnitFoot, metres, name);
  if (u == "US SURVEY FOOT" || u == "FTUS" || u == "US-FT" || u == "FOOT_US" || u == "US FEET")
    return MetresPerVerticalUnit(kUnitUSSurveyFoot, metres, name);
  return false;
}

bool MetresPerVerticalUnit(int unitCode, double& metres, std::string& name) {
  switch (unitCode) {
    case kUnitMetre: metres = 1; name = "metre"; return true;
    case kUnitFoot: metres = kMetresPerFoot; name = "foot"; return true;
    case kUnitUSSurveyFoot: metres = kMetresPerUSSurveyFoot; name = "US survey foot"; return true;
    default: return false;
  }
}

// A unit this reader does not convert, kept so its code can be named.
constexpr int kUnitBritishFoot1936 = 9095;

int UnitOfVerticalSystem(int code) {
  // The EPSG vertical systems measured in feet; all others are in metres
  // but for one in British feet, which is named as an unknown unit.
  switch (code) {
    case 5614: case 6130: case 6131: case 6132: case 8050: case 8051: case 8228: case 8897:
      return kUnitFoot;
    case 5702: case 6358: case 6359: case 6360: case 8052: case 8053:
      return kUnitUSSurveyFoot;
    case 5754: return kUnitBritishFoot1936;  // Poolbeg height
    default: return kUnitMetre;
  }
}

bool ChooseStoredHeightUnit(double lowestM, double highestM, double& factor,
                            std::uint8_t& zUnits, std::string& why) {
  const double largest = std::max(std::fabs(lowestM), std::fabs(highestM));
  if (!(largest <= kLargestStoredHeight + 0.5)) {
    why = "heights from " + Trim(RealToText(lowestM, 18, 1, false)) + " to " +
          Trim(RealToText(highestM, 18, 1, false)) +
          " m do not fit 16-bit heights, which hold -32000 to 32000 m";
    return false;
  }
  tHeightScaleRule rule;
  rule.finerAtBoundary = true;
  const tHeightScale scale = ChooseHeightScale(lowestM, highestM, rule);
  factor = scale.factor;
  zUnits = scale.zUnits;
  return true;
}

}  // namespace tv
