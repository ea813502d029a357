// Map projections: geographic positions to plane coordinates and back for
// the twenty-one projection types the program offers, with the persistent
// 415-byte projection record and its files.
//
// A map window or a DEM owns one tMapProjection. Change the record, then call
// SetUp; the derived constants are only valid after it. All angles are
// radians except where a name says degrees.
//
//   tMapProjection p;                 // the default record (Albers, USA)
//   p.rec.type = tv::kProjUTM;
//   p.rec.lambda0 = -75 * tv::kDegToRad;
//   p.SetUp(640, 480);
//   if (auto xy = p.Forward({latRad, lonRad})) ...   // empty: not shown
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "geodesy/coordinates.h"
#include "geodesy/transverse_mercator.h"

namespace tv {

enum tProjectionType : std::uint8_t {
  kProjAlbers = 0,
  kProjCassini = 1,
  kProjEquidistantCylindrical = 2,
  kProjGnomonic = 3,
  kProjHammer = 4,
  kProjLambertAzimuthal = 5,
  kProjMercator = 6,
  kProjMercatorEllipsoidal = 7,
  kProjMollweide = 8,
  kProjOrthographic = 9,
  kProjPolarStereographic = 10,
  kProjSinusoidal = 11,
  kProjSinusoidalEllipsoidal = 12,
  kProjStereographic = 13,
  kProjUTM = 14,
  kProjVanDerGrinten = 15,
  kProjMiller = 16,
  kProjCylindricalEqualArea = 17,
  kProjLambertConformal = 18,
  kProjStatePlane = 19,
  kProjNationalGrid = 20,
};
constexpr int kProjectionTypeCount = 21;

// "Albers Equal Area Conic", ... as the projection picker lists them.
const char* ProjectionName(int type);
// Types whose formulas use the full ellipsoid (0, 7, 10, 12, 14, 18, 19, 20).
bool IsEllipsoidalType(int type);
// The Transverse Mercator types (14, 19, 20).
bool IsTransverseMercatorType(int type);

// The plane coordinates the record keeps for a corner the projection does
// not show.
constexpr double kHiddenCoordinate = 2147483647.0;

// The ellipsoid choices; 0 to 6 are listed by the picker, 7 is the National
// Grid's Airy 1830. Index 4 ("Other") is asked for.
constexpr int kEllipsoidChoiceCount = 8;
constexpr int kEllipsoidOther = 4;
constexpr int kEllipsoidAiry = 7;
struct tEllipsoidChoice {
  const char* name;  // empty for index 7
  double a;          // metres
  double e2;
};
const tEllipsoidChoice& EllipsoidChoice(int index);

// The persistent part of a projection, field by field. Angles in radians.
constexpr std::size_t kProjectionRecordSize = 415;
constexpr std::size_t kProjectionNameCapacity = 30;
constexpr std::size_t kProjectionFileNameCapacity = 79;

struct tProjectionRecord {
  std::uint8_t type = kProjAlbers;
  double R = 0.0001;             // generating-globe scale of the sphere types
  double nwX = 0, nwY = 0;       // projected north-west corner (derived)
  double sinPhi0 = 0, cosPhi0 = 1;  // derived
  double minLat = 0, minLong = 0, maxLat = 0, maxLong = 0;  // limits shown
  double gridSize = 0, gridSteps = 0;
  double phi0 = 23 * 0.01745329252;       // latitude of origin or centre
  double lambda0 = -96 * 0.01745329252;   // central meridian
  std::int16_t value131 = 100;   // kept for the files; no meaning here
  std::int16_t halfWidth = 0, halfHeight = 0, halfHeightCopy = 0;  // pixels
  std::uint8_t gridStyle = 0;    // 0 dots, 1 crosses, 2 lines, 3 none
  std::string name;              // at most 30 characters
  double nwLat = 45 * 0.01745329252, nwLong = -120 * 0.01745329252;
  double a = 6378206.4, e2 = 0.00676866, e = 0.0822719;
  double phi1 = 29.5 * 0.01745329252, phi2 = 45.5 * 0.01745329252;
  double n = 0, C = 0, rho0 = 0;  // cone constants (derived for 0 and 18)
  std::uint8_t ellipsoid = 0;
  std::string outlineFile;       // at most 79 characters
  std::string textPointsFile;    // at most 79 characters
  // The bytes the record was decoded from (zero for a new record): fields
  // the program does not use, and string padding, are written back as read.
  std::array<std::uint8_t, kProjectionRecordSize> raw{};
};

void EncodeProjectionRecord(const tProjectionRecord& r, std::uint8_t* out415);
// False with a reason for a record that names no known projection type or
// ellipsoid, or holds a string longer than its field.
bool DecodeProjectionRecord(const std::uint8_t* in415, tProjectionRecord& r, std::string& why);

// One zone of the state-plane table.
struct tStatePlaneZone {
  std::string zone, name;
  double scale = 1, lat0Deg = 0, long0Deg = 0, falseEasting = 0, falseNorthing = 0;
};

// Everything a projection's formulas need, derived once at set-up. Each
// family of projections fills it in its own set-up and picks its forward and
// inverse (sphere or ellipsoid formulas) there, not per point.
struct tProjectionConstants;
// Latitude phi and the longitude difference dLambda from the central
// meridian in radians, to and from plane x (east) and y (north).
using tForwardFormula = bool (*)(const tProjectionConstants& k, double phiRad, double dLambdaRad,
                                 double& x, double& y);
using tInverseFormula = bool (*)(const tProjectionConstants& k, double x, double y,
                                 double& phiRad, double& dLambdaRad);
struct tProjectionConstants {
  int type = 0;
  double R = 1;                  // generating-globe scale
  double a = 1, e2 = 0, e = 0;   // a = R for the sphere types
  double phi0 = 0, lambda0 = 0, sinPhi0 = 0, cosPhi0 = 1;
  double phi1 = 0, phi2 = 0;
  double n = 0, C = 0, rho0 = 0, F = 0;  // cones
  double m1 = 0, t1 = 0;                 // cones, polar stereographic
  double polarSign = 1;                  // polar stereographic hemisphere
  double polarFactor = 0;                // rho per unit of t (polar stereographic)
  double e0a = 0, e1a = 0, e2a = 0, e3a = 0;  // meridian arc (sinusoidal)
  tTMConstants tm;               // the Transverse Mercator types
  tForwardFormula forward = nullptr;  // dLambda is already wrapped
  tInverseFormula inverse = nullptr;  // gives phi and lambda - lambda0
};

class tMapProjection {
public:
  tMapProjection();  // the default record; not yet set up

