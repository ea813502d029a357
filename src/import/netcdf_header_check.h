// A look at a classic netCDF file's header (CDF-1, CDF-2 and CDF-5) before
// the library opens it: every count of dimensions, attributes, values and
// variables must fit in the bytes that follow, so a damaged header is
// refused here instead of making the library allocate for counts the file
// cannot hold. Other files (netCDF-4 is HDF5) pass unchecked.
#pragma once

#include <string>

namespace tv {

// False, with `why`, when the file is a classic netCDF file whose header
// is cut short or states counts its size cannot hold.
bool CheckClassicNetCDFHeader(const std::string& path, std::string& why);

}  // namespace tv
