#include "import/national_grid_tiles.h"

#include "geodesy/transverse_mercator.h"

#include <cctype>
#include <cmath>

#include "geodesy/datum.h"

namespace tv {

namespace {

// Letters A-Z without I on a 5 x 5 square, A at the north-west.
int LetterIndex(char c) {
  c = char(std::toupper(static_cast<unsigned char>(c)));
  if (c < 'A' || c > 'Z' || c == 'I') return -1;
  return c > 'I' ? c - 'A' - 1 : c - 'A';
}

constexpr double kDegToRadExact = 3.14159265358979323846 / 180;

// The National Grid on the shared transverse Mercator core: Airy 1830,
// origin 49 N 2 W, scale 0.9996012717, false origin 400 km east and 100 km
// south of the true origin.
class tNationalGridProjection : public tDEMProjectionBase {
public:
  tNationalGridProjection() {
    const double a = 6377563.396, f = 1 / 299.3249646;
    tm_ = MakeTMConstants(a, f * (2 - f), 0.9996012717, 49 * kDegToRadExact,
                          -2 * kDegToRadExact, 400000, -100000);
  }
  // OSGB36 / British National Grid.
  int EPSGCode() const override { return 27700; }
  bool ProjectRad(double latRad, double lonRad, double& eastingM,
                  double& northingM) const override {
    // The grid's tiles cover Great Britain, which lies within 0.5 rad of the
    // grid's meridian; points farther off are not on any tile.
    if (!(latRad > 0) || std::fabs(lonRad - tm_.lambda0) > 0.5) return false;
    TMForward<double>(tm_, latRad, lonRad - tm_.lambda0, eastingM, northingM);
    return std::isfinite(eastingM) && std::isfinite(northingM);
  }
  bool UnprojectM(double eastingM, double northingM, double& latRad,
                  double& lonRad) const override {
    double dLambda = 0;
    if (!TMInverse<double>(tm_, eastingM, northingM, latRad, dLambda)) return false;
    lonRad = tm_.lambda0 + dLambda;
    return std::isfinite(latRad) && std::isfinite(lonRad);
  }

private:
  tTMConstants tm_;
};

}  // namespace

bool DecodeNationalGridReference(const std::string& ref, double& easting, double& northing) {
  if (ref.size() != 4 && ref.size() != 6) return false;
  const int l1 = LetterIndex(ref[0]), l2 = LetterIndex(ref[1]);
  // Only these 500 km squares hold Great Britain.
  const char first = char(std::toupper(static_cast<unsigned char>(ref[0])));
  if (l1 < 0 || l2 < 0 || std::string("HJNOST").find(first) == std::string::npos) return false;
  if (!std::isdigit(static_cast<unsigned char>(ref[2])) ||
      !std::isdigit(static_cast<unsigned char>(ref[3])))
    return false;
  // The 500 km square counts from the false origin's square S (0, 0).
  const int e100 = ((l1 - 2) % 5) * 5 + l2 % 5;
  const int n100 = (19 - (l1 / 5) * 5) - l2 / 5;
  if (e100 < 0 || n100 < 0 || e100 > 9 || n100 > 14) return false;
  easting = e100 * 100000.0 + (ref[2] - '0') * 10000.0;
  northing = n100 * 100000.0 + (ref[3] - '0') * 10000.0;
  if (ref.size() == 6) {
    const std::string q = {char(std::toupper(static_cast<unsigned char>(ref[4]))),
                           char(std::toupper(static_cast<unsigned char>(ref[5])))};
    if (q != "NE" && q != "NW" && q != "SE" && q != "SW") return false;
    if (q[1] == 'E') easting += 5000;
    if (q[0] == 'N') northing += 5000;
  }
  return true;
}

std::unique_ptr<tDEMProjectionBase> MakeNationalGridProjection() {
  return std::make_unique<tNationalGridProjection>();
}

}  // namespace tv
