/*
 * Turns fixed-column table lines into datum records with their projection constants. The tables
 * are loaded on first need and kept both as text, for the pick list, and parsed, for the lookups.
 * DefineDatum takes the shifts and ellipsoid code from the datum table, then the axes for that
 * code, and lets SetUTMZone derive the rest, so these steps cannot change places. Its scans also
 * leave the names found in LastDatumName and LastEllipsoidName, which all callers share.
 */
#include "geodesy/datum.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "geodesy/datum_tables.h"
#include "shell/bytes.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {
namespace {

constexpr double kWGS84A = 6378137.0;
constexpr double kWGS84InvF = 298.257223563;

std::vector<std::string> gDatumTable;
std::vector<std::string> gEllipsoidTable;
bool gTablesLoaded = false;
// The tables' usable lines parsed once per load: lookups scan these instead
// of parsing every line again.
std::vector<DatumLine> gParsedDatums;
std::vector<EllipsoidLine> gParsedEllipsoids;

// Writes `text` into `line` starting at 1-based column `col`, padding with
// blanks as needed.
void PutAt(std::string& line, std::size_t col, const std::string& text) {
  // The line is widened first so that replace overwrites in place and never shifts columns already
  // set. A text longer than its field runs into the next one.
  if (line.size() < col - 1 + text.size()) line.resize(col - 1 + text.size(), ' ');
  line.replace(col - 1, text.size(), text);
}

// The columns must match those ParseDatumLine reads. A name may have at most 27 characters: with
// its closing quote it then just fills columns 8 to 35, and the parser drops the last character as
// that quote. The ax, ay and az fields are written but not parsed.
std::string DatumLineText(const char* code, const char* name, const char* ellipsoid, int dx,
                          int ax, int dy, int ay, int dz, int az) {
  std::string l;
  PutAt(l, 1, code);
  PutAt(l, 7, std::string("\"") + name + "\"");
  PutAt(l, 40, ellipsoid);
  PutAt(l, 43, IntToText(dx, 4));
  PutAt(l, 48, IntToText(ax, 4));
  PutAt(l, 53, IntToText(dy, 4));
  PutAt(l, 58, IntToText(ay, 4));
  PutAt(l, 64, IntToText(dz, 4));
  PutAt(l, 69, IntToText(az, 4));
  return l;
}

// Columns match ParseEllipsoidLine, which reads a and invF but not b.
std::string EllipsoidLineText(const char* name, const char* code, const char* a, const char* b,
                              const char* invF) {
  std::string l;
  PutAt(l, 1, name);
  PutAt(l, 41, code);
  PutAt(l, 44, a);
  PutAt(l, 56, b);
  PutAt(l, 69, invF);
  return l;
}

// Built in so that the program works without the table files.
std::vector<std::string> BuiltInDatumLines() {
  return {
      DatumLineText("WGS84", "WORLD GEODETIC SYSTEM, 1984", "WE", 0, 2, 0, 2, 0, 2),
      DatumLineText("WGS72", "WORLD GEODETIC SYSTEM, 1972", "WD", 0, 2, 0, 2, 0, 2),
      DatumLineText("NAR-C", "NORTH AMERICAN 1983, CONUS", "RF", 0, 2, 0, 2, 0, 2),
      DatumLineText("NAS-C", "NORTH AMERICAN 1927, CONUS", "CC", -8, 5, 160, 5, 176, 6),
  };
}

std::vector<std::string> BuiltInEllipsoidLines() {
  return {
      EllipsoidLineText("WGS 72", "WD", "6378135", "6356750.520", "298.26"),
      EllipsoidLineText("WGS 84", "WE", "6378137", "6356752.3142", "298.257223563"),
      EllipsoidLineText("Clarke 1866", "CC", "6378206.4", "6356583.800", "294.9786982"),
      EllipsoidLineText("GRS 80", "RF", "6378137", "6356752.3141", "298.257222101"),
  };
}

// Columns are 1-based and inclusive; a column range past the end of the line
// gives what is there.
std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
  // substr throws when its start lies past the end, so short lines leave here; a count that
  // reaches too far is simply clipped.
  if (line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

int FieldToInt(const std::string& field) {
  std::string t = Trim(field);
  if (t.empty()) return 0;
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  if (*end != '\0') return 0;
  // The shifts are stored as 16-bit integers in tDatumRecord, so a value that would not fit counts
  // as 0, just like an empty field or one with trailing text.
  if (v < -32768 || v > 32767) return 0;
  return int(v);
}

double FieldToReal(const std::string& field) {
  std::string t = RemoveBlanks(field);
  if (t.empty()) return 0;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // The 0 returned for bad input makes ParseEllipsoidLine reject the whole line.
  if (*end != '\0' || !std::isfinite(v)) return 0;
  return v;
}

// Keeps the usable lines of a text file; a CR left by another system's line
// ends is dropped.
bool LoadLines(const std::string& path, bool (*usable)(const std::string&),
               std::vector<std::string>& out) {
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (usable(line)) out.push_back(line);
  }
  // Any file that opens counts as loaded, even with no usable line in it; the built-in ellipsoids
  // step in only when this returns false.
  return true;
}

bool UsableDatumLine(const std::string& l) {
  DatumLine d;
  return ParseDatumLine(l, d);
}
bool UsableEllipsoidLine(const std::string& l) {
  EllipsoidLine e;
  return ParseEllipsoidLine(l, e);
}

void EnsureTables() {
  if (!gTablesLoaded) InitDatumTables();
}

// Scans every line; the last match wins, so a line of the table file
// overrides a built-in line of the same code.
bool ScanDatumTable(const std::string& code, tDatumRecord& r) {
  bool found = false;
  for (const DatumLine& d : gParsedDatums) {
    if (d.code != code) continue;
    found = true;
    LastDatumName = d.longName;
    r.datumCode = code.substr(0, 5);
    r.dX = std::int16_t(d.dX);
    r.dY = std::int16_t(d.dY);
    r.dZ = std::int16_t(d.dZ);
    r.ellipsoidCode = d.ellipsoidCode;
  }
  return found;
}

// Searches for the ellipsoidCode already in the record, so ScanDatumTable has to run first.
// Without a match the record keeps its old axes, and the caller must deal with that.
bool ScanEllipsoidTable(tDatumRecord& r) {
  bool found = false;
  for (const EllipsoidLine& e : gParsedEllipsoids) {
    if (e.code != r.ellipsoidCode) continue;
    found = true;
    r.a = e.a;
    r.invFlattening = e.invFlattening;
    LastEllipsoidName = e.name;
  }
  return found;
}

// Reads no table: only the zone is set here, the axes are the record's defaults. InitDatumTables
// later redefines WGS84Datum with the zone from the settings.
tDatumRecord BuiltInWGS84Record() {
  tDatumRecord r;
  SetUTMZone(r, 11);
  return r;
}

}  // namespace

