// The standard Molodensky shift with the ellipsoid height taken as zero.
// Each datum's shifts are to WGS84, so the shift between two datums is the
// difference of their shifts.
#include <cmath>

#include "geodesy/datum.h"

namespace tv {
namespace {

using real = long double;
constexpr real kRadiansPerSecond = 4.848136811e-6L;

}  // namespace

tLatLongDeg MolodenskyShift(tLatLongDeg position, const tDatumRecord& from,
                            const tDatumRecord& to) {
  if (from.datumCode == to.datumCode) return position;
  const double lat = position.latDeg, lon = position.lonDeg;
  const real a = from.a;
  const real f = 1.0L / from.invFlattening;
  const real e2 = 2 * f - f * f;
  const real b = a * (1 - f);
  const real phi = lat * real(kDegToRad), lambda = lon * real(kDegToRad);
  const real sp = std::sin(phi), cp = std::cos(phi), sl = std::sin(lambda), cl = std::cos(lambda);
  const real w = 1 - e2 * sp * sp;
  const real Rn = a / std::sqrt(w);
  const real Rm = a * (1 - e2) / (w * std::sqrt(w));
  const real da = real(to.a) - a;
  const real df = 1.0L / to.invFlattening - f;
  const real dX = real(from.dX) - to.dX, dY = real(from.dY) - to.dY, dZ = real(from.dZ) - to.dZ;

  const real dPhi = (-dX * sp * cl - dY * sp * sl + dZ * cp + da * Rn * e2 * sp * cp / a +
                     df * (Rm * a / b + Rn * b / a) * sp * cp) /
                    (Rm * kRadiansPerSecond);
  // At the pole every longitude is the same point; the longitude shift has no
  // meaning there and grows without bound close to it.
  real dLambdaDeg = 0;
  if (std::fabs(cp) > 1e-9L) {
    dLambdaDeg = (-dX * sl + dY * cl) / (Rn * cp * kRadiansPerSecond) / 3600;
    dLambdaDeg = std::remainder(dLambdaDeg, 360.0L);
  }
  real la = lat + dPhi / 3600;
  if (la > 90) la = 90;
  if (la < -90) la = -90;
  return {double(la), double(lon + dLambdaDeg)};
}

}  // namespace tv
