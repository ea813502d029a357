// How a reader of real-valued heights picks the unit its 16-bit cells hold.
// Source values are in metres (or feet); the stored unit is a ZUnits code
// and the factor applied to each value follows from the two, so the label
// always names what is stored. Without a unit asked for, the finest unit the
// heights' range fits is taken (ChooseHeightScale), as for every float source.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

// Metres per source unit: 0.3048 for feet, 1 for metres.
double SourceMetresPerUnit(bool feet);

// The ZUnits code a multiplier implies: the stored value is source metres
// times `multiplier`, so 1 gives metres, 10 decimetres, 100 centimetres,
// 1/0.3048 feet and 10/0.3048 tenths of feet. False with `why` for any other.
bool ZUnitsOfMultiplier(double multiplier, std::uint8_t& zUnits, std::string& why);

// The factor from source values to stored values in `zUnits`; false with
// `why` when the code is not a length.
bool StorageFactor(double sourceMetresPerUnit, std::uint8_t zUnits, double& factor, std::string& why);

// "N cells do not fit 16-bit heights in centimetres and are stored as
// missing; heights from -327.67 to 327.65 m fit".
std::string OverflowReport(long cells, std::uint8_t zUnits);

// "centimetres", "feet", ...: the stored unit in words for messages.
std::string HeightUnitWords(std::uint8_t zUnits);

// The lowest and highest height in metres a cell in `zUnits` holds.
double LowestStorableM(std::uint8_t zUnits);
double HighestStorableM(std::uint8_t zUnits);

}  // namespace tv
