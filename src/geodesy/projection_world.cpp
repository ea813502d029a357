// The spherical world maps: Cassini (1), Hammer (4), Mollweide (8),
// sinusoidal on the sphere (11) and the ellipsoid (12), Van der Grinten (15).
#include <cmath>

#include "geodesy/projection_families.h"

namespace tv {
namespace {

constexpr double kSqrt2 = 1.41421356237309504880;
constexpr double kMollweideX = 2 * kSqrt2 / kPi;  // 0.900316316157106...

// Measured from the central meridian. The slack keeps points on the 180 degree edge that rounding
// pushes slightly over.
bool InLongitude(double dLambda) { return std::fabs(dLambda) <= kPi + 1e-9; }

bool CassiniForward(const tProjectionConstants& k, double phi, double dl, double& x, double& y) {
  // The limit lies just above a quarter turn, so exactly 90 degrees is still drawn.
  if (std::fabs(dl) > 1.5707963268) return false;
  const double cp = std::cos(phi);
  // x is the angular distance from the central meridian, y the position along it. Latitude 30 at
  // dl 90 degrees gives asin(0.866), so x is 60 degrees of arc, and y is 90 degrees of arc less
  // phi0.
  x = k.R * std::asin(cp * std::sin(dl));
  y = k.R * (std::atan2(std::sin(phi), cp * std::cos(dl)) - k.phi0);
  return true;
}
bool CassiniInverse(const tProjectionConstants& k, double x, double y, double& phi, double& dl) {
  const double xr = x / k.R, D = y / k.R + k.phi0;
  if (std::fabs(xr) > kHalfPi + 1e-9) return false;
  // The clamp keeps rounding from handing asin a value beyond 1, which would give NaN. The other
  // inverses here clamp for the same reason.
  phi = std::asin(std::fmax(-1.0, std::fmin(1.0, std::sin(D) * std::cos(xr))));
  dl = std::atan2(std::tan(xr), std::cos(D));
  return true;
}

// The Hammer map here is drawn at 1/sqrt(2) of the usual size (the globe
// scale R absorbs it), which is why the inverse scales back first.
bool HammerForward(const tProjectionConstants& k, double phi, double dl, double& x, double& y) {
  const double cp = std::cos(phi);
  // For dl within 180 degrees cos(dl / 2) is not negative, so the root is at least 1. The map edge
  // on the equator falls at x = 2R and the pole at y = R.
  const double u = k.R / std::sqrt(1 + cp * std::cos(dl / 2));
  x = 2 * u * cp * std::sin(dl / 2);
  y = u * std::sin(phi);
  return true;
}
bool HammerInverse(const tProjectionConstants& k, double x, double y, double& phi, double& dl) {
  const double xs = kSqrt2 * x / k.R, ys = kSqrt2 * y / k.R;
  if (xs * xs / 8 + ys * ys / 2 > 1 + 1e-12) return false;  // outside the ellipse
  // Inside the ellipse the two subtracted terms total at most about one half, so the root stays
  // real. On the edge z * z is 0.5 and the second atan2 argument is 0, which gives dl = 180
  // degrees.
  const double z = std::sqrt(1 - xs * xs / 16 - ys * ys / 4);
  dl = 2 * std::atan2(z * xs, 2 * (2 * z * z - 1));
  phi = std::asin(std::fmax(-1.0, std::fmin(1.0, z * ys)));
  return InLongitude(dl);
}

bool MollweideForward(const tProjectionConstants& k, double phi, double dl, double& x,
                      double& y) {
  double t = phi;  // theta', twice the auxiliary angle
  // At a pole the answer is t = pi, where Newton's divisor 1 + cos(t) is zero, so it is set
  // directly.
  if (std::fabs(phi) >= kHalfPi - 1e-12) {
    t = std::copysign(kPi, phi);
  } else {
    const double target = kPi * std::sin(phi);
    // Newton's method; near the poles it slows to linear convergence, so
    // the cap is generous.
    for (int i = 0; i < 200; ++i) {
      // Solves t + sin(t) = pi * sin(phi). For latitude 30 the target is 1.5708 and t goes 0.5236,
      // 0.8168, 0.8317, so theta is about 23.8 degrees and y about 0.571R.
      const double step = -(t + std::sin(t) - target) / (1 + std::cos(t));
      if (std::isnan(step)) return false;
      t += step;
      if (std::fabs(step) < 1e-10) break;
    }
  }
  const double theta = t / 2;
  x = kMollweideX * k.R * dl * std::cos(theta);
  y = kSqrt2 * k.R * std::sin(theta);
  return true;
}
bool MollweideInverse(const tProjectionConstants& k, double x, double y, double& phi,
                      double& dl) {
  const double s = y / (kSqrt2 * k.R);
  if (std::fabs(s) > 1 + 1e-12) return false;
  const double theta = std::asin(std::fmax(-1.0, std::fmin(1.0, s)));
  // The forward equation solved for sin(phi), so no iteration is needed: y = 0.571R gives 2 *
  // theta = 0.8317 and p = 0.5, latitude 30 again.
  const double p = (2 * theta + std::sin(2 * theta)) / kPi;
  phi = std::asin(std::fmax(-1.0, std::fmin(1.0, p)));
  const double c = std::cos(theta);
  // A pole is a single point where the longitude is undefined; 0 is returned instead of dividing
  // by zero.
  dl = c < 1e-12 ? 0 : x / (kMollweideX * k.R * c);
  return InLongitude(dl);
}

bool SinusoidalForward(const tProjectionConstants& k, double phi, double dl, double& x,
                       double& y) {
  x = k.R * dl * std::cos(phi);
  y = k.R * phi;
  return true;
}
bool SinusoidalInverse(const tProjectionConstants& k, double x, double y, double& phi,
                       double& dl) {
  phi = y / k.R;
  if (std::fabs(phi) > kHalfPi + 1e-9) return false;
  const double c = std::cos(phi);
  dl = c < 1e-12 ? 0 : x / (k.R * c);
  // Bounding y alone is not enough: a point beside the curved outline has a valid latitude but a
  // longitude past 180 degrees, and is refused here.
  return InLongitude(dl);
}

bool EllipsoidalSinusoidalForward(const tProjectionConstants& k, double phi, double dl,
                                  double& x, double& y) {
  const double s = std::sin(phi);
  x = k.a * dl * std::cos(phi) / std::sqrt(1 - k.e2 * s * s);
  // Meridian arc from the equator. The coefficients already contain the radius a, and SetUpWorld
  // must have filled them. At the pole the sine terms vanish, leaving e0a * pi / 2.
  y = k.e0a * phi - k.e1a * std::sin(2 * phi) + k.e2a * std::sin(4 * phi) -
      k.e3a * std::sin(6 * phi);
  return true;
}
bool EllipsoidalSinusoidalInverse(const tProjectionConstants& k, double x, double y, double& phi,
                                  double& dl) {
  const double e2 = k.e2;
  // The divisor is the same series as e0a, so mu is the arc rescaled to reach 90 degrees at the
  // pole. With e2 = 0 the corrections below vanish and phi is y / a.
  const double mu = y / (k.a * (1 - e2 / 4 - 3 * e2 * e2 / 64 - 5 * e2 * e2 * e2 / 256));
  const double root = std::sqrt(1 - e2);
  const double e1 = (1 - root) / (1 + root);
  const double e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
  phi = mu + (3 * e1 / 2 - 27 * e1_3 / 32) * std::sin(2 * mu) +
        (21 * e1_2 / 16 - 55 * e1_4 / 32) * std::sin(4 * mu) + (151 * e1_3 / 96) * std::sin(6 * mu) +
        (1097 * e1_4 / 512) * std::sin(8 * mu);
  if (std::fabs(phi) > kHalfPi + 1e-9) return false;
  const double s = std::sin(phi), c = std::cos(phi);
  dl = c < 1e-12 ? 0 : x * std::sqrt(1 - e2 * s * s) / (k.a * c);
  return InLongitude(dl);
}

bool VanDerGrintenForward(const tProjectionConstants& k, double phi, double dl, double& x,
                          double& y) {
  const double piR = kPi * k.R;
  // On the equator sin(theta) is 0, and both G and P below would divide by zero.
  if (std::fabs(phi) < 1e-10) {
    x = k.R * dl;
    y = 0;
    return true;
  }
  const double theta = std::asin(std::fmin(1.0, std::fabs(2 * phi / kPi)));
  // A below divides by dl, so the central meridian needs its own formula, which also serves the
  // poles. Latitude 45 gives theta = 30 degrees and y = 0.268 * pi * R; a pole gives y = pi * R.
  if (std::fabs(dl) < 1e-10 || std::fabs(phi) > kHalfPi - 1e-10) {
    x = 0;
    y = std::copysign(piR * std::tan(theta / 2), phi);
    return true;
  }
  const double A = 0.5 * std::fabs(kPi / dl - dl / kPi);
  const double st = std::sin(theta), ct = std::cos(theta);
  const double G = ct / (st + ct - 1);
  const double P = G * (2 / st - 1);
  const double Q = A * A + G;
  const double P2 = P * P, A2 = A * A, GP = G - P2;
  const double den = P2 + A2;
  // The formula works with magnitudes, so copysign restores the side from dl here and from phi for
  // y. fmax absorbs roots that rounding makes slightly negative.
  x = std::copysign(piR * (A * GP + std::sqrt(std::fmax(0.0, A2 * GP * GP - den * (G * G - P2)))) / den, dl);
  y = std::copysign(piR * (P * Q - A * std::sqrt(std::fmax(0.0, (A2 + 1) * den - Q * Q))) / den, phi);
  return true;
}

// The published cubic solution; the equator and the central meridian, where
// its coefficients vanish, are taken directly.
bool VanDerGrintenInverse(const tProjectionConstants& k, double x, double y, double& phi,
                          double& dl) {
  // Scaled so that the outline becomes the unit circle.
  const double X = x / (kPi * k.R), Y = y / (kPi * k.R);
  const double X2 = X * X, Y2 = Y * Y, r2 = X2 + Y2;
  if (r2 > 1 + 1e-12) return false;  // outside the circle
  if (std::fabs(Y) < 1e-12) {
    phi = 0;
  } else {
    const double c1 = -std::fabs(Y) * (1 + r2);
    const double c2 = c1 - 2 * Y2 + X2;
    const double c3 = -2 * c1 + 1 + 2 * Y2 + r2 * r2;
    const double d = Y2 / c3 + (2 * c2 * c2 * c2 / (c3 * c3 * c3) - 9 * c1 * c2 / (c3 * c3)) / 27;
    const double a1 = (c1 - c2 * c2 / (3 * c3)) / c3;
    // The square root for m1 needs a negative a1; written this way the test also refuses NaN.
    if (!(a1 < 0)) return false;
    const double m1 = 2 * std::sqrt(-a1 / 3);
    const double arg = std::fmax(-1.0, std::fmin(1.0, 3 * d / (a1 * m1)));
    const double theta1 = std::acos(arg) / 3;
    // The cubic is solved for |Y|, and y gives the sign. With X = 0 and Y = 0.268, m1 is 0.5 and
    // the cosine -1/3, so the bracket is 0.1667 + 0.0833 = 0.25, which is latitude 45.
    phi = std::copysign(kPi * (-m1 * std::cos(theta1 + kPi / 3) - c2 / (3 * c3)), y);
    phi = std::fmax(-kHalfPi, std::fmin(kHalfPi, phi));
  }
  if (std::fabs(X) < 1e-12) {
    dl = 0;
  } else {
    // Needs X away from zero but holds on the equator, where it reduces to pi * X.
    dl = kPi * (r2 - 1 + std::sqrt(std::fmax(0.0, 1 + 2 * (X2 - Y2) + r2 * r2))) / (2 * X);
  }
  return InLongitude(dl);
}

}  // namespace

// Expects type, R and the ellipsoid values in k, and installs the forward and inverse functions as
// a matching pair. On failure k is unchanged and problem holds the reason.
bool SetUpWorld(tProjectionConstants& k, std::string& problem) {
  if (!(k.R > 0)) {
    problem = "the globe scale is not positive";
    return false;
  }
  switch (k.type) {
    case kProjCassini:
      k.forward = CassiniForward;
      k.inverse = CassiniInverse;
      break;
    case kProjHammer:
      k.forward = HammerForward;
      k.inverse = HammerInverse;
      break;
    case kProjMollweide:
      k.forward = MollweideForward;
      k.inverse = MollweideInverse;
      break;
    case kProjSinusoidal:
      k.forward = SinusoidalForward;
      k.inverse = SinusoidalInverse;
      break;
    case kProjSinusoidalEllipsoidal: {
      // Borrows the Transverse Mercator constants at unit scale with no origin offsets, just for
      // the four meridian arc coefficients.
      const tTMConstants arc = MakeTMConstants(k.a, k.e2, 1, 0, 0, 0, 0);
      k.e0a = arc.e0a;
      k.e1a = arc.e1a;
      k.e2a = arc.e2a;
      k.e3a = arc.e3a;
      k.forward = EllipsoidalSinusoidalForward;
      k.inverse = EllipsoidalSinusoidalInverse;
      break;
    }
    // Any type not named above gets Van der Grinten, so the caller must pass only the types meant
    // for this function.
    default:
      k.forward = VanDerGrintenForward;
      k.inverse = VanDerGrintenInverse;
      break;
  }
  return true;
}

}  // namespace tv