tDatumRecord WGS84Datum = BuiltInWGS84Record();
std::string LastDatumName;
std::string LastEllipsoidName;

bool ParseDatumLine(const std::string& line, DatumLine& out) {
  // Column 67 ends the dZ field, the last one read.
  if (line.size() < 67) return false;
  out.code = Trim(Columns(line, 1, 5));
  if (out.code.empty()) return false;
  std::string name = TrimRight(Columns(line, 8, 35));
  if (!name.empty()) name.pop_back();  // the closing quote
  out.longName = name;
  // Kept untrimmed, as ParseEllipsoidLine keeps its code, because the two are compared character
  // by character.
  out.ellipsoidCode = Columns(line, 40, 41);
  out.dX = FieldToInt(Columns(line, 43, 46));
  out.dY = FieldToInt(Columns(line, 53, 56));
  out.dZ = FieldToInt(Columns(line, 64, 67));
  return true;
}

bool ParseEllipsoidLine(const std::string& line, EllipsoidLine& out) {
  // Column 69 is where the inverse flattening starts; the number may end before column 81.
  if (line.size() < 69) return false;
  out.name = TrimRight(Columns(line, 1, 40));
  out.code = Columns(line, 41, 42);
  out.a = FieldToReal(Columns(line, 44, 55));
  out.invFlattening = FieldToReal(Columns(line, 69, 81));
  // An axis or flattening that is not a positive number would divide by
  // zero in every formula downstream; such a line is not an ellipsoid.
  return out.a > 0 && out.invFlattening > 0;
}

