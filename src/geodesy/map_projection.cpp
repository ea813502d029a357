/*
 * Keeps a projection record and turns it into the constants with which points are mapped to the
 * plane and back. SetUp stores the globe scale and calls Derive, which fixes origin and ellipsoid
 * for the type, checks them, and lets the set-up function of the projection family complete the
 * constants. Forward and Inverse then work from those stored constants, so a change to the record
 * takes effect after the next SetUp. When the parameters define no map, a reason is kept and both
 * return no value.
 */
#include "geodesy/map_projection.h"

#include <algorithm>
#include <cmath>

#include "geodesy/datum.h"
#include "geodesy/projection_families.h"
#include "geodesy/state_plane.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {
namespace {

// Indexed by projection type, as is kFamilySetUp below; both tables must keep the same order.
const char* const kNames[kProjectionTypeCount] = {
    "Albers Equal Area Conic",
    "Cassini",
    "Equidistant cylindrical",
    "Gnomonic",
    "Hammer",
    "Lambert Azimuthal Equal Area",
    "Mercator",
    "Mercator (ellipsoidal)",
    "Mollweide",
    "Orthographic",
    "Polar Stereographic (ellipse)",
    "Sinusoidal",
    "Sinusoidal (ellipsoidal)",
    "Stereographic",
    "UTM (ellipse)",
    "Van der Grinten",
    "Miller cylindrical",
    "Cylindrical equal area",
    "Lambert Conformal Conic",
    "SPCS (NAD83, TM)",
    "British National Grid",
};

// Airy 1830 with the Ordnance Survey's published constants.
constexpr double kAiryA = 6377563.396;
constexpr double kAiryInvF = 299.3249646;

// The position in this table is the ellipsoid number stored in the record. "Other" holds zeros
// because SetEllipsoid asks for its values. The last row gets e^2 from the inverse flattening F as
// (2 - 1/F) / F, about 0.0066705.
const tEllipsoidChoice kEllipsoids[kEllipsoidChoiceCount] = {
    {"NAD27", 6378206.4, 0.006768658},
    {"NAD83", 6378137, 0.00669438},
    {"WGS72", 6378135, 0.0067055589},
    {"WGS84", 6378137, 0.00669438},
    {"Other", 0, 0},
    {"Hughes", 6378273, 0.006693883},
    {"Mars", 3393400, 0.010389521041},
    {"", kAiryA, (2 - 1 / kAiryInvF) / kAiryInvF},
};

// Each function fills in what its family needs, including the forward and inverse functions, and
// returns false if the parameters give no map.
bool (*const kFamilySetUp[kProjectionTypeCount])(tProjectionConstants&, std::string&) = {
    SetUpConic,       SetUpWorld,       SetUpCylindrical, SetUpAzimuthal, SetUpWorld,
    SetUpAzimuthal,   SetUpCylindrical, SetUpCylindrical, SetUpWorld,     SetUpAzimuthal,
    SetUpAzimuthal,   SetUpWorld,       SetUpWorld,       SetUpAzimuthal, SetUpTransverseMercator,
    SetUpWorld,       SetUpCylindrical, SetUpCylindrical, SetUpConic,     SetUpTransverseMercator,
    SetUpTransverseMercator,
};

constexpr double kDegree = 0.01745329252;

}  // namespace

const char* ProjectionName(int type) {
  return type >= 0 && type < kProjectionTypeCount ? kNames[type] : "";
}

bool IsEllipsoidalType(int type) {
  switch (type) {
    case kProjAlbers: case kProjMercatorEllipsoidal: case kProjPolarStereographic:
    case kProjSinusoidalEllipsoidal: case kProjUTM: case kProjLambertConformal:
    case kProjStatePlane: case kProjNationalGrid:
      return true;
    default:
      return false;
  }
}

bool IsTransverseMercatorType(int type) {
  return type == kProjUTM || type == kProjStatePlane || type == kProjNationalGrid;
}

// An index outside the table gives the first row, so the reference is valid for any number.
const tEllipsoidChoice& EllipsoidChoice(int index) {
  return kEllipsoids[index >= 0 && index < kEllipsoidChoiceCount ? index : 0];
}

double DefaultGlobeScale(int type) {
  switch (type) {
    case kProjCassini: case kProjStereographic: return 0.5;
    case kProjEquidistantCylindrical: case kProjMercator: case kProjMiller:
    case kProjCylindricalEqualArea: return 0.38;
    case kProjGnomonic: return 0.15;
    case kProjHammer: return 0.6;
    case kProjLambertAzimuthal: return 0.707;
    case kProjMollweide: return 0.45;
    case kProjOrthographic: return 1.0;
    case kProjSinusoidal: case kProjVanDerGrinten: return 0.4;
    // 0 means that the type has no default scale; SetUp then keeps the one in the record.
    default: return 0;
  }
}

