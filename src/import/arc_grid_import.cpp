#include "import/arc_grid_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/dem_dataset.h"
#include "core/height_scale.h"
#include "core/lattice_resample.h"
#include "core/open_dems.h"
#include "core/spacing_units.h"
#include "import/grid_file_support.h"
#include "import/grid_fit.h"
#include "import/grid_projection_text.h"
#include "import/height_storage.h"
#include "shell/bytes.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

// The longest axis a grid header may state; beyond it the grid is refused.
constexpr long long kMaxArcGridAxis = 10'000'000;

namespace {

// A number that may be written with a decimal comma ("0,5E+02").
bool NumberText(std::string t, double& v) {
  for (char& c : t)
    if (c == ',') c = '.';
  const char* s = t.c_str();
  char* end = nullptr;
  v = std::strtod(s, &end);
  // The whole text has to be used up by a finite number: an empty value fails because nothing was
  // read, and "12abc" because of what is left over.
  return end != s && *end == 0 && std::isfinite(v);
}

// A header count as an integer; -1 for what no count can be (huge, NaN).
long long Whole(double v) { return v >= -1e9 && v <= 1e9 ? (long long)v : -1; }

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Decimal text ("-12", "3.25", "1.5E+02") to a double with one correctly
// rounded operation: the digits form an exact integer below 2^53 and the
// power of ten is exact, so the result equals strtod's. Anything else
// (longer mantissas, large exponents, a decimal comma) is left to strtod.
bool FastDecimal(const char* p, const char* end, double& v) {
  // Powers of ten up to 1e22 are exact in a double and 1e23 is not, so the table ends here and
  // larger exponents go to strtod.
  static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  bool neg = false;
  if (p < end && (*p == '-' || *p == '+')) neg = *p++ == '-';
  std::uint64_t m = 0;
  int digits = 0, exp10 = 0;
  bool any = false;
  while (p < end && *p >= '0' && *p <= '9') {
    if (digits < 18) {
      m = m * 10 + std::uint64_t(*p - '0');
      // Leading zeros are not counted, as m is still 0. At most 18 digits are taken, which keeps m
      // far below the 64-bit limit.
      if (m) ++digits;
    } else {
      return false;
    }
    any = true;
    ++p;
  }
  if (p < end && *p == '.') {
    ++p;
    while (p < end && *p >= '0' && *p <= '9') {
      if (digits >= 18) return false;
      m = m * 10 + std::uint64_t(*p - '0');
      if (m) ++digits;
      // Each digit after the point lowers the exponent by one, so "3.25" becomes m = 325 with
      // exp10 = -2.
      --exp10;
      any = true;
      ++p;
    }
  }
  if (!any) return false;
  if (p < end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
    ++p;
    bool eneg = false;
    if (p < end && (*p == '-' || *p == '+')) eneg = *p++ == '-';
    int e = 0;
    const char* first = p;
    while (p < end && *p >= '0' && *p <= '9' && e < 1000) e = e * 10 + (*p++ - '0');
    if (p == first) return false;
    // The written exponent is added to the one from the fraction: "1.5E+02" has m = 15 and exp10 =
    // -1 + 2 = 1, which gives 150.
    exp10 += eneg ? -e : e;
  }
  // Characters left over mean the text is not plain decimal. Past 2^53 the integer may not fit a
  // double exactly, and then the multiplication or division below would round a second time.
  if (p != end || m > (std::uint64_t(1) << 53) || exp10 < -22 || exp10 > 22) return false;
  double d = double(m);
  d = exp10 < 0 ? d / kPow10[-exp10] : d * kPow10[exp10];
  v = neg ? -d : d;
  return true;
}

// The numbers of a text grid after its header, read straight from the bytes
// (a fast path for ".", and "," as the decimal sign when the file uses it).
class tNumberScanner {
public:
  tNumberScanner(const char* p, const char* end, bool decimalComma)
      : p_(p), end_(end), comma_(decimalComma) {}
  // Gives the next number, or false both at the end of the data and at a token that is no number;
  // Failed tells the two apart. Without a decimal comma a comma separates values just as a blank
  // does, so "1,2" is two numbers. With one it belongs to the token, and "1,2" is 1.2.
  bool Next(double& v) {
    while (p_ < end_ && (Blank(*p_) || (!comma_ && *p_ == ','))) ++p_;
    if (p_ >= end_) return false;
    const char* start = p_;
    while (p_ < end_ && !Blank(*p_) && (comma_ || *p_ != ',')) ++p_;
    std::size_t n = std::size_t(p_ - start);
    if (n == 0 || n > 63) return Bad();
    if (FastDecimal(start, p_, v)) return true;
    // strtod needs a terminating zero, which the mapped bytes do not have after a token, so the
    // token is copied. The limit of 63 characters leaves room for that zero.
    char buf[64];
    std::memcpy(buf, start, n);
    buf[n] = 0;
    if (comma_)
      for (std::size_t i = 0; i < n; ++i)
        if (buf[i] == ',') buf[i] = '.';
    char* e = nullptr;
    v = std::strtod(buf, &e);
    if (e != buf + n) return Bad();
    return true;
  }
  bool Failed() const { return failed_; }

private:
  static bool Blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v'; }
  bool Bad() {
    failed_ = true;
    return false;
  }
  const char* p_;
  const char* end_;
  bool comma_;
  bool failed_ = false;
};

}  // namespace