void LoadDatumTables(const std::string& datumFile, const std::string& ellipsoidFile) {
  // Set before anything is loaded: InitDatumTables calls DefineDatum after this, whose
  // EnsureTables would otherwise start the initialisation again.
  gTablesLoaded = true;
  gDatumTable.clear();
  gEllipsoidTable.clear();
  if (!LoadLines(datumFile, UsableDatumLine, gDatumTable)) LogLine("Datum file missing");
  std::vector<std::string> builtIn = BuiltInDatumLines();
  // Built-in lines go in front because the last match wins in a scan. They are present whether or
  // not the file was read, so WGS84 can always be found.
  gDatumTable.insert(gDatumTable.begin(), builtIn.begin(), builtIn.end());
  if (!LoadLines(ellipsoidFile, UsableEllipsoidLine, gEllipsoidTable)) {
    LogLine("Ellipsoid file missing");
    gEllipsoidTable = BuiltInEllipsoidLines();
  }
  gParsedDatums.clear();
  for (const std::string& line : gDatumTable)
    if (DatumLine d; ParseDatumLine(line, d)) gParsedDatums.push_back(std::move(d));
  gParsedEllipsoids.clear();
  for (const std::string& line : gEllipsoidTable)
    if (EllipsoidLine e; ParseEllipsoidLine(line, e)) gParsedEllipsoids.push_back(std::move(e));
}

void InitDatumTables() {
  LoadDatumTables(FindDataFile("GT_datum.dat"), FindDataFile("GT_ellip.dat"));
  // Needs the parsed tables, so it follows the load.
  DefineDatum("WGS84", Settings().DefaultUTMZone, WGS84Datum);
}

const std::vector<std::string>& DatumTable() {
  EnsureTables();
  return gDatumTable;
}

const std::vector<std::string>& EllipsoidTable() {
  EnsureTables();
  return gEllipsoidTable;
}

// Requires a positive axis and inverse flattening in the record, since everything below derives
// from them. Call it again after changing either, not just for a new zone.
void SetUTMZone(tDatumRecord& r, int zone) {
  r.zone = std::uint8_t(zone);
  const long double f = 1.0L / r.invFlattening;
  const long double e2 = f * (2 - f);
  const long double e4 = e2 * e2, e6 = e4 * e2;
  const long double a = r.a;
  r.e2 = double(e2);
  r.ep2 = double(e2 / (1 - e2));
  r.k0 = 0.9996;
  r.lat0 = 0;
  // e0a to e3a are the meridian arc coefficients, a series in e2 cut after e6; the decimals are
  // exact fractions such as 3/64 = 0.046875 and 45/1024 = 0.0439453125. Long double limits
  // rounding before the results are stored as double.
  r.e0a = double(a * (1 - 0.25L * e2 - 0.046875L * e4 - 0.01953125L * e6));
  r.e1a = double(a * (0.375L * e2 + 0.09375L * e4 + 0.0439453125L * e6));
  r.e2a = double(a * (0.05859375L * e4 + 0.0439453125L * e6));
  r.e3a = double(a * (0.011393229166666666667L * e6));
  const long double p0 = r.lat0;
  // With lat0 at 0 each term vanishes and m0 is 0; the full sum matters only for another origin
  // latitude.
  r.m0 = double(r.e0a * p0 - r.e1a * std::sin(2 * p0) + r.e2a * std::sin(4 * p0) -
                r.e3a * std::sin(6 * p0));
  // Zones are 6 degrees wide: zone 11 gives 66 - 183 = -117 degrees, zone 31 gives 3.
  r.centralMeridian = (6.0 * zone - 183.0) * kDegToRad;
  r.tmSeries = MakeKrugerSeries(r.a, r.e2);
}

