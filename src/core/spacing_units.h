// Grid spacings live in one-byte header fields, so a reader must pick the
// ground unit in which its file's spacing is a whole number from 1 to 255.
// Rounding a spacing into the wrong unit moves every cell after the first,
// so the exact units are tried first. When none holds the spacing, the
// nearest value in the finest fitting unit is kept only if it moves the far
// edges by less than a tenth of a cell; beyond that the reader's spacing
// policy decides (refuse, keep the cells and accept the movement, or
// interpolate onto the nearest lattice a unit holds). Projected corners are
// held in metres, decimetres or centimetres, whichever holds them exactly,
// so a sub-metre offset of the cell centres is not rounded away. Elevation
// scaling helpers for float files sit here too: every reader of reals
// stores them the same way.
#pragma once

#include <cstdint>
#include <string>

#include "core/dem_header.h"

namespace tv {

// The question the window asks about a spacing no unit holds; the batch
// tool answers it with --resample or --round-spacing instead.
inline constexpr const char* kSpacingQuestionPrompt = "Grid spacing fits no DEM header unit";

struct tSpacingChoice {
  bool ok = false;              // false: no unit holds the spacing (see failure)
  std::uint8_t xyUnits = 0;     // XYUnits code chosen
  std::uint8_t spacingX = 0, spacingY = 0;
  double unitsPerGround = 1;    // header units per metre or per degree
  bool geographic = false;      // corners in the unit (geographic) or in metres
  bool exact = true;            // false: rounded, `note` says by how much
  std::uint8_t cornerUnits = kCornerMetres;  // projected: unit that holds the corner
  // The user chose to interpolate onto the stored spacing: the file's cells
  // lie `sourceX` by `sourceY` ground units apart (metres or degrees) and are
  // resampled once the grid is read (tDEMDataSet::RequestLatticeResample).
  bool resample = false;
  double sourceX = 0, sourceY = 0;
  std::string note;             // message-list line when rounded or resampled
  std::string failure;          // why nothing fits
};

// `dx`, `dy`: spacings in metres (projected) or degrees (geographic);
// `cols`, `rows` size the far-edge shift of a rounded spacing (0 counts as a
// single interval). When given, the corner (same ground unit) is preferably
// held exactly too. Projected units tried: metres, decimetres, centimetres,
// 10 m, 100 m, km, feet; geographic: seconds, tenths, eighteenths, hundredths of a
// second, minutes. A spacing held only by rounding beyond a tenth of a cell
// follows Flags().spacing (asking through the session when it is Ask).
tSpacingChoice ChooseSpacingUnits(double dx, double dy, bool geographic, int cols, int rows,
                                  double cornerX = 0, double cornerY = 0);

// A corner in ground units (metres or degrees) as a header value: in the
// chosen unit for a geographic grid, in whole metres for a projected one
// (the legacy form; ApplySpacingChoice keeps sub-metre corners); false when
// it leaves the 32-bit field.
bool CornerInUnits(double ground, const tSpacingChoice& c, std::int32_t& out);

// Writes the choice into a header: XYUnits, spacings, CornerUnits and the
// corner (ground units: metres or degrees), GridKind. False when the corner
// leaves the 32-bit field.
bool ApplySpacingChoice(tDEMHeader& h, const tSpacingChoice& c, double cornerX, double cornerY);

// The finest corner unit a projected corner needs so that rounding it moves
// the grid by no more than a tenth of its spacing: the current unit of `h`
// or a finer one.
std::uint8_t CornerUnitsForSpacing(const tDEMHeader& h, double spacingM);

// The finest corner unit a projected corner needs to lie a whole number of
// steps from the current one: the header's own unit, or decimetres for a
// decimetre spacing, centimetres for a centimetre or foot spacing.
std::uint8_t CornerUnitsForStep(const tDEMHeader& h);

// Stores reals as 16-bit values: value x factor rounded; NaN, infinities and
// values whose scaled form leaves -32767..32765 become missing (32767) and
// are counted so the reader can log them.
class tElevScaler {
public:
  explicit tElevScaler(double factor = 1) : factor_(factor) {}
  std::int16_t Store(double v) {
    const double s = v * factor_;
    if (!(s >= -32767.5 && s < kMissingThreshold - 0.5)) {
      if (v == v && s - s == 0) ++outOfRange_;  // finite but too large
      return kMissingElev;
    }
    return std::int16_t(s < 0 ? -static_cast<long>(-s + 0.5) : static_cast<long>(s + 0.5));
  }
  double Factor() const { return factor_; }
  long OutOfRange() const { return outOfRange_; }
  // Logs "<n> values outside the 16-bit range stored as missing" when any.
  void LogOutOfRange() const;

private:
  double factor_;
  long outOfRange_ = 0;
};

}  // namespace tv