bool ParseArcGridHeader(const std::string& text, tArcGridHeader& h, std::string& why,
                        std::size_t& dataOffset) {
  bool haveCols = false, haveRows = false, haveX = false, haveY = false, haveCell = false;
  bool xCentre = false, yCentre = false, upperLeft = false, haveCellY = false;
  long long bits = 32, bands = 1;
  std::string pixelType;
  std::size_t pos = 0;
  h.headerLines = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find_first_of("\r\n", pos);
    if (eol == std::string::npos) eol = text.size();
    const std::string line = Trim(text.substr(pos, eol - pos));
    std::size_t next = eol;
    while (next < text.size() && (text[next] == '\r' || text[next] == '\n')) ++next;
    if (line.empty()) {
      pos = next;
      continue;
    }
    const std::size_t blank = line.find_first_of(" \t");
    const std::string key = Lower(line.substr(0, blank));
    if (key.empty() || !(std::isalpha(static_cast<unsigned char>(key[0])))) break;  // data starts
    const std::string value = blank == std::string::npos ? "" : Trim(line.substr(blank));
    double v = 0;
    const bool num = NumberText(value, v);
    if (value.find(',') != std::string::npos && value.find('.') == std::string::npos)
      h.decimalComma = true;
    if (key == "ncols") haveCols = num, h.cols = Whole(v);
    else if (key == "nrows") haveRows = num, h.rows = Whole(v);
    else if (key == "xllcorner" || key == "xllcenter") haveX = num, h.x = v, xCentre = key == "xllcenter";
    else if (key == "yllcorner" || key == "yllcenter") haveY = num, h.y = v, yCentre = key == "yllcenter";
    else if (key == "ulxmap") haveX = num, h.x = v, upperLeft = true;
    else if (key == "ulymap") haveY = num, h.y = v, upperLeft = true;
    else if (key == "cellsize" || key == "xdim") haveCell = num, h.cellSize = v;
    else if (key == "ydim") haveCellY = num, h.cellSizeY = v;
    else if (key == "nodata_value" || key == "nodata") {
      h.hasNoData = num;
      h.noData = v;
    } else if (key == "byteorder") {
      const std::string o = Lower(value);
      h.bigEndian = !(o == "lsbfirst" || o == "i" || o == "intel" || o == "lsb");
    } else if (key == "nbits") {
      bits = num ? Whole(v) : 0;
    } else if (key == "nbands") {
      bands = num ? Whole(v) : 0;
    } else if (key == "pixeltype") {
      pixelType = Lower(value);
    } else if (key == "skipbytes") {
      h.skipBytes = num && v >= 0 ? Whole(v) : -1;
    }
    ++h.headerLines;
    pos = next;
    if (h.headerLines > 64) break;
  }
  dataOffset = pos;
  if (!haveCols || !haveRows || !haveX || !haveY || !haveCell) {
    why = "The grid header lacks ncols, nrows, xllcorner, yllcorner or cellsize";
    return false;
  }
  if (!haveCellY) h.cellSizeY = h.cellSize;
  // Grids larger than a DEM holds are imported in a part or thinned; the
  // bound keeps the size arithmetic in range.
  if (h.cols < 2 || h.rows < 2 || h.cols > kMaxArcGridAxis || h.rows > kMaxArcGridAxis) {
    why = "Grid of " + IntToText(h.cols) + " by " + IntToText(h.rows) + " points is outside 2 to " +
          IntToText(kMaxArcGridAxis);
    return false;
  }
  if (!(h.cellSize > 0) || !(h.cellSizeY > 0)) {
    why = "Cell size " + RealToText(h.cellSize, -1, -6) + " is not positive";
    return false;
  }
  if (bits != 32 || bands != 1 || (!pixelType.empty() && pixelType != "float") || h.skipBytes < 0) {
    why = "Only one band of 32-bit floats is read from a float grid";
    return false;
  }
  if (upperLeft) {
    // The centre of the north-west cell.
    h.y -= h.cellSizeY * double(h.rows - 1);
    return true;
  }
  // Corners are the outer edges of the south-west cell; the DEM's corner is
  // its grid point, half a cell in.
  if (!xCentre) h.x += h.cellSize / 2;
  if (!yCentre) h.y += h.cellSizeY / 2;
  return true;
}

