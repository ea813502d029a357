// A look at a classic netCDF file's header (CDF-1, CDF-2 and CDF-5) before
// the library opens it: every count of dimensions, attributes, values and
// variables must fit in the bytes that follow, so a damaged header is
// refused here instead of making the library allocate for counts the file
// cannot hold. A netCDF-4 (HDF5) file's structure is first read by the
// library in a child process, so a damaged one that would bring the
// library down is refused instead.
#pragma once

#include <string>

namespace tv {

// False, with `why`, when the file is a classic netCDF file whose header
// is cut short or states counts its size cannot hold.
bool CheckClassicNetCDFHeader(const std::string& path, std::string& why);

// False, with `why`, when the file is HDF5 and the library cannot read the
// names, types and attributes of all its variables without failing.
bool ProbeNetCDF4Structure(const std::string& path, std::string& why);

}  // namespace tv