// Leaves the record complete in every case: an unknown datum becomes WGS84 after a message to the
// user, and a missing ellipsoid is replaced with a log line only.
void DefineDatum(const std::string& code, int zone, tDatumRecord& r) {
  EnsureTables();
  std::string c = Trim(code);
  if (!ScanDatumTable(c, r)) {
    ShowInfo("\"" + c + "\" invalid datum.  Reverting to WGS84.");
    c = "WGS84";
    ScanDatumTable(c, r);
  }
  if (!ScanEllipsoidTable(r)) {
    // A record left with another datum's axes (or none) would be silently
    // wrong; WGS 84 is the least surprising stand-in.
    LogLine("Ellipsoid " + r.ellipsoidCode + " of datum " + c + " missing, using WGS 84");
    r.ellipsoidCode = "WE";
    r.a = kWGS84A;
    r.invFlattening = kWGS84InvF;
    LastEllipsoidName = "WGS 84";
  }
  SetUTMZone(r, zone);
}

// Takes the last match like ScanDatumTable, but leaves LastDatumName alone; an unknown code gives
// an empty name.
std::string DatumNameOf(const std::string& code) {
  EnsureTables();
  std::string c = Trim(code), name;
  for (const DatumLine& d : gParsedDatums)
    if (d.code == c) name = d.longName;
  return name;
}

std::vector<std::string> DatumPickList() {
  std::vector<std::string> items;
  // Columns 1 to 39 hold the code and quoted name, ending just before the ellipsoid code.
  for (const std::string& line : DatumTable()) items.push_back(line.substr(0, 39));
  return items;
}

bool PickDatumCode(const std::string& prompt, std::string& code) {
  std::vector<std::string> items = DatumPickList();
  const std::string current = Trim(code);
  int index = 1;
  // The list index is 1-based. A code that is not in the table leaves the first item preselected.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (Trim(items[i].substr(0, 5)) == current) index = int(i) + 1;
  if (!PickFromList(prompt, index, items, true)) return false;
  if (index < 1 || index > int(items.size())) return false;
  code = Trim(items[std::size_t(index) - 1].substr(0, 5));
  return true;
}

// The offsets are a stored layout shared with DecodeDatumPrefix, so both must change together.
// Each string takes one byte more than its capacity: 5 characters at 22 put the next field at 28.
void EncodeDatumPrefix(const tDatumRecord& r, std::uint8_t* out) {
  bytes::PutF64LE(out + 0, r.a);
  bytes::PutF64LE(out + 8, r.invFlattening);
  bytes::PutI16LE(out + 16, r.dX);
  bytes::PutI16LE(out + 18, r.dY);
  bytes::PutI16LE(out + 20, r.dZ);
  bytes::PutCountedString(out + 22, 5, r.datumCode);
  bytes::PutCountedString(out + 28, 2, r.ellipsoidCode);
}

// Restores only the stored fields. The eccentricity, arc coefficients and central meridian keep
// their old values until SetUTMZone is called.
void DecodeDatumPrefix(const std::uint8_t* in, tDatumRecord& r) {
  r.a = bytes::F64LE(in + 0);
  r.invFlattening = bytes::F64LE(in + 8);
  r.dX = bytes::I16LE(in + 16);
  r.dY = bytes::I16LE(in + 18);
  r.dZ = bytes::I16LE(in + 20);
  r.datumCode = bytes::CountedString(in + 22, 5);
  r.ellipsoidCode = bytes::CountedString(in + 28, 2);
}

}  // namespace tv
