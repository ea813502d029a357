#include "core/spacing_units.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/dem_header.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

struct tUnit {
  std::uint8_t code;
  double perGround;  // units per metre or per degree
  const char* name;
};

// Preferred order: the usual unit first, then finer ones (which keep
// corners exact), then coarser ones.
constexpr tUnit kProjected[] = {{kXYMeters, 1, "m"},         {kXYDecimetres, 10, "dm"},
                                {kXYCentimetres, 100, "cm"}, {kXY10m, 0.1, "x 10 m"},
                                {kXY100m, 0.01, "x 100 m"},  {kXYKilometres, 0.001, "km"},
                                // Grids laid out in feet (90 ft is 27.432 m).
                                {kXYFeet, 1 / 0.3048, "ft"}};
constexpr tUnit kGeographic[] = {{kXYArcSeconds, 3600, "sec"},
                                 {kXYTenthArcSec, 36000, "x 0.1 sec"},
                                 {kXYEighteenthArcSec, 64800, "x 1/18 sec"},
                                 {kXYHundredthArcSec, 360000, "x 0.01 sec"},
                                 {kXYArcMinutes, 60, "min"}};
// Finest first, for rounding.
constexpr tUnit kProjectedFine[] = {kProjected[2], kProjected[1], kProjected[0],
                                    kProjected[3], kProjected[4], kProjected[5]};
constexpr tUnit kGeographicFine[] = {kGeographic[3], kGeographic[2], kGeographic[1],
                                     kGeographic[0], kGeographic[4]};

// Metres of one arc-second of latitude, for stating a geographic movement.
constexpr double kMetresPerArcSecond = 30.87;
// A value this close to a whole number of its unit counts as whole.
constexpr double kCornerTolerance = 1e-3;

// The tolerance absorbs binary rounding, since a value such as 1/3600 degree has no exact double
// and may not scale back to precisely 1.
bool Whole(double v) { return std::fabs(v - std::round(v)) <= 1e-6 * std::max(1.0, std::fabs(v)); }
// Rounds to a whole number from 1 to 255 (never to 0, never wrapping).
bool FitsByte(double v) { return std::round(v) >= 1 && std::round(v) <= 255; }

tSpacingChoice Take(const tUnit& u, double dx, double dy, bool geographic) {
  tSpacingChoice c;
  c.ok = true;
  c.xyUnits = u.code;
  c.unitsPerGround = u.perGround;
  c.geographic = geographic;
  c.spacingX = std::uint8_t(std::lround(dx * u.perGround));
  c.spacingY = std::uint8_t(std::lround(dy * u.perGround));
  return c;
}

// How far (ground units) rounding a corner to whole units moves it.
double CornerError(double corner, double perGround) {
  return std::fabs(corner * perGround - std::round(corner * perGround)) / perGround;
}

// A corner counts as held by a unit when rounding moves it by no more than a
// hundredth of the spacing (or a thousandth of the unit): corners stored as
// 32-bit floats, as some formats keep them, are no closer than that.
bool HoldsCorner(double cornerX, double cornerY, double perGround, double spacing) {
  const double tolerance = std::max(kCornerTolerance / perGround, 0.01 * spacing);
  return CornerError(cornerX, perGround) <= tolerance && CornerError(cornerY, perGround) <= tolerance;
}

// A projected corner is held exactly where a unit can (centimetres always
// come within half a centimetre): a float-stored corner just takes the
// finer unit.
std::uint8_t ProjectedCornerUnits(double cornerX, double cornerY) {
  if (HoldsCorner(cornerX, cornerY, 1, 0)) return kCornerMetres;
  if (HoldsCorner(cornerX, cornerY, 10, 0)) return kCornerDecimetres;
  return kCornerCentimetres;
}

std::string Num(double v, int decimals) { return Trim(RealToText(v, -1, -decimals)); }

// "20.14 by 27.25 m" or "0.3333 by 0.3333 sec".
std::string SpacingText(double x, double y, bool geographic) {
  const double k = geographic ? 3600 : 1;
  return Num(x * k, 6) + " by " + Num(y * k, 6) + (geographic ? " sec" : " m");
}

// The movement of the far edges when the cells are kept at the stored
// spacing, in metres.
struct tEdgeMove {
  double eastM = 0, northM = 0;       // signed: + east / north
  double cellsX = 0, cellsY = 0;      // the same in cells of the source
};

