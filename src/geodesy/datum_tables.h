// Parsing of the fixed-column lines of the datum and ellipsoid tables, and
// loading the tables from chosen files (tests use this to start from a known
// state; the program calls InitDatumTables).
#pragma once

#include <string>

namespace tv {

// Replaces both tables: lines of `datumFile` after the built-in datums, and
// the lines of `ellipsoidFile`, or the built-in ellipsoids when that file is
// missing. An empty name counts as missing. Logs "Datum file missing" /
// "Ellipsoid file missing" as the start-up does.
void LoadDatumTables(const std::string& datumFile, const std::string& ellipsoidFile);

struct DatumLine {
  std::string code;           // columns 1-5, trimmed
  std::string longName;       // columns 8-35 without the closing quote
  std::string ellipsoidCode;  // columns 40-41
  int dX = 0, dY = 0, dZ = 0; // columns 43-46, 53-56, 64-67
};
struct EllipsoidLine {
  std::string name;  // columns 1-40, trailing blanks removed
  std::string code;  // columns 41-42
  double a = 0, invFlattening = 0;
};

// False for lines too short to hold every column that is read.
bool ParseDatumLine(const std::string& line, DatumLine& out);
bool ParseEllipsoidLine(const std::string& line, EllipsoidLine& out);

}  // namespace tv
