/*
 * Relates real heights in metres or feet to the 16-bit cells of a height unit. ZUnitFactor, the
 * metres in one stored unit, is the shared base: matching a multiplier inverts it, StorageFactor
 * divides by it and the storable limits multiply by it, so labels, factors and messages agree.
 */
#include "import/height_storage.h"

#include <cmath>

#include "core/dem_header.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr std::uint8_t kLengthZUnits[] = {kZMetres, kZDecimetres, kZCentimetres, kZFeet, kZTenthFeet};
constexpr int kLowestStored = -32767;                       // lowest value a cell keeps
// Values from kMissingThreshold up read as missing, so the highest height stays one below it.
constexpr int kHighestStored = kMissingThreshold - 1;      // highest value a cell keeps

}  // namespace

std::string HeightUnitWords(std::uint8_t zUnits) {
  switch (zUnits) {
    case kZMetres: return "metres";
    case kZFeet: return "feet";
    case kZDecimetres: return "decimetres";
    case kZTenthFeet: return "tenths of feet";
    case kZCentimetres: return "centimetres";
    default: return "units " + IntToText(zUnits);
  }
}

double SourceMetresPerUnit(bool feet) { return feet ? kMetresPerFoot : 1; }

bool ZUnitsOfMultiplier(double multiplier, std::uint8_t& zUnits, std::string& why) {
  // NaN, infinities, zero and negative multipliers skip the search and get the same refusal as an
  // unknown unit.
  if (std::isfinite(multiplier) && multiplier > 0)
    for (std::uint8_t code : kLengthZUnits) {
      const double implied = 1 / ZUnitFactor(code);  // stored values per metre
      // The tolerance is relative, so rounded input matches: 3.28084 is taken for 1 / 0.3048 =
      // 3.2808399, and for decimetres 9.9995 passes but 9.99 does not.
      if (std::fabs(multiplier - implied) <= 1e-4 * implied) {
        zUnits = code;
        return true;
      }
    }
  why = "A z multiplier of " + RealToText(multiplier, -1, -6) +
        " stores heights in a unit the DEM header cannot name; use 1 (metres), 10 (decimetres), "
        "100 (centimetres), 3.28084 (feet) or 32.8084 (tenths of feet)";
  return false;
}

bool StorageFactor(double sourceMetresPerUnit, std::uint8_t zUnits, double& factor, std::string& why) {
  // Checked before the division; on refusal `factor` is left as the caller had it.
  if (!ZUnitIsLength(zUnits)) {
    why = "Z units \"" + Trim(ZUnitEditorName(zUnits)) + "\" are not a length; heights cannot be stored in them";
    return false;
  }
  // Feet into decimetres give 0.3048 / 0.1 = 3.048, so a source height of 100 ft becomes 304.8
  // stored units.
  factor = sourceMetresPerUnit / ZUnitFactor(zUnits);
  return true;
}

// In centimetres this is -32767 * 0.01 = -327.67 m.
double LowestStorableM(std::uint8_t zUnits) { return kLowestStored * ZUnitFactor(zUnits); }
double HighestStorableM(std::uint8_t zUnits) { return kHighestStored * ZUnitFactor(zUnits); }

// Only words the outcome: the caller counts the cells and stores them as missing. A count of 1
// takes the singular in both places.
std::string OverflowReport(long cells, std::uint8_t zUnits) {
  return IntToText(cells) + (cells == 1 ? " cell does" : " cells do") + " not fit 16-bit heights in " +
         HeightUnitWords(zUnits) + " and " + (cells == 1 ? "is" : "are") + " stored as missing; heights from " +
         RealToText(LowestStorableM(zUnits), -1, -4) + " to " + RealToText(HighestStorableM(zUnits), -1, -4) +
         " m fit";
}

}  // namespace tv
