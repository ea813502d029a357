// Choosing the XYUnits code in which a grid spacing is stored. The header
// holds each spacing as a whole number 1..255 of its unit, so a reader that
// meets 0.75" or 1.4 m must pick a unit that holds the value exactly
// (hundredths of a second, decimetres); only when no unit does is the value
// rounded, in the finest unit that still fits, and the caller reports how
// far the far edge of the grid moves.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

struct tSpacingUnit {
  bool ok = false;        // false: no unit holds these spacings in 1..255
  bool exact = false;     // both spacings are whole numbers of the unit
  std::uint8_t xyUnits = 0;
  std::uint8_t spacingX = 0, spacingY = 0;
  double unitsPerSource = 1;  // stored units per unit of the source value
  // Stored spacing minus the true one, in the source unit (0 when exact).
  double errorX = 0, errorY = 0;
};

// Spacings of a geographic grid, in arc-seconds. Candidates: seconds,
// tenths, hundredths of a second, minutes, degrees.
tSpacingUnit ChooseAngularSpacingUnit(double xArcSec, double yArcSec);
// Spacings of a projected grid, in metres. Candidates: metres, decimetres,
// 10 m, 100 m, kilometres.
tSpacingUnit ChooseLinearSpacingUnit(double xMetres, double yMetres);

// The message-list line for a rounded spacing: how far the far edge of a
// grid of `cols` x `rows` points moves, in the source unit named by
// `unitName` (e.g. "arc seconds", "m").
std::string SpacingRoundingMessage(const tSpacingUnit& u, int cols, int rows,
                                   const std::string& unitName);

}  // namespace tv
