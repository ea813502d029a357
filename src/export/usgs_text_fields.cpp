/*
 * Formats numbers as the fixed-width text fields of USGS ASCII DEM records, turning printf output
 * into Fortran's forms.
 */
#include "export/usgs_text_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tv {

std::string IField(long long value, int width) {
  char text[32];
  int n = std::snprintf(text, sizeof(text), "%*lld", width, value);
  if (n > width) return std::string(std::size_t(width), '*');
  return std::string(text, std::size_t(n));
}

std::string DField(double value) {
  char text[40];
  std::snprintf(text, sizeof(text), "%.14E", std::fabs(value));
  std::string body = text;
  for (char& c : body)
    if (c == 'E') c = 'D';
  // Three blanks, the sign position and the 20 characters of a number with a two-digit exponent
  // make up the 24 of the field.
  std::string s = "   ";
  s += value < 0 && body != "0.00000000000000D+00" ? '-' : ' ';
  s += body;
  if (s.size() > 24) s = s.substr(0, 24);  // three-digit exponents do not occur in DEMs
  return s;
}

std::string EField(double value) {
  if (value == 0 || !std::isfinite(value)) return "0.000000E+01";
  const bool negative = value < 0;
  double v = std::fabs(value);
  int exponent = int(std::floor(std::log10(v))) + 1;
  long long digits = std::llround(v / std::pow(10.0, exponent) * 1e6);
  // The six mantissa digits are held as an integer, so rounding can overflow: 9.999999 gives
  // exponent 1 and digits 1000000, which become 100000 with exponent 2.
  if (digits >= 1000000) {
    digits /= 10;
    ++exponent;
  } else if (digits < 100000) {
    digits = std::llround(v / std::pow(10.0, exponent - 1) * 1e6);
    --exponent;
  }
  char text[40];
  std::snprintf(text, sizeof(text), "%s0.%06lldE%c%02d", negative ? "-" : "", digits,
                exponent < 0 ? '-' : '+', std::abs(exponent));
  return text;
}

}  // namespace tv
