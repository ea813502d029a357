// The fixed-width number forms of USGS ASCII DEM records, placed into a
// 1024-byte record buffer at 1-based byte positions.
#pragma once

#include <string>

namespace tv {

// Integer right-justified in `width` (an I-field); a value too wide for the
// field fills it with '*' as Fortran does.
std::string IField(long long value, int width);
// D24.15: three blanks, a sign position, one digit, a point, 14 decimals,
// "D", the exponent sign and two digits ("    3.00000000000000D+01").
std::string DField(double value);
// E12.6: "0.", six digits, "E", the exponent sign and two digits, with the
// mantissa at least 0.1 ("0.300000E+02", "0.500000E+00"); 0 gives
// "0.000000E+01".
std::string EField(double value);

}  // namespace tv
