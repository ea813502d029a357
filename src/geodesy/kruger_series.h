// The coefficients of Krueger's series for the transverse Mercator
// projection of an ellipsoid, to the sixth power of the third flattening n.
// They hold the projection to a few nanometres within 30 degrees of the
// central meridian, so they are worked out once per ellipsoid and kept with
// the datum or projection that uses them.
#pragma once

#include <array>

namespace tv {

constexpr int kKrugerOrder = 6;

struct tKrugerSeries {
  double a = 0;   // semi-major axis the coefficients were made for, m
  double e2 = 0;  // first eccentricity squared they were made for
  double e = 0;   // first eccentricity
  double n = 0;   // third flattening (a - b) / (a + b); 0 on a sphere
  double A = 0;   // rectifying radius: a quarter meridian is A * pi / 2, m
  // Conformal sphere to the transverse Mercator plane (alpha) and back
  // (beta): the coefficients of sin(2 j zeta), j = 1..6.
  std::array<double, kKrugerOrder> alpha{}, beta{};
  // Conformal latitude chi to geodetic latitude: phi = chi + sum of
  // delta_j sin(2 j chi).
  std::array<double, kKrugerOrder> delta{};
};

// The series of the ellipsoid with semi-major axis `a` (m) and first
// eccentricity squared `e2` (0 for a sphere, below 1).
tKrugerSeries MakeKrugerSeries(double a, double e2);

// True when `s` was made for exactly this a and e^2.
inline bool KrugerSeriesFits(const tKrugerSeries& s, double a, double e2) {
  return s.a == a && s.e2 == e2 && s.A > 0;
}

}  // namespace tv