tEdgeMove FarEdgeMove(const tSpacingChoice& c, double dx, double dy, int cols, int rows) {
  tEdgeMove m;
  const double toMetres = c.geographic ? 3600 * kMetresPerArcSecond : 1;
  const double moveX = (c.spacingX / c.unitsPerGround - dx) * std::max(1, cols - 1);
  const double moveY = (c.spacingY / c.unitsPerGround - dy) * std::max(1, rows - 1);
  m.eastM = moveX * toMetres;
  m.northM = moveY * toMetres;
  m.cellsX = std::fabs(moveX) / dx;
  m.cellsY = std::fabs(moveY) / dy;
  return m;
}

std::string MoveText(const tEdgeMove& m) {
  return "the east edge moves " + Num(std::fabs(m.eastM), 3) + " m" +
         (m.eastM < 0 ? " west" : " east") + ", the north edge " + Num(std::fabs(m.northM), 3) +
         " m" + (m.northM < 0 ? " south" : " north");
}

enum class tSpacingAnswer { Refuse, Resample, Round };

tSpacingAnswer AskSpacing(const std::string& storedText, const std::string& failure,
                          const tEdgeMove& m) {
  AddMessage(failure);
  int index = 1;  // refusing loses nothing: the file stays as it is
  const std::vector<std::string> items = {
      "Refuse the file",
      "Resample the heights onto a " + storedText + " lattice over the same extent",
      "Keep the cells at " + storedText + " (" + MoveText(m) + ")"};
  if (!PickFromList(kSpacingQuestionPrompt, index, items, true)) return tSpacingAnswer::Refuse;
  if (index == 2) return tSpacingAnswer::Resample;
  if (index == 3) return tSpacingAnswer::Round;
  return tSpacingAnswer::Refuse;
}

}  // namespace

tSpacingChoice ChooseSpacingUnits(double dx, double dy, bool geographic, int cols, int rows,
                                  double cornerX, double cornerY) {
  tSpacingChoice none;
  if (!(dx > 0) || !(dy > 0) || !std::isfinite(dx) || !std::isfinite(dy)) {
    none.failure = "Grid spacing " + RealToText(dx, -1, -6) + " by " + RealToText(dy, -1, -6) +
                   " is not positive";
    return none;
  }
  const std::uint8_t cornerUnits =
      geographic ? std::uint8_t(kCornerMetres) : ProjectedCornerUnits(cornerX, cornerY);
  const std::span<const tUnit> order = geographic ? std::span<const tUnit>(kGeographic)
                                                   : std::span<const tUnit>(kProjected);
  // A projected corner has a unit of its own; a geographic one shares the
  // spacing's, so the unit that holds both wins, and failing that the one
  // that moves the corner least.
  const tUnit* spacingOnly = nullptr;
  double leastError = 0;
  for (const tUnit& u : order) {
    const double x = dx * u.perGround, y = dy * u.perGround;
    if (!Whole(x) || !Whole(y) || !FitsByte(x) || !FitsByte(y)) continue;
    if (!geographic || HoldsCorner(cornerX, cornerY, u.perGround, std::min(dx, dy))) {
      tSpacingChoice c = Take(u, dx, dy, geographic);
      c.cornerUnits = cornerUnits;
      return c;
    }
    const double error = std::max(CornerError(cornerX, u.perGround), CornerError(cornerY, u.perGround));
    if (!spacingOnly || error < leastError - 1e-12) {
      spacingOnly = &u;
      leastError = error;
    }
  }
  if (spacingOnly) {
    tSpacingChoice c = Take(*spacingOnly, dx, dy, geographic);
    c.cornerUnits = cornerUnits;
    return c;
  }
  // No unit holds it exactly: the nearest value in the finest unit that fits.
  const std::span<const tUnit> fine = geographic ? std::span<const tUnit>(kGeographicFine)
                                                  : std::span<const tUnit>(kProjectedFine);
  for (const tUnit& u : fine) {
    const double x = dx * u.perGround, y = dy * u.perGround;
    if (!FitsByte(x) || !FitsByte(y)) continue;
    tSpacingChoice c = Take(u, dx, dy, geographic);
    c.cornerUnits = cornerUnits;
    c.exact = false;
    const tEdgeMove m = FarEdgeMove(c, dx, dy, cols, rows);
    const std::string stored = SpacingText(c.spacingX / u.perGround, c.spacingY / u.perGround, geographic);
    const std::string source = SpacingText(dx, dy, geographic);
    c.note = "Spacing " + source + " stored as " + IntToText(c.spacingX) + " by " +
             IntToText(c.spacingY) + " " + u.name + "; " + MoveText(m);
    // Within a tenth of a cell the rounding is kept and said.
    if (m.cellsX < 0.1 && m.cellsY < 0.1) return c;

    const std::string failure =
        "Grid spacing " + source + " fits no unit of the DEM header: the nearest storable spacing, " +
        stored + ", moves the far edges (" + MoveText(m) +
        "); --resample interpolates the heights onto a " + stored +
        " lattice over the same extent, --round-spacing keeps the cells and accepts the movement";
    SpacingPolicy policy = Flags().spacing;
    if (policy == SpacingPolicy::Ask) {
      switch (AskSpacing(stored, failure, m)) {
        case tSpacingAnswer::Resample: policy = SpacingPolicy::Resample; break;
        case tSpacingAnswer::Round: policy = SpacingPolicy::Round; break;
        case tSpacingAnswer::Refuse: policy = SpacingPolicy::Refuse; break;
      }
    }
    if (policy == SpacingPolicy::Round) return c;
    if (policy == SpacingPolicy::Resample) {
      c.resample = true;
      c.sourceX = dx;
      c.sourceY = dy;
      c.note = "Spacing " + source + " resampled onto a " + stored + " lattice over the same extent";
      return c;
    }
    none.failure = failure;
    return none;
  }
  none.failure = "Grid spacing " + SpacingText(dx, dy, geographic) + " fits no unit of the DEM header";
  return none;
}

