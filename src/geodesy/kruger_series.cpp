/*
 * Works out the transverse Mercator series coefficients of one ellipsoid as polynomials in the
 * third flattening n, cut off after n^6. The sums run in long double and are rounded to double
 * when stored.
 */
#include "geodesy/kruger_series.h"

#include <cmath>

namespace tv {

tKrugerSeries MakeKrugerSeries(double a, double e2) {
  tKrugerSeries s;
  s.a = a;
  // Kept exactly as passed, even if negative, because KrugerSeriesFits compares it for equality.
  s.e2 = e2;
  s.e = std::sqrt(e2 > 0 ? e2 : 0);
  // n from e^2 without cancellation: n = (1 - sqrt(1 - e^2)) / (1 + sqrt(1 - e^2)).
  const long double root = std::sqrt(1 - (long double)e2);
  // Follows from (1 - root)(1 + root) = e^2. For e^2 = 0.00669438, n is about 0.00167922. A sphere
  // gives n = 0, so A equals a and the coefficients below are 0. An e^2 above 1 makes the root
  // NaN.
  const long double n = (long double)e2 / ((1 + root) * (1 + root));
  const long double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
  s.n = double(n);
  s.A = double(a / (1 + n) * (1 + n2 / 4 + n4 / 64 + n6 / 256));

  // Entry j starts at the power n^(j+1), so later entries need fewer terms.
  s.alpha[0] = double(n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180 - 127 * n5 / 288 +
                      7891 * n6 / 37800);
  s.alpha[1] = double(13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440 + 281 * n5 / 630 -
                      1983433 * n6 / 1935360);
  s.alpha[2] = double(61 * n3 / 240 - 103 * n4 / 140 + 15061 * n5 / 26880 + 167603 * n6 / 181440);
  s.alpha[3] = double(49561 * n4 / 161280 - 179 * n5 / 168 + 6601661 * n6 / 7257600);
  s.alpha[4] = double(34729 * n5 / 80640 - 3418889 * n6 / 1995840);
  s.alpha[5] = double(212378941 * n6 / 319334400);

  s.beta[0] = double(n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360 - 81 * n5 / 512 +
                     96199 * n6 / 604800);
  s.beta[1] = double(n2 / 48 + n3 / 15 - 437 * n4 / 1440 + 46 * n5 / 105 - 1118711 * n6 / 3870720);
  s.beta[2] = double(17 * n3 / 480 - 37 * n4 / 840 - 209 * n5 / 4480 + 5569 * n6 / 90720);
  s.beta[3] = double(4397 * n4 / 161280 - 11 * n5 / 504 - 830251 * n6 / 7257600);
  s.beta[4] = double(4583 * n5 / 161280 - 108847 * n6 / 3991680);
  s.beta[5] = double(20648693 * n6 / 638668800);

  s.delta[0] = double(2 * n - 2 * n2 / 3 - 2 * n3 + 116 * n4 / 45 + 26 * n5 / 45 - 2854 * n6 / 675);
  s.delta[1] = double(7 * n2 / 3 - 8 * n3 / 5 - 227 * n4 / 45 + 2704 * n5 / 315 + 2323 * n6 / 945);
  s.delta[2] = double(56 * n3 / 15 - 136 * n4 / 35 - 1262 * n5 / 105 + 73814 * n6 / 2835);
  s.delta[3] = double(4279 * n4 / 630 - 332 * n5 / 35 - 399572 * n6 / 14175);
  s.delta[4] = double(4174 * n5 / 315 - 144838 * n6 / 6237);
  s.delta[5] = double(601676 * n6 / 22275);
  return s;
}

}  // namespace tv