void SetProjectionLimits(tProjectionRecord& r) {
  // The limits are not clipped to the globe: an origin at 49 degrees north gives latitudes from
  // -41 to 139. The extra 0.1 radian widens each longitude side by about 5.7 degrees.
  r.minLat = r.phi0 - kHalfPi;
  r.minLong = r.lambda0 - kPi - 0.1;
  r.maxLat = r.phi0 + kHalfPi;
  r.maxLong = r.lambda0 + kPi + 0.1;
}

tMapProjection::tMapProjection() {
  rec.outlineFile = "world.sin";
  const std::string full = FindDataFile("world.sin");
  // A full path too long for the record's file name is not used, and the bare name stays.
  if (!full.empty() && full.size() <= kProjectionFileNameCapacity) rec.outlineFile = full;
}

bool tMapProjection::SetEllipsoid() {
  if (rec.ellipsoid >= kEllipsoidChoiceCount) rec.ellipsoid = 0;
  if (rec.ellipsoid == kEllipsoidOther) {
    // The answers go into copies first, so cancelling any of the three questions leaves the
    // record's values as they were.
    double a = rec.a, e = rec.e, e2 = rec.e2;
    if (!AskReal(kPromptEquatorialRadius, a) || !AskReal(kPromptEccentricity, e) ||
        !AskReal(kPromptEccentricitySquared, e2))
      return false;
    rec.a = a;
    // The two eccentricities must agree; e^2 decides when they do not, and
    // e alone serves when e^2 is out of range.
    if (!(e2 >= 0 && e2 < 1) && e >= 0 && e < 1) e2 = e * e;
    rec.e2 = e2;
    // e is worked out again from e^2 so that the two agree: with e^2 = 0.0067, e becomes about
    // 0.08185 whatever was typed.
    rec.e = e2 >= 0 ? std::sqrt(e2) : e;
    return true;
  }
  const tEllipsoidChoice& c = kEllipsoids[rec.ellipsoid];
  rec.a = c.a;
  rec.e2 = c.e2;
  rec.e = std::sqrt(c.e2);
  return true;
}

// A zone set here before SetUp spares the user the zone question in Derive.
void tMapProjection::SetStatePlaneZone(const tStatePlaneZone& zone) {
  zone_ = zone;
  haveZone_ = true;
  LogZoneValues(zone);
}

void tMapProjection::SetUp(int width, int height) {
  const double R = DefaultGlobeScale(rec.type);
  SetUp(width, height, R > 0 ? R : rec.R);
}

void tMapProjection::SetUp(int width, int height, double globeScale) {
  // Must come before Derive, which uses the type as an index into the name and set-up tables.
  if (rec.type >= kProjectionTypeCount) rec.type = kProjAlbers;
  rec.R = globeScale;
  Derive(width, height, globeScale);
}

