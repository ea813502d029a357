// The axes of a netCDF grid: which of a variable's two dimensions runs east
// and which north, their cell-centre values and whether they are degrees.
#pragma once

#include <string>
#include <vector>

namespace tv {

struct tNetCDFAxis {
  int dimId = -1;
  long long count = 0;
  double first = 0, step = 0;  // centre of index 0 and signed spacing
  bool degrees = false;
  double toMetres = 1;         // projected axes in km are scaled
  std::string name;
};

// Reads the coordinate variable of dimension `dimId` of file `ncid` into
// `axis`; false (with `why`) when it is missing, not evenly spaced or in a
// unit that is neither degrees nor a length.
bool ReadNetCDFAxis(int ncid, int dimId, tNetCDFAxis& axis, std::string& why);

// Whether an axis names the east-west direction (x, lon, longitude, or a
// longitude unit or standard name).
bool IsEastAxis(int ncid, int dimId);

// A text attribute of a variable (NC_GLOBAL for the file), "" when absent.
std::string NetCDFTextAttribute(int ncid, int varId, const char* name);
// A numeric attribute's first value; false when absent or not numeric.
bool NetCDFNumberAttribute(int ncid, int varId, const char* name, double& value);

}  // namespace tv