// The range is tested on the double because converting an oversized value to an integer is
// undefined; NaN fails the test too. On false `out` is untouched. A corner at 10.5 degrees stored
// in seconds becomes 37800.
bool CornerInUnits(double ground, const tSpacingChoice& c, std::int32_t& out) {
  const double v = std::round(ground * (c.geographic ? c.unitsPerGround : 1));
  if (!(v >= -2147483647.0 && v <= 2147483647.0)) return false;
  out = std::int32_t(v);
  return true;
}

bool ApplySpacingChoice(tDEMHeader& h, const tSpacingChoice& c, double cornerX, double cornerY) {
  h.GridKind = c.geographic ? kLatLongBasedGrid : kUTMBasedGrid;
  h.XYUnits = c.xyUnits;
  h.SpacingX = c.spacingX;
  h.SpacingY = c.spacingY;
  if (c.geographic) {
    h.CornerUnits = kCornerMetres;
    return CornerInUnits(cornerX, c, h.SWCornerX) && CornerInUnits(cornerY, c, h.SWCornerY);
  }
  h.CornerUnits = c.cornerUnits;
  return SetProjectedCornerM(h, cornerX, cornerY);
}

std::uint8_t CornerUnitsForSpacing(const tDEMHeader& h, double spacingM) {
  // Rounding to a unit moves the corner by up to half of it.
  std::uint8_t need = kCornerCentimetres;
  if (spacingM >= 5) need = kCornerMetres;
  else if (spacingM >= 0.5) need = kCornerDecimetres;
  const std::uint8_t have =
      h.CornerUnits <= kCornerCentimetres ? h.CornerUnits : std::uint8_t(kCornerMetres);
  return std::max(need, have);
}

std::uint8_t CornerUnitsForStep(const tDEMHeader& h) {
  std::uint8_t need = kCornerMetres;
  if (h.XYUnits == kXYDecimetres) need = kCornerDecimetres;
  if (h.XYUnits == kXYCentimetres || h.XYUnits == kXYFeet) need = kCornerCentimetres;
  const std::uint8_t have =
      h.CornerUnits <= kCornerCentimetres ? h.CornerUnits : std::uint8_t(kCornerMetres);
  return std::max(need, have);
}

// The count covers finite values only; NaN and infinities turn into missing without being counted.
void tElevScaler::LogOutOfRange() const {
  if (outOfRange_ > 0)
    LogLine(IntToText(outOfRange_) + " values outside the 16-bit range stored as missing");
}

}  // namespace tv