namespace {

// Values at or past this size are no heights (undeclared fill values of
// float files); they are left out of the range that picks the stored unit.
constexpr double kNoHeightAbove = 1e30;

// Where a grid's values are and how to walk them.
struct tArcGridSource {
  const tArcGridHeader& g;
  bool binary;
  std::string flt;         // the float file of a binary grid
  std::string_view text;   // the text grid
  std::size_t dataOffset;  // first value of a text grid
};

// Calls sink(col, rowFromSouth, value) for every value that is not the
// NODATA value, rows from the north as the file holds them. Empty when the
// whole grid read, otherwise why not.
template <class Sink>
std::string ForEachArcValue(const tArcGridSource& src, const std::string& caption, Sink&& sink) {
  const tArcGridHeader& g = src.g;
  auto store = [&](int c, int r, double v) {
    if (g.hasNoData && std::fabs(v - g.noData) <= 0.0001) return;
    sink(c, r, v);
  };
  tProgressScope progress(caption);
  std::string why;
  if (src.binary) {
    tInputFile f(src.flt);
    if (!f) why = "Can't open: " + src.flt;
    else if (g.skipBytes > 0 && !f.Seek(g.skipBytes)) why = "The .flt file is cut short";
    std::vector<std::uint8_t> row(std::size_t(g.cols) * 4);
    for (long long i = 0; why.empty() && i < g.rows; ++i) {
      if (i % 100 == 0) SetProgress(double(i) / g.rows);
      if (!f.Read(row.data(), row.size())) {
        why = "The .flt file is cut short";
        break;
      }
      const int r = int(g.rows - 1 - i);
      for (int c = 0; c < g.cols; ++c) {
        const std::uint8_t* p = &row[std::size_t(c) * 4];
        store(c, r, double(g.bigEndian ? bytes::F32BE(p) : bytes::F32LE(p)));
      }
    }
  } else {
    tNumberScanner in(src.text.data() + src.dataOffset, src.text.data() + src.text.size(), g.decimalComma);
    for (long long i = 0; why.empty() && i < g.rows; ++i) {
      if (i % 100 == 0) SetProgress(double(i) / g.rows);
      const int r = int(g.rows - 1 - i);
      for (int c = 0; c < g.cols; ++c) {
        double v = 0;
        if (!in.Next(v)) {
          why = in.Failed() ? "A grid value is not a number (row " + IntToText(i + 1) + ")"
                            : "The grid ends after " + IntToText(i) + " rows";
          break;
        }
        store(c, r, v);
      }
    }
  }
  return why;
}

// The projection file beside the grid, when there is one.
tGridProjection ProjectionBeside(const std::string& file) {
  const std::string prj = CompanionPath(file, ".prj");
  if (prj.empty()) return {};
  constexpr long long kLongestProjectionFile = 65536;
  if (FileSize(prj) > kLongestProjectionFile) {
    AddMessage(prj + " is too long for a projection file; ignored");
    return {};
  }
  std::string text;
  tInputFile f(prj);
  for (std::string line; f && f.Line(line, 4096);) text += line + "\n";
  tGridProjection p = ParseGridProjection(text);
  AddMessage("Projection in " + prj + ": " + DescribeGridProjection(p));
  return p;
}

}  // namespace

