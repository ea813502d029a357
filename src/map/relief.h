// Per-grid-point terrain measures shared by the painters and the readout:
// the reflectance (shaded relief) value, slope and aspect by each method,
// and the lake test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class tDEMDataSet;
struct ProgramSettings;

constexpr int kNoValue = 32767;

// Sun and spacing terms of the reflectance, prepared once per draw.
struct tReliefTerms {
  double kx = 0, ky = 0;  // include VertExag and the stored-value factor
  double L1 = 0, L2 = 0;
  double sunNorm = 1;     // sqrt(L1² + 1 + 2 L2²)
};
tReliefTerms PrepareRelief(const tDEMDataSet& dem, double sunAzimuth, double sunElevation,
                           double vertExag);
// 0..255 from the two weighted neighbour differences of stored values:
// north minus south (dp) and west minus east (dq), each row or column of
// three weighted 1, 2, 1.
int ReflectanceOfDifferences(const tReliefTerms& t, int dp, int dq);
class tReflectanceTable;

// ReflectanceOfDifferences of every pair of differences within ±256,
// worked out once, so that a large shaded-relief map costs one lookup per
// pixel; steeper pairs are computed as they come.
class tReflectanceTable {
public:
  explicit tReflectanceTable(const tReliefTerms& t);
  int operator()(int dp, int dq) const {
    const unsigned ip = unsigned(dp + kReach), iq = unsigned(dq + kReach);
    if (ip < 2 * kReach && iq < 2 * kReach) return table_[ip * (2 * kReach) + iq];
    return ReflectanceOfDifferences(terms_, dp, dq);
  }

private:
  static constexpr int kReach = 256;
  tReliefTerms terms_;
  std::vector<std::uint8_t> table_;
};

// 0..255, or kNoValue at the grid edge or next to a missing value; through
// the table when one is given (it must be built from the same terms).
int ReflectanceValue(const tDEMDataSet& dem, const tReliefTerms& t, int c, int r,
                     const tReflectanceTable* table = nullptr);

// A grid point with a complete 3 × 3 neighbourhood, not 0, whose eight
// neighbours all equal it.
bool IsLakePoint(const tDEMDataSet& dem, int c, int r);

struct tSlopeAspect {
  double slope = kNoValue;   // fraction (rise over run)
  double aspect = kNoValue;  // downhill direction, degrees clockwise from north
  int direction = -1;        // 0 N .. 7 NW, 8 lake, 9 pit
  bool Valid() const { return slope < kNoValue - 1; }
};
// Slope and aspect of grid point (c, r) by `method` (the SlopeAlgorithm
// codes 0..7).
tSlopeAspect SlopeAndAspect(const tDEMDataSet& dem, int c, int r, int method);

constexpr int kSlopeMethodCount = 8;
std::string SlopeAlgorithmName(int method);

}  // namespace tv
