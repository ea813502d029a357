// The header stores spacings as whole numbers of one unit (1..255) and the
// corner as a whole number of the same unit (for projected grids: metres,
// decimetres or centimetres, whichever holds it).
// These helpers pick the unit that holds a grid's spacings exactly, so that
// the label always describes the stored value (the shared chooser of
// core/spacing_units, without its rounding: these readers refuse instead).
#pragma once

#include <cstdint>
#include <string>

#include "core/spacing_units.h"

namespace tv {

struct tGridUnitChoice {
  std::uint8_t xyUnits = 0;
  std::uint8_t spacingX = 0, spacingY = 0;
  std::int32_t cornerX = 0, cornerY = 0;  // in xyUnits (cornerUnits for projected grids)
  std::uint8_t cornerUnits = 0;           // CornerUnitCode of a projected corner
  bool cornerRounded = false;             // the corner was not a whole number of units
  // The full choice, for a reader that resamples (ResampleIfChosen) or
  // reports a rounding note.
  tSpacingChoice spacing;
};

// Geographic grid: spacings and the south-west cell centre in degrees. The
// first of arc seconds, tenths, eighteenths, hundredths of a second and arc
// minutes
// in which both spacings are whole numbers 1..255 is taken, preferring one
// that also holds the corner exactly. False, with the reason, when no unit
// holds the spacings. With the grid's counts, a spacing no unit holds
// follows the shared rule (kept within a tenth of a cell, else the spacing
// policy); without them only exact spacings are taken.
bool ChooseGeographicUnits(double spacingXDeg, double spacingYDeg, double cornerLongDeg,
                           double cornerLatDeg, tGridUnitChoice& out, std::string& why,
                           int cols = 0, int rows = 0);

// Projected grid: spacings and corner in metres. Metres, decimetres,
// centimetres, tens, hundreds or thousands of metres for the spacings; the
// corner in whole metres, decimetres or centimetres.
bool ChooseProjectedUnits(double spacingXM, double spacingYM, double cornerXM, double cornerYM,
                          tGridUnitChoice& out, std::string& why, int cols = 0, int rows = 0);

class tDEMDataSet;

// Writes a choice into the header with the grid's counts, and sets the grid
// steps. For a geographic choice (`geographic`) the corner in degrees and the
// geographic set-up follow (SetGeographicGrid).
void ApplyGridUnits(tDEMDataSet& dem, const tGridUnitChoice& u, int cols, int rows,
                    bool geographic);

}  // namespace tv
