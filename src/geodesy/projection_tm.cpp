// The Transverse Mercator types (UTM 14, state plane 19, National Grid 20)
// through the shared series; the type's origin, scale and false origin were
// put into the constants by set-up.
#include <cmath>

#include "geodesy/projection_families.h"

namespace tv {
namespace {

bool TMFormulaForward(const tProjectionConstants& k, double phi, double dl, double& x,
                      double& y) {
  // Beyond a quarter turn from the central meridian the series means nothing.
  if (std::fabs(dl) > kHalfPi) return false;
  TMForward<double>(k.tm, phi, dl, x, y);
  return true;
}

bool TMFormulaInverse(const tProjectionConstants& k, double x, double y, double& phi,
                      double& dl) {
  return TMInverse<double>(k.tm, x, y, phi, dl) && std::fabs(dl) <= kHalfPi + 1e-9;
}

}  // namespace

bool SetUpTransverseMercator(tProjectionConstants& k, std::string& problem) {
  if (!(k.tm.k0 > 0) || !std::isfinite(k.tm.k0)) {
    problem = "the scale factor is not positive";
    return false;
  }
  k.forward = TMFormulaForward;
  k.inverse = TMFormulaInverse;
  return true;
}

}  // namespace tv