  tProjectionRecord rec;

  // Derives every constant for a map of width x height pixels. The sphere
  // types take their default generating-globe scale; the second form keeps
  // `globeScale` instead (1 gives a unit sphere, a the ellipsoid's radius).
  // The state-plane type shows the zone picker unless a zone was set.
  void SetUp(int width, int height);
  void SetUp(int width, int height, double globeScale);
  // Loads a, e^2 and e for rec.ellipsoid; "Other" asks for them. False (the
  // record unchanged) when one of those boxes was cancelled.
  bool SetEllipsoid();
  // The zone the state-plane type projects with (instead of the picker).
  void SetStatePlaneZone(const tStatePlaneZone& zone);
  bool HasStatePlaneZone() const { return haveZone_; }

  // False after SetUp when the settings define no projection (a cone with
  // parallels symmetric about the equator, a zero axis); Problem() says why.
  // Every point is then hidden.
  bool Usable() const { return usable_; }
  const std::string& Problem() const { return problem_; }

  // A position in radians to the plane; empty for a point not shown.
  // wrapLongitude first brings the longitude into one turn.
  std::optional<tEastNorthM> Forward(tLatLongRad position, bool wrapLongitude = false) const;
  // A plane position to latitude and longitude in radians; empty when the
  // point lies off the map.
  std::optional<tLatLongRad> Inverse(tEastNorthM plane) const;
  // Scale along the meridian (h) and the parallel (k) at a position in
  // degrees; azimuthDependent is set where the scale depends on direction.
  // Types without a scale formula leave h and k as passed.
  void PointScale(double latDeg, double lonDeg, double& h, double& k, bool& azimuthDependent) const;
  // Distance in kilometres between two positions.
  double DistanceKm(tLatLongRad from, tLatLongRad to) const;
  // Point scale of the last polar stereographic inverse.

  // The 415 bytes to a new file (replaced atomically); false on failure.
  bool SaveToFile(const std::string& path) const;
  // Logs "read projection NAME"; reads and checks the record and sets it up
  // with the current map size. A missing or refused file leaves the
  // projection as it was and gives false.
  bool LoadFromFile(const std::string& path);
  // Why the last LoadFromFile gave false.
  const std::string& LoadError() const { return loadError_; }

  // The constants the formulas run on (valid after SetUp).
  const tProjectionConstants& Constants() const { return k_; }

private:
  void Derive(int width, int height, double globeScale);

  tProjectionConstants k_;
  bool usable_ = true;
  std::string problem_, loadError_;
  bool haveZone_ = false;
  tStatePlaneZone zone_;
};

// The default generating-globe scale set-up gives a type, or 0 when the type
// keeps the stored one.
double DefaultGlobeScale(int type);

// Sets the limits shown (offsets 49 to 73) from phi0 and lambda0.
void SetProjectionLimits(tProjectionRecord& r);

}  // namespace tv
