/*
 * Establishes where the lines of a netCDF grid lie, from a dimension and the coordinate variable
 * that shares its name. ReadNetCDFAxis checks length, variable, spacing and unit in turn, and puts
 * the reason for a refusal in `why`. The attribute helpers fold netCDF errors into an empty text
 * or false, so a missing attribute needs no special handling. The file handle belongs to the
 * caller and is neither opened nor closed here.
 */
#include "import/netcdf_axes.h"

#include <netcdf.h>

#include <cmath>

#include "shell/text.h"

namespace tv {

namespace {

// The largest axis a grid can have; beyond it a dimension is not a grid the
// program could read even in a part.
constexpr long long kMaxAxisValues = 10'000'000;

std::string Lower(std::string s) {
  // The detour through unsigned char matters for non-ASCII bytes, as tolower is undefined for
  // negative values other than EOF.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool StartsWithText(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// An attribute that is absent, not of type NC_CHAR or longer than 65536 bytes reads as empty, so
// callers cannot tell these cases from a blank one. Trailing NULs are cut because some writers
// count them in the length, which would spoil comparisons.
std::string NetCDFTextAttribute(int ncid, int varId, const char* name) {
  nc_type type = NC_NAT;
  size_t len = 0;
  if (nc_inq_att(ncid, varId, name, &type, &len) != NC_NOERR || type != NC_CHAR || len > 65536)
    return "";
  std::string text(len, '\0');
  if (len && nc_get_att_text(ncid, varId, name, text.data()) != NC_NOERR) return "";
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

bool NetCDFNumberAttribute(int ncid, int varId, const char* name, double& value) {
  nc_type type = NC_NAT;
  size_t len = 0;
  if (nc_inq_att(ncid, varId, name, &type, &len) != NC_NOERR || len < 1 || type == NC_CHAR ||
      type == NC_STRING || type > NC_UINT64)
    return false;
  // The library writes every element of the attribute, so only a single one may go straight into
  // `value`; longer ones need the buffer below, of which the first element is used.
  if (len == 1) return nc_get_att_double(ncid, varId, name, &value) == NC_NOERR;
  if (len > 1024) return false;
  std::vector<double> all(len);
  if (nc_get_att_double(ncid, varId, name, all.data()) != NC_NOERR) return false;
  value = all[0];
  return true;
}

// The dimension's name is tried first, then the attributes of its coordinate variable. False means
// only "not recognised as east", not that the axis runs north.
bool IsEastAxis(int ncid, int dimId) {
  char name[NC_MAX_NAME + 1] = {};
  if (nc_inq_dimname(ncid, dimId, name) != NC_NOERR) return false;
  const std::string n = Lower(name);
  if (n == "x" || n == "lon" || n == "longitude" || StartsWithText(n, "lon")) return true;
  int varId = -1;
  if (nc_inq_varid(ncid, name, &varId) != NC_NOERR) return false;
  const std::string units = Lower(NetCDFTextAttribute(ncid, varId, "units"));
  const std::string standard = Lower(NetCDFTextAttribute(ncid, varId, "standard_name"));
  const std::string axis = Lower(NetCDFTextAttribute(ncid, varId, "axis"));
  return StartsWithText(units, "degrees_e") || standard == "longitude" ||
         standard == "projection_x_coordinate" || axis == "x";
}

// Pass a fresh `axis`: `degrees` and `toMetres` are set where they apply but never reset. After
// false it may be partly filled and must not be used.
bool ReadNetCDFAxis(int ncid, int dimId, tNetCDFAxis& axis, std::string& why) {
  char name[NC_MAX_NAME + 1] = {};
  size_t len = 0;
  if (nc_inq_dim(ncid, dimId, name, &len) != NC_NOERR) {
    why = "netCDF dimension cannot be read";
    return false;
  }
  axis.dimId = dimId;
  axis.name = name;
  axis.count = (long long)len;
  // Checked before anything is allocated: the upper limit keeps the buffer to 80 MB, the lower one
  // keeps the division by count - 1 valid.
  if (axis.count < 2 || axis.count > kMaxAxisValues) {
    why = "netCDF axis \"" + axis.name + "\" has " + IntToText(axis.count) +
          " values (2 to " + IntToText(kMaxAxisValues) + " are read)";
    return false;
  }
  int varId = -1;
  int dims = 0;
  if (nc_inq_varid(ncid, name, &varId) != NC_NOERR || nc_inq_varndims(ncid, varId, &dims) != NC_NOERR ||
      dims != 1) {
    why = "netCDF axis \"" + axis.name + "\" has no coordinate variable, so the grid cannot be placed";
    return false;
  }
  int varDim = -1;
  if (nc_inq_vardimid(ncid, varId, &varDim) != NC_NOERR || varDim != dimId) {
    why = "netCDF coordinate variable \"" + axis.name + "\" is not on its own dimension";
    return false;
  }
  // The read fills one double per value of the variable. This size is enough because the variable
  // was shown to have this dimension and no other.
  std::vector<double> v(std::size_t(axis.count));
  if (nc_get_var_double(ncid, varId, v.data()) != NC_NOERR) {
    why = "netCDF coordinate variable \"" + axis.name + "\" cannot be read";
    return false;
  }
  // The sign is kept: latitudes 60, 59.5, 59 give -0.5, an axis that runs southward.
  const double step = (v.back() - v.front()) / double(axis.count - 1);
  if (!std::isfinite(step) || step == 0) {
    why = "netCDF axis \"" + axis.name + "\" has no usable spacing";
    return false;
  }
  // Values stored as single floats carry about seven digits: evenness is
  // judged within a hundredth of a cell or the float's own precision.
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double expected = v.front() + double(i) * step;
    // At 180 with a step of 0.5 the cell share rules (0.005 against 0.000036); with a step of
    // 0.001 the float precision does (0.000036 against 0.00001).
    const double slack = std::max(std::fabs(step) * 0.01, std::fabs(expected) * 2e-7);
    // Written as a negated <= so that a NaN inside the axis is refused as well.
    if (!(std::fabs(v[i] - expected) <= slack)) {
      why = "netCDF axis \"" + axis.name + "\" is not evenly spaced (value " + IntToText((long long)i) +
            ")";
      return false;
    }
  }
  axis.first = v.front();
  axis.step = step;
  const std::string units = Lower(Trim(NetCDFTextAttribute(ncid, varId, "units")));
  const std::string standard = Lower(NetCDFTextAttribute(ncid, varId, "standard_name"));
  const std::string lowerName = Lower(axis.name);
  // A standard_name of longitude or latitude settles the matter before any length unit is
  // considered. Further down, "m" is compared whole, as a prefix test would also accept "miles".
  if (StartsWithText(units, "degree") || standard == "longitude" || standard == "latitude") {
    axis.degrees = true;
  } else if (units == "km" || units == "kilometre" || units == "kilometres" ||
             units == "kilometer" || units == "kilometers") {
    axis.toMetres = 1000;
  } else if (units == "m" || StartsWithText(units, "metre") || StartsWithText(units, "meter")) {
    axis.toMetres = 1;
  } else if (units.empty()) {
    // Unlabelled axes named as geographic ones are degrees; any other
    // unlabelled axis is refused, as its unit is unknown.
    if (StartsWithText(lowerName, "lon") || StartsWithText(lowerName, "lat")) {
      axis.degrees = true;
    } else {
      why = "netCDF axis \"" + axis.name + "\" has no units";
      return false;
    }
  } else {
    why = "netCDF axis \"" + axis.name + "\" is in \"" + units + "\", neither degrees nor a length";
    return false;
  }
  return true;
}

}  // namespace tv
