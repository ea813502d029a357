// Small USGS ASCII DEM files built field by field for the reader's tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace usgstest {

// Build writes these fields into a 1024-byte record A. Nothing ties columns to the profiles a test
// adds, so the two must be kept in step by hand.
struct RecordA {
  std::string name = "TEST QUAD";
  int level = 2, pattern = 1, system = 1, zone = 17;
  std::string groundUnit = "2", elevUnit = "2";
  // Corners SW, NW, NE, SE as (x, y).
  double corners[4][2] = {{600000, 4000000}, {600000, 4000090}, {600090, 4000090}, {600090, 4000000}};
  double elevMin = 0, elevMax = 100;
  std::string xRes = "0.300000E+02", yRes = "0.300000E+02", zRes = "0.100000E+01";
  int columns = 4;
  char datum = '3';
  std::string secText;  // columns 136-141
};

// Swaps the E exponent for D in a 24-character real: 600000 becomes three blanks and
// 6.000000000000000D+05.
inline std::string D24(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%24.15E", v);
  std::string s = b;
  for (char& c : s)
    if (c == 'E') c = 'D';
  return s;
}

// Columns count from 1. Text running past the end would lengthen the record and shift whatever
// follows it.
inline void Put(std::string& rec, int column, const std::string& text) {
  rec.replace(std::size_t(column - 1), text.size(), text);
}

// Six is a minimum width: 1000000 takes seven characters and pushes later fields along.
inline std::string I6(long v) {
  char b[24];  // room for any long
  std::snprintf(b, sizeof b, "%6ld", v);
  return b;
}

inline std::string Build(const RecordA& a) {
  std::string rec(1024, ' ');
  Put(rec, 1, a.name);
  if (!a.secText.empty()) Put(rec, 136, a.secText);
  Put(rec, 145, I6(a.level) + I6(a.pattern) + I6(a.system) + I6(a.zone));
  Put(rec, 529, std::string(5, ' ') + a.groundUnit);
  Put(rec, 535, std::string(5, ' ') + a.elevUnit);
  Put(rec, 541, I6(4));
  for (int i = 0; i < 4; ++i) {
    // Each corner takes 48 columns, x then y; the last y ends at column 738, just before elevMin.
    Put(rec, 547 + 48 * i, D24(a.corners[i][0]));
    Put(rec, 571 + 48 * i, D24(a.corners[i][1]));
  }
  Put(rec, 739, D24(a.elevMin));
  Put(rec, 763, D24(a.elevMax));
  Put(rec, 811, I6(0));
  Put(rec, 817, a.xRes);
  Put(rec, 829, a.yRes);
  Put(rec, 841, a.zRes);
  Put(rec, 853, I6(1) + I6(a.columns));
  rec[891] = a.datum;
  return rec;
}

// One record B in free format: header then the values.
inline std::string Profile(int column, double x, double y, const std::vector<long>& values,
                           double datum = 0) {
  std::string s = I6(1) + I6(column) + I6(long(values.size())) + I6(1) + D24(x) + D24(y) +
                  D24(datum) + D24(0) + D24(0);
  for (long v : values) s += I6(v);
  // Pads with blanks to whole 1024-byte records. The header takes 144 bytes, so 146 values fit in
  // one record and 147 need two.
  s.resize((s.size() + 1023) / 1024 * 1024, ' ');
  return s;
}

}  // namespace usgstest
