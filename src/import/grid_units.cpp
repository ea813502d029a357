/*
 * Fits a grid's spacing and south-west corner to the units a DEM header can store, then writes
 * them into a dataset. The two Choose... functions differ only in ground unit and refusal text,
 * and share Choose, which touches no dataset. A reader passes the resulting tGridUnitChoice to
 * ApplyGridUnits once it has accepted it.
 */
#include "import/grid_units.h"

#include <algorithm>
#include <cmath>

#include "core/dem_dataset.h"
#include "core/dem_header.h"
#include "core/spacing_units.h"
#include "import/geographic_grid.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

// In header corner units, so that floating-point noise is not reported as rounding.
constexpr double kCornerTolerance = 1e-3;

// The shared chooser. Without the grid's counts it is held to its exact
// choices: a spacing no unit holds is refused rather than the far edge moved.
bool Choose(double sx, double sy, bool geographic, double cornerX, double cornerY,
            tGridUnitChoice& out, std::string& why, const std::string& notWhole, int cols,
            int rows) {
  // Both counts must be known; if either is missing, both go in as 0.
  const bool counted = cols > 0 && rows > 0;
  const tSpacingChoice c = ChooseSpacingUnits(sx, sy, geographic, counted ? cols : 0,
                                              counted ? rows : 0, cornerX, cornerY);
  // An inexact spacing passes only with counts, and its note is then shown to the user.
  if (!c.ok || (!c.exact && !counted)) {
    why = counted && !c.failure.empty() ? c.failure : notWhole;
    return false;
  }
  if (!c.exact) AddMessage(c.note);
  tGridUnitChoice g;
  g.spacing = c;
  g.xyUnits = c.xyUnits;
  g.spacingX = c.spacingX;
  g.spacingY = c.spacingY;
  // A scratch header takes the corner, so its range and rounding are tested before any dataset
  // changes.
  tDEMHeader h;
  if (!ApplySpacingChoice(h, c, cornerX, cornerY)) {
    why = "corner outside the range of the header";
    return false;
  }
  g.cornerX = h.SWCornerX;
  g.cornerY = h.SWCornerY;
  g.cornerUnits = h.CornerUnits;
  // Converts the ground corner to stored units to see what storing lost. With 1 m units, 500000.4
  // stored as 500000 is off by 0.4 and sets the flag.
  const double perGround = geographic ? c.unitsPerGround : 1 / CornerMetresPerUnit(h);
  g.cornerRounded = std::fabs(cornerX * perGround - g.cornerX) > kCornerTolerance ||
                    std::fabs(cornerY * perGround - g.cornerY) > kCornerTolerance;
  // Assigned only on success, so a refusal leaves the caller's choice as it was.
  out = g;
  return true;
}

}  // namespace

bool ChooseGeographicUnits(double spacingXDeg, double spacingYDeg, double cornerLongDeg,
                           double cornerLatDeg, tGridUnitChoice& out, std::string& why, int cols,
                           int rows) {
  // The message gives seconds: 1/1200 degree appears as 3.
  return Choose(spacingXDeg, spacingYDeg, true, cornerLongDeg, cornerLatDeg, out, why,
                "spacing " + Trim(RealToText(spacingXDeg * 3600, 0, 6, false)) + " x " +
                    Trim(RealToText(spacingYDeg * 3600, 0, 6, false)) +
                    " arc seconds is not a whole number (1 to 255) of seconds, minutes, tenths, "
                    "eighteenths or hundredths of a second",
                cols, rows);
}

bool ChooseProjectedUnits(double spacingXM, double spacingYM, double cornerXM, double cornerYM,
                          tGridUnitChoice& out, std::string& why, int cols, int rows) {
  return Choose(spacingXM, spacingYM, false, cornerXM, cornerYM, out, why,
                "spacing " + Trim(RealToText(spacingXM, 0, 4, false)) + " x " +
                    Trim(RealToText(spacingYM, 0, 4, false)) +
                    " m is not a whole number (1 to 255) of metres, decimetres, centimetres, "
                    "tens, hundreds or thousands of metres",
                cols, rows);
}

void ApplyGridUnits(tDEMDataSet& dem, const tGridUnitChoice& u, int cols, int rows,
                    bool geographic) {
  tDEMHeader& h = dem.DEMHeader;
  // The counts are narrowed to 16 bits unchecked, so the caller must have bounded them.
  h.ColCount = std::int16_t(cols);
  h.RowCount = std::int16_t(rows);
  h.XYUnits = u.xyUnits;
  h.SpacingX = u.spacingX;
  h.SpacingY = u.spacingY;
  h.SWCornerX = u.cornerX;
  h.SWCornerY = u.cornerY;
  h.CornerUnits = geographic ? std::uint8_t(kCornerMetres) : u.cornerUnits;
  dem.GridStepX = h.SpacingX;
  dem.GridStepY = h.SpacingY;
  // Projected grids stop here, leaving the geographic fields untouched.
  if (!geographic) return;
  // Needed by the two divisions below: at 3600 units per degree, a corner of -432000 gives -120
  // degrees.
  dem.UnitsPerDegree = XYUnitsPerDegree(h.XYUnits);
  dem.SWLong = h.SWCornerX / dem.UnitsPerDegree;
  dem.SWLat = h.SWCornerY / dem.UnitsPerDegree;
  SetGeographicGrid(dem);
}

}  // namespace tv
