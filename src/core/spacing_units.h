// Grid spacings live in one-byte header fields, so a reader must pick the
// ground unit in which its file's spacing is a whole number from 1 to 255.
// Rounding a spacing into the wrong unit moves every cell after the first,
// so the exact units are tried first; only when none holds the spacing is the
// nearest value in the finest fitting unit taken, and the caller is told how
// far that moves the far edges. Elevation scaling helpers for float files
// sit here too: every reader of reals stores them the same way.
#pragma once

#include <cstdint>
#include <string>

#include "core/dem_header.h"

namespace tv {

struct tSpacingChoice {
  bool ok = false;              // false: no unit holds the spacing (see failure)
  std::uint8_t xyUnits = 0;     // XYUnits code chosen
  std::uint8_t spacingX = 0, spacingY = 0;
  double unitsPerGround = 1;    // header units per metre or per degree
  bool geographic = false;      // corners in the unit (geographic) or in metres
  bool exact = true;            // false: rounded, `note` says by how much
  std::string note;             // message-list line when rounded
  std::string failure;          // why nothing fits
};

// `dx`, `dy`: spacings in metres (projected) or degrees (geographic);
// `cols`, `rows` size the far-edge shift of a rounded spacing. When given,
// the corner (same ground unit) is preferably held exactly too.
// Projected units tried: metres, decimetres, 10 m, 100 m, km; geographic: seconds,
// tenths, hundredths of a second, minutes.
tSpacingChoice ChooseSpacingUnits(double dx, double dy, bool geographic, int cols, int rows,
                                  double cornerX = 0, double cornerY = 0);

// A corner in ground units (metres or degrees) as a header value: in the
// chosen unit for a geographic grid, in whole metres for a projected one
// (a projected header corner is an easting and northing whatever unit holds
// the spacing); false when it leaves the 32-bit field.
bool CornerInUnits(double ground, const tSpacingChoice& c, std::int32_t& out);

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

// The power-of-ten factor for float elevations from the largest absolute
// value: 3200 or more 1 (ZUnits 0), 320 or more 10 (ZUnits 5, decimetres),
// else 100 (ZUnits 9, centimetres).
double FloatElevFactor(double largestAbs, std::uint8_t& zUnits);

}  // namespace tv