void tMapProjection::Derive(int width, int height, double globeScale) {
  usable_ = true;
  problem_.clear();
  const int type = rec.type;
  rec.name = kNames[type];
  rec.halfWidth = std::int16_t(width / 2);
  rec.halfHeight = std::int16_t(height / 2);
  rec.halfHeightCopy = rec.halfHeight;

  double k0 = 1, falseE = 0, falseN = 0;
  if (type == kProjNationalGrid) {
    // The National Grid fixes all its parameters, so the origin and ellipsoid in the record are
    // overwritten.
    k0 = 0.9996012717;
    rec.phi0 = 49 * kDegree;
    rec.lambda0 = -2 * kDegree;
    falseE = 400000;
    falseN = -100000;
    rec.ellipsoid = kEllipsoidAiry;
  } else if (type == kProjUTM) {
    k0 = 0.9996;
    // The central meridian is not set here; it is taken from the record as it stands.
    rec.phi0 = 0;
    falseE = 500000;
  } else if (type == kProjStatePlane) {
    // Asked while no zone is known. Once chosen, the zone is kept, and later calls use it without
    // asking.
    if (!haveZone_) {
      tStatePlaneZone z;
      if (PickStatePlaneZone(z)) SetStatePlaneZone(z);
    }
    if (haveZone_) {
      k0 = zone_.scale;
      rec.phi0 = zone_.lat0Deg * kDegree;
      rec.lambda0 = zone_.long0Deg * kDegree;
      falseE = zone_.falseEasting;
      falseN = zone_.falseNorthing;
    } else {
      // The work goes on after this, so the record is still filled in, but Forward and Inverse
      // will refuse points.
      usable_ = false;
      problem_ = "no state-plane zone was chosen";
    }
    rec.ellipsoid = 1;
  }

  // Must follow the branches above, which may have replaced phi0.
  rec.sinPhi0 = std::sin(rec.phi0);
  rec.cosPhi0 = std::cos(rec.phi0);
  // "Other" was asked when it was chosen and stays in the record since.
  if (!IsEllipsoidalType(type))
    rec.a = globeScale;
  else if (rec.ellipsoid != kEllipsoidOther)
    SetEllipsoid();
  // These types fix their own origin, so the limits shown follow it.
  if (IsTransverseMercatorType(type)) SetProjectionLimits(rec);

  tProjectionConstants k;
  k.type = type;
  k.R = globeScale;
  const bool ellipsoidal = IsEllipsoidalType(type);
  // Spherical types use the globe scale as radius with zero eccentricity, so an ellipsoid left in
  // the record has no effect on them.
  k.a = ellipsoidal ? rec.a : globeScale;
  k.e2 = ellipsoidal ? rec.e2 : 0;
  k.e = ellipsoidal ? std::sqrt(std::max(0.0, rec.e2)) : 0;
  k.phi0 = rec.phi0;
  k.lambda0 = rec.lambda0;
  k.sinPhi0 = rec.sinPhi0;
  k.cosPhi0 = rec.cosPhi0;
  k.phi1 = rec.phi1;
  k.phi2 = rec.phi2;
  k.tm = MakeTMConstants(k.a, k.e2, k0, rec.phi0, rec.lambda0, falseE, falseN);

  std::string why;
  // The tests form one chain, so the family set-up runs only with a usable axis, eccentricity and
  // origin. The negated comparisons make a NaN fail as well.
  if (!(k.a > 0) || !std::isfinite(k.a)) {
    why = "the radius or axis is not a positive number";
  } else if (!(k.e2 >= 0 && k.e2 < 1)) {
    why = "the eccentricity is not below 1";
  } else if (!(std::fabs(k.phi0) <= kHalfPi + 1e-9) || !std::isfinite(k.lambda0)) {
    why = "the origin is not a position on the globe";
  } else if (!kFamilySetUp[type](k, why) && why.empty()) {
    why = "the parameters define no map";
  }
  // The first problem found is kept; a missing state-plane zone is not replaced by a later
  // message.
  if (!why.empty() && usable_) {
    usable_ = false;
    problem_ = why;
  }
  // Must be stored before the corner is projected below, because Forward reads k_.
  k_ = k;
  if (type == kProjAlbers || type == kProjLambertConformal) {
    rec.n = k.n;
    rec.rho0 = k.rho0;
    if (type == kProjAlbers) rec.C = k.C;
  }

  // A corner that cannot be projected is stored as kHiddenCoordinate in both coordinates.
  const tEastNorthM nw = Forward({rec.nwLat, rec.nwLong}, true)
                              .value_or(tEastNorthM{kHiddenCoordinate, kHiddenCoordinate});
  rec.nwX = nw.eastingM;
  rec.nwY = nw.northingM;
}

std::optional<tEastNorthM> tMapProjection::Forward(tLatLongRad position,
                                                   bool wrapLongitude) const {
  double lat = position.latRad, lon = position.lonRad;
  if (!usable_ || !std::isfinite(lon) || !std::isfinite(lat)) return std::nullopt;
  // Degrees turned into radians with the program's constant overshoot the
  // pole by a hair; that is still the pole.
  if (std::fabs(lat) > kHalfPi) {
    // 90 times 0.01745329252 exceeds a quarter turn by about 5e-12. The margin of 1e-9 radian,
    // some 6 mm on the ground, accepts that; anything further is no latitude.
    if (std::fabs(lat) > kHalfPi + 1e-9) return std::nullopt;
    lat = std::copysign(kHalfPi, lat);
  }
  if (wrapLongitude) lon = WrapPi(lon);
  // The same place gives the same map point however its longitude is
  // written: every type takes the difference the short way round.
  const double dLambda = WrapPi(lon - k_.lambda0);
  double px, py;
  // A point the projection cannot show, or one with a non-finite result, gives no value instead of
  // a false position.
  if (!k_.forward(k_, lat, dLambda, px, py) || !std::isfinite(px) || !std::isfinite(py))
    return std::nullopt;
  return tEastNorthM{px, py};
}

std::optional<tLatLongRad> tMapProjection::Inverse(tEastNorthM plane) const {
  const double x = plane.eastingM, y = plane.northingM;
  if (!usable_ || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  double phi = 0, dLambda = 0;
  if (!k_.inverse(k_, x, y, phi, dLambda) || !std::isfinite(phi) || !std::isfinite(dLambda))
    return std::nullopt;
  // The same margin as in Forward: a tiny overshoot becomes the pole itself. The longitude is
  // wrapped after adding the central meridian, so 170 plus 20 degrees comes out as -170.
  if (std::fabs(phi) > kHalfPi + 1e-9) return std::nullopt;
  return tLatLongRad{std::fabs(phi) > kHalfPi ? std::copysign(kHalfPi, phi) : phi,
                     WrapPi(k_.lambda0 + dLambda)};
}

}  // namespace tv