tReadResult ReadArcGrid(tDEMDataSet& dem, const std::string& file, const tArcGridOptions& options) {
  const bool binary = SplitPath(file).ext == ".HDR";
  std::string flt;
  if (binary) {
    flt = CompanionPath(file, ".flt");
    if (flt.empty()) return tReadResult::Failed("No .flt file beside the chosen .HDR");
  }
  const tMappedFile mapped(file);
  if (!mapped.data()) return tReadResult::Failed("Can't open: " + file);
  const std::string_view text = mapped.view();
  tArcGridHeader g;
  std::string why;
  std::size_t dataOffset = 0;
  if (!ParseArcGridHeader(std::string(text.substr(0, 8192)), g, why, dataOffset))
    return tReadResult::Failed(why);
  // Every value takes at least two characters, the last needing no
  // separator after it (or four bytes in a .flt).
  const bool fits = binary ? CheckGridFit({g.cols, g.rows, 4, g.skipBytes}, FileSize(flt)).fits
                           : CheckGridFit({g.cols, g.rows, 2, (long long)dataOffset}, (long long)text.size() + 1).fits;
  if (!fits)
    return tReadResult::Failed("The file is too short for " + IntToText(g.cols) + " by " +
                               IntToText(g.rows) + " values");
  AddMessage("Header for " + file);
  {
    std::size_t pos = 0;
    for (int i = 0; i < g.headerLines && pos < text.size(); ++i) {
      std::size_t eol = text.find_first_of("\r\n", pos);
      if (eol == std::string::npos) eol = text.size();
      AddMessage(std::string(text.substr(pos, eol - pos)));
      pos = eol;
      while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) ++pos;
    }
  }

  const tGridProjection proj = ProjectionBeside(file);
  // The cells kept: all, or the part named (asked for when the grid is
  // larger than a DEM holds). Kept cell (i, j from the south) of file
  // cell (c, r from the south).
  tFileGridFrame frame;
  frame.cols = g.cols, frame.rows = g.rows;
  frame.westCentre = g.x, frame.northCentre = g.y + g.cellSizeY * double(g.rows - 1);
  frame.dx = g.cellSize, frame.dy = g.cellSizeY;
  frame.geographic = proj.kind == tGridProjection::Kind::Geographic;
  tKeptCells kept;
  if (!ChooseKeptCells(options.window, frame, kMaxDEMColumns, kMaxDEMRows, kept, why)) return tReadResult::Failed(why);
  const long long step = kept.step;
  auto keptCell = [&](int c, int r, int& i, int& j) {
    const long long dc = c - kept.col0, dr = (g.rows - 1 - r) - kept.row0;
    if (dc < 0 || dr < 0 || dc % step || dr % step || dc / step >= kept.cols || dr / step >= kept.rows)
      return false;
    i = int(dc / step), j = int(kept.rows - 1 - dr / step);
    return true;
  };
  const double keptWest = kept.WestCentre(frame), keptSouth = kept.SouthCentre(frame);

  // The whole grid is read once before anything is allocated: it must be
  // complete, and its range picks the unit the heights are stored in.
  const tArcGridSource source{g, binary, flt, text, dataOffset};
  double largestAbs = 0;
  why = ForEachArcValue(source, "Checking " + SplitPath(file).name, [&](int c, int r, double v) {
    int i = 0, j = 0;
    if (!keptCell(c, r, i, j)) return;
    const double a = std::fabs(v);
    if (a > largestAbs && a < kNoHeightAbove) largestAbs = a;
  });
  if (!why.empty()) return tReadResult::Failed(why);

  if (proj.kind == tGridProjection::Kind::Other)
    AddMessage("The projection file is not used: " + proj.problem);

  tDEMHeader& h = dem.DEMHeader;
  dem.DEMName = SplitPath(file).name;
  // A .prj that names the projection decides; otherwise the caller does.
  bool utm = proj.kind == tGridProjection::Kind::UTM;
  if (!utm && proj.kind != tGridProjection::Kind::Geographic) {
    utm = options.utm;
    if (options.askUTM && !options.askUTM(utm)) return tReadResult::Failed();
  }
  const tSpacingChoice sp =
      ChooseSpacingUnits(kept.Dx(frame), kept.Dy(frame), !utm, int(kept.cols), int(kept.rows), keptWest, keptSouth);
  if (!sp.ok) return tReadResult::Failed(sp.failure);
  if (!sp.exact) AddMessage(sp.note);
  if (!ApplySpacingChoice(h, sp, keptWest, keptSouth))
    return tReadResult::Failed("The grid corner does not fit a DEM header");
  h.Hemisphere = proj.south ? 'S' : 'N';
  if (proj.datumIndex < 0 && !proj.datumText.empty())
    AddMessage("The datum " + proj.datumText + " is not one a DEM header names");
  if (utm) {
    h.GridKind = kUTMBasedGrid;
    std::uint8_t zone = std::uint8_t(proj.kind == tGridProjection::Kind::UTM ? proj.zone : 0);
    if (zone == 0) {
      zone = options.utmZone != 0 ? options.utmZone
                                  : std::uint8_t(std::clamp<int>(Settings().DefaultUTMZone, 1, 60));
      if (options.askZone && !options.askZone(zone)) return tReadResult::Failed();
    }
    if (zone < 1 || zone > 60) return tReadResult::Failed("UTM zone " + IntToText(zone) + " is not 1 to 60");
    h.UTMZone = zone;
    h.DatumIndex = std::uint8_t(proj.datumIndex >= 0 ? proj.datumIndex : kDatumWGS84);
    h.SetDatumCode(DatumCodeOfIndex(h.DatumIndex));
  } else {
    h.GridKind = kLatLongBasedGrid;
    h.DatumIndex = std::uint8_t(proj.datumIndex >= 0 ? proj.datumIndex : kDatumSphere);
    if (proj.datumIndex >= 0) h.SetDatumCode(DatumCodeOfIndex(h.DatumIndex));
    h.UTMZone = std::uint8_t(UTMZoneOfLongitude(keptWest + 0.05));
  }
  h.ColCount = std::int16_t(kept.cols);
  h.RowCount = std::int16_t(kept.rows);
  // A multiplier names the stored unit; 0 leaves it to the heights' range.
  double multiplier = options.zMultiplier;
  if (options.askZMultiplier && !options.askZMultiplier(multiplier)) return tReadResult::Failed();
  bool feet = options.feet;
  if (options.askFeet && !options.askFeet(feet)) return tReadResult::Failed();
  const double sourceMetres = SourceMetresPerUnit(feet);
  if (multiplier == 0) {
    h.ZUnits = ChooseHeightScale(0, largestAbs * sourceMetres).zUnits;
  } else if (!ZUnitsOfMultiplier(multiplier, h.ZUnits, why)) {
    return tReadResult::Failed(why);
  }
  // Cancel in the header review stops the import; nothing is written.
  if (options.reviewHeader && !options.reviewHeader(h)) {
    LogLine("Import cancelled in the header editor");
    return tReadResult::Failed();
  }
  if (h.ColCount != kept.cols || h.RowCount != kept.rows)
    return tReadResult::Failed("The grid size cannot change in the header");
  if (h.GridKind == kUTMBasedGrid && (h.UTMZone < 1 || h.UTMZone > 60))
    return tReadResult::Failed("UTM zone " + IntToText(h.UTMZone) + " is not 1 to 60");
  double factor = 1;
  if (!StorageFactor(sourceMetres, h.ZUnits, factor, why)) return tReadResult::Failed(why);
  AddMessage("Heights stored in " + HeightUnitWords(h.ZUnits));
  if (!dem.AllocateGrid()) return tReadResult::Failed();

  tElevScaler scaler(factor);
  why = ForEachArcValue(source, "Reading " + SplitPath(file).name, [&](int c, int r, double v) {
    int i = 0, j = 0;
    if (keptCell(c, r, i, j)) dem.Columns[std::size_t(i)][std::size_t(j)] = scaler.Store(v);
  });
  if (!why.empty()) return tReadResult::Failed(why);
  scaler.LogOutOfRange();
  if (scaler.OutOfRange() > 0) ShowInfo(OverflowReport(scaler.OutOfRange(), h.ZUnits));
  if (!ResampleIfChosen(dem, sp, why)) return tReadResult::Failed(why);
  LogLine("  DEM read OK");
  return tReadResult::Loaded();
}

}  // namespace tv
