/*
 * Derives shaded relief brightness, slope and aspect for single grid points from their 3 x 3
 * neighbourhood. For relief, PrepareRelief condenses sun position and grid spacing into terms
 * once, and ReflectanceValue then applies them to each point, either directly or through a table
 * built beforehand from the same terms. SlopeAndAspect needs no preparation and chooses its
 * formula by method number. The DEM is only read, and results depend on nothing but the arguments.
 */
#include "map/relief.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/dem_dataset.h"
#include "geodesy/datum.h"

namespace tv {

namespace {
inline bool Missing(std::int16_t v) { return v >= kMissingThreshold; }

// The 3 × 3 neighbourhood of (c, r) as stored values; false when it leaves
// the grid or holds a missing value. Order: NW N NE / W C E / SW S SE.
bool Neighbourhood(const tDEMDataSet& dem, int c, int r, std::int16_t z[3][3]) {
  // Edge points lack neighbours: with 100 columns only c = 1 to 98 pass.
  if (c < 1 || r < 1 || c > dem.DEMHeader.ColCount - 2 || r > dem.DEMHeader.RowCount - 2)
    return false;
  for (int dx = -1; dx <= 1; ++dx) {
    const std::int16_t* col = dem.Columns[c + dx].data();
    for (int dy = -1; dy <= 1; ++dy) {
      std::int16_t v = col[r + dy];
      if (Missing(v)) return false;
      // Row numbers grow northwards, so dy = 1 goes to the top row of z. On failure z may be
      // partly filled.
      z[1 - dy][dx + 1] = v;
    }
  }
  return true;
}

// A fair coin for equal pairs that depends only on the point, so that a
// picture is the same however its rows are shared out.
bool Coin(int c, int r, int pair) {
  // Unsigned arithmetic wraps by definition, so large products are harmless. Mixing in the pair
  // number lets the four axes of one point toss separately.
  std::uint32_t h = std::uint32_t(c) * 73856093u ^ std::uint32_t(r) * 19349663u ^
                    std::uint32_t(pair) * 83492791u;
  // The shifts fold high bits down, since only the lowest bit is returned.
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h & 1u;
}

// Takes the uphill gradient towards east and north and returns the compass bearing of the downhill
// side. Ground rising eastwards has an uphill bearing of 90 and yields 270. Due north comes out as
// 360, not 0, and a zero gradient as 90.
double AspectFromGradient(double gx, double gy) {
  double a;
  if (std::fabs(gy) < 0.000001)
    a = gx > 0 ? 90 : 270;
  else if (std::fabs(gx) < 0.00001)
    a = gy > 0 ? 0 : 180;
  else {
    a = std::atan2(gx, gy) / kDegToRad;
    if (a < 0) a += 360;
  }
  a += 180;
  if (a > 360) a -= 360;
  return a;
}

int DirectionOf(double aspect) {
  // Sectors are centred on the compass points: 350 / 45 rounds to 8, which wraps to 0, north.
  int d = int(std::lrint(aspect / 45));
  return d >= 8 ? d - 8 : d;
}
}  // namespace

tReliefTerms PrepareRelief(const tDEMDataSet& dem, double sunAzimuth, double sunElevation,
                           double vertExag) {
  tReliefTerms t;
  // Spacings and factor that are not positive fall back to 1, which avoids dividing by zero.
  double sx = dem.XSpacingM > 0 ? dem.XSpacingM : 1, sy = dem.YSpacingM > 0 ? dem.YSpacingM : 1;
  double factor = dem.ElevFactor > 0 ? dem.ElevFactor : 1;
  // The differences weigh three values 1, 2, 1 on each side, two cells apart, hence 4 * 2 = 8. A
  // steady rise of 10 per cell gives a difference of 80, and 80 / 8 = 10.
  t.kx = vertExag * factor / (8 * sx);
  t.ky = vertExag * factor / (8 * sy);
  // The northern-hemisphere sun terms serve every DEM, so the light follows
  // the azimuth south of the equator too.
  double tz = std::tan((90 - sunElevation) * kDegToRad);
  t.L1 = -std::cos(sunAzimuth * kDegToRad) * tz;
  t.L2 = std::sin(sunAzimuth * kDegToRad) * tz;
  t.sunNorm = std::sqrt(t.L1 * t.L1 + 1 + 2 * t.L2 * t.L2);
  return t;
}

int ReflectanceValue(const tDEMDataSet& dem, const tReliefTerms& t, int c, int r,
                     const tReflectanceTable* table) {
  if (c < 1 || r < 1 || c > dem.DEMHeader.ColCount - 2 || r > dem.DEMHeader.RowCount - 2)
    return kNoValue;
  const std::int16_t* w = dem.Columns[c - 1].data() + r;
  const std::int16_t* m = dem.Columns[c].data() + r;
  const std::int16_t* e = dem.Columns[c + 1].data() + r;
  const int nw = w[1], wv = w[0], sw = w[-1], n = m[1], s = m[-1], ne = e[1], ev = e[0], se = e[-1];
  // Missing values lie at or above the threshold, so testing the largest of the nine covers them
  // all.
  if (std::max({nw, wv, sw, n, int(m[0]), s, ne, ev, se}) >= kMissingThreshold) return kNoValue;
  const int dp = (nw + 2 * n + ne) - (sw + 2 * s + se), dq = (nw + 2 * wv + sw) - (ne + 2 * ev + se);
  // A table must have been built from the same terms as t, or the shading will not match them.
  return table ? (*table)(dp, dq) : ReflectanceOfDifferences(t, dp, dq);
}

int ReflectanceOfDifferences(const tReliefTerms& t, int dp, int dq) {
  double p = double(dp) * t.kx;
  double q = double(dq) * t.ky;
  // For level ground this reduces to 255 / sunNorm. With the sun due north at 45 degrees, sunNorm
  // is the root of 2 and the result 180.
  double rho = 255 * std::fabs((t.L1 * p + 1 + t.L2 * q) / (std::sqrt(p * p + 1 + 2 * q * q) * t.sunNorm));
  long v = std::lrint(rho);
  return int(v < 0 ? 0 : v > 255 ? 255 : v);
}

tReflectanceTable::tReflectanceTable(const tReliefTerms& t)
    : terms_(t), table_(std::size_t(4) * kReach * kReach) {
  // Filled with dp as the outer and dq as the inner index, each from -kReach to kReach - 1.
  // Lookups rely on this order.
  std::uint8_t* out = table_.data();
  for (int dp = -kReach; dp < kReach; ++dp)
    for (int dq = -kReach; dq < kReach; ++dq) *out++ = std::uint8_t(ReflectanceOfDifferences(t, dp, dq));
}

bool IsLakePoint(const tDEMDataSet& dem, int c, int r) {
  std::int16_t z[3][3];
  if (!Neighbourhood(dem, c, r, z)) return false;
  // A level area stored as 0 is not a lake, so SlopeAndAspect passes it on to the chosen method.
  if (z[1][1] == 0) return false;
  for (auto& row : z)
    for (auto v : row)
      if (v != z[1][1]) return false;
  return true;
}

// Slope is rise over run, not percent. Direction is 0 to 7 clockwise from north, 8 for a lake
// point and 9 for a pit. Without a complete neighbourhood the default-constructed result is
// returned.
tSlopeAspect SlopeAndAspect(const tDEMDataSet& dem, int c, int r, int method) {
  tSlopeAspect out;
  std::int16_t s[3][3];
  if (!Neighbourhood(dem, c, r, s)) return out;
  if (IsLakePoint(dem, c, r)) {
    out.slope = 0;
    out.aspect = kNoValue;
    out.direction = 8;
    return out;
  }
  double f = dem.ElevFactor > 0 ? dem.ElevFactor : 1;
  double NW = s[0][0] * f, N = s[0][1] * f, NE = s[0][2] * f, W = s[1][0] * f, C = s[1][1] * f,
         E = s[1][2] * f, SW = s[2][0] * f, S = s[2][1] * f, SE = s[2][2] * f;
  double sx = dem.XSpacingM > 0 ? dem.XSpacingM : 1, sy = dem.YSpacingM > 0 ? dem.YSpacingM : 1;
  double sd = dem.DiagSpacingM > 0 ? dem.DiagSpacingM : std::sqrt(sx * sx + sy * sy);

  // Neighbours with their direction codes and distances.
  struct Nb { double z; int dir; double dist; };
  // Opposite neighbours are paired, and their codes differ by 4.
  const Nb pairs[4][2] = {{{S, 4, sy}, {N, 0, sy}},
                          {{W, 6, sx}, {E, 2, sx}},
                          {{SW, 5, sd}, {NW, 7, sd}},
                          {{SE, 3, sd}, {NE, 1, sd}}};

  auto steepest = [&](double& slope, int& dir) {
    slope = -1;
    dir = 0;
    for (int p = 0; p < 4; ++p) {
      double d0 = std::fabs(C - pairs[p][0].z), d1 = std::fabs(C - pairs[p][1].z);
      // Both members of a pair are equally distant, so the larger height difference is also the
      // steeper one. Equal differences are settled by Coin.
      int win = d0 > d1 ? 0 : d1 > d0 ? 1 : (Coin(c, r, p) ? 1 : 0);
      const Nb& nb = pairs[p][win];
      double sl = std::fabs(C - nb.z) / nb.dist;
      // Starting from -1 accepts the first pair even on level ground. The strict comparison leaves
      // ties between axes with the earlier pair.
      if (sl > slope) {
        slope = sl;
        // The direction points downhill: if the east neighbour (2) is higher, it becomes 6, west.
        dir = C >= nb.z ? nb.dir : (nb.dir + 4) % 8;
      }
    }
  };
  auto fromGradient = [&](double gx, double gy) {
    out.slope = std::sqrt(gx * gx + gy * gy);
    out.aspect = AspectFromGradient(gx, gy);
    out.direction = DirectionOf(out.aspect);
  };
  auto evenGradient = [&](double& gx, double& gy) {
    // Three cells a side, two spacings apart, give the divisor 3 * 2 = 6.
    gx = ((NE + E + SE) - (NW + W + SW)) / (6 * sx);
    gy = ((NW + N + NE) - (SW + S + SE)) / (6 * sy);
  };

  switch (method) {
    case 0: {
      int dir;
      steepest(out.slope, dir);
      out.direction = dir;
      out.aspect = dir * 45.0;
      break;
    }
    case 1: {
      double slope, gx, gy;
      int dir;
      steepest(slope, dir);
      evenGradient(gx, gy);
      fromGradient(gx, gy);
      // Must follow fromGradient, which also sets the slope. Aspect and direction stay those of
      // the gradient.
      out.slope = slope;
      break;
    }
    case 2: {
      double sum = 0, slope;
      int dir;
      for (const auto& pair : pairs)
        for (const auto& nb : pair) sum += std::fabs(C - nb.z) / nb.dist;
      steepest(slope, dir);
      out.slope = sum / 8;
      out.direction = dir;
      out.aspect = dir * 45.0;
      break;
    }
    case 3: {
      double best = 0;
      // Only lower neighbours count here. If there are none, slope and direction are 0 and the
      // aspect is kNoValue.
      int dir = -1;
      for (int p = 0; p < 4; ++p)
        for (const auto& nb : pairs[p]) {
          double drop = (C - nb.z) / nb.dist;
          if (drop > best) {
            best = drop;
            dir = nb.dir;
          }
        }
      out.slope = best;
      out.direction = dir < 0 ? 0 : dir;
      out.aspect = dir < 0 ? double(kNoValue) : dir * 45.0;
      break;
    }
    case 4:
      fromGradient((E - C) / sx, (N - C) / sy);
      break;
    case 5:
      fromGradient((E - W) / (2 * sx), (N - S) / (2 * sy));
      break;
    case 6:
      // East-west differences over the column spacing, north-south over the
      // row spacing, so grids with unequal spacings get their true slope.
      fromGradient(((2 * E + NE + SE) / 4 - (2 * W + NW + SW) / 4) / (2 * sx),
                   ((2 * N + NW + NE) / 4 - (2 * S + SW + SE) / 4) / (2 * sy));
      break;
    // Serves method 7 and also any number outside the list.
    default: {
      double gx, gy;
      evenGradient(gx, gy);
      fromGradient(gx, gy);
      break;
    }
  }
  // A point strictly below all eight neighbours is a pit. This overrides the direction from every
  // method but keeps slope and aspect.
  if (C < NW && C < N && C < NE && C < W && C < E && C < SW && C < S && C < SE) out.direction = 9;
  return out;
}

std::string SlopeAlgorithmName(int method) {
  // Indexed by method number, so the order must match the cases in SlopeAndAspect.
  static const char* const names[kSlopeMethodCount] = {
      "Steepest Neighbor", "Hydrid (Steepest + 8 even)", "Average Neighbor", "Steepest Downhill",
      "3 neighbors",       "4 neighbors",                "8 neighbors (weight)", "8 neighbors (even)"};
  return method >= 0 && method < kSlopeMethodCount ? names[method] : "";
}

}  // namespace tv
