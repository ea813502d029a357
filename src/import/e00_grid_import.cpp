#include "import/e00_grid_import.h"

#include <algorithm>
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
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr double kE00MissingAbove = 32000;  // |value| at or past it is missing

// A fixed-width real of the line, 1-based columns; false when blank or not
// a number.
bool FieldReal(const std::string& line, std::size_t first, std::size_t width, double& v) {
  // Past the end of a short line there is no field; without this test substr would throw for a
  // start beyond the line.
  if (first - 1 >= line.size()) return false;
  std::string t = Trim(line.substr(first - 1, width));
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  // The number must fill the whole trimmed field, so "12x" is refused, and so are the "inf" and
  // "nan" that strtod accepts. v may have been overwritten even when the result is false.
  return *end == 0 && std::isfinite(v);
}

struct tE00Grid {
  long long cols = 0, rows = 0;
  int precision = 2;  // 2 single (5 values of 14 characters a line), 3 double (3 of 21)
  bool hasNoData = false;
  double noData = 0;
  double dx = 0, dy = 0, xmin = 0, ymin = 0;
};

// Calls sink(col, rowFromSouth, value) for every value of the grid that is
// not missing, from the first data line (the fifth after the GRD line) on;
// `f` is left after the grid. Empty when the whole grid read, else why not.
template <class Sink>
std::string ForEachE00Value(tInputFile& f, const tE00Grid& g, std::size_t firstDataLine,
                            const std::string& caption, Sink&& sink) {
  std::string line;
  if (!f.Seek(0)) return "The E00 file cannot be read again";
  for (std::size_t i = 0; i < firstDataLine; ++i) f.Line(line, 1024);
  const int perLine = g.precision == 3 ? 3 : 5;
  const std::size_t width = g.precision == 3 ? 21 : 14;
  tProgressScope progress(caption);
  std::string why;
  for (long long i = 0; why.empty() && i < g.rows; ++i) {
    if (i % 100 == 0) SetProgress(double(i) / g.rows);
    const int row = int(g.rows - 1 - i);
    long long col = 0;
    while (why.empty() && col < g.cols) {
      if (!f.Line(line, 1024) || line.compare(0, 3, "EOG") == 0) {
        why = "The E00 grid ends in row " + IntToText(i + 1);
        break;
      }
      for (int k = 0; k < perLine && col < g.cols; ++k, ++col) {
        double v = 0;
        if (!FieldReal(line, std::size_t(k) * width + 1, width, v)) {
          why = "E00 value " + IntToText(col + 1) + " of row " + IntToText(i + 1) + " does not read";
          break;
        }
        const bool missing = std::fabs(v) >= kE00MissingAbove ||
                             (g.hasNoData && std::fabs(v - g.noData) <= 1e-6 * std::fabs(g.noData));
        if (!missing) sink(int(col), row, v);
      }
    }
  }
  return why;
}

// The lines of the PRJ section that follows the grid ("PRJ  2" to "EOP"),
// joined; empty when the file has none before its end ("EOS"). A file
// that ends before either line is cut short: its projection, datum and
// height unit may be among the lines lost.
struct tPRJSection {
  std::string text;
  bool cutShort = false;
};

tPRJSection ReadPRJSection(tInputFile& f) {
  constexpr int kLinesSearched = 100000;  // other sections may come first
  constexpr std::size_t kLongestSection = 65536;
  std::string line;
  tPRJSection section;
  bool inside = false;
  for (int n = 0; n < kLinesSearched; ++n) {
    if (!f.Line(line, 1024)) {
      section.cutShort = true;
      break;
    }
    if (!inside) {
      if (line.compare(0, 3, "EOS") == 0) break;
      inside = line.compare(0, 3, "PRJ") == 0;
      continue;
    }
    if (line.compare(0, 3, "EOP") == 0) return section;
    section.text += line + "\n";
    if (section.text.size() > kLongestSection) break;
  }
  if (!inside) section.text.clear();
  return section;
}

}  // namespace

tReadResult ReadE00Grid(tDEMDataSet& dem, const std::string& file, const tE00GridOptions& options) {
  tInputFile f(file);
  if (!f) return tReadResult::Failed("Can't open: " + file);
  std::vector<std::string> head;
  std::string line;
  while (head.size() < 10 && f.Line(line, 1024)) head.push_back(line);
  if (!head.empty() && head[0].compare(0, 6, "EXP  1") == 0)
    return tReadResult::Failed("Compressed E00 files (\"EXP  1\") are not read; export the grid uncompressed");
  std::size_t grd = head.size();
  for (std::size_t i = 0; i < head.size(); ++i)
    if (head[i].compare(0, 3, "GRD") == 0) {
      grd = i;
      break;
    }
  // The lines up to the end of the GRD header describe the file; the
  // heights after them are not worth a line each in the message list.
  const std::size_t shown = std::min(head.size(), grd + 5);
  for (std::size_t i = 0; i < shown; ++i) AddMessage(head[i]);
  if (grd + 3 >= head.size()) return tReadResult::Failed("No GRD section in the first lines of the E00 file");
  tE00Grid g;
  if (head[grd].size() >= 6 && head[grd][5] == '3') g.precision = 3;
  const std::string& dims = head[grd + 1];
  double c = 0, r = 0;
  if (!FieldReal(dims, 1, 10, c) || !FieldReal(dims, 11, 10, r))
    return tReadResult::Failed("E00 grid size line \"" + dims + "\" does not read");
  // Counts past any grid's size are refused below without converting them.
  g.cols = c >= 0 && c <= 1e9 ? (long long)c : -1;
  g.rows = r >= 0 && r <= 1e9 ? (long long)r : -1;
  g.hasNoData = FieldReal(dims, 23, 21, g.noData);
  constexpr std::size_t w = 21;  // header reals are 21 wide in either precision
  if (!FieldReal(head[grd + 2], 1, w, g.dx) || !FieldReal(head[grd + 2], 22, w + 1, g.dy) ||
      !FieldReal(head[grd + 3], 1, w, g.xmin) || !FieldReal(head[grd + 3], 22, w + 1, g.ymin))
    return tReadResult::Failed("E00 grid spacing or corner does not read");
  if (g.cols < 2 || g.rows < 2 || g.cols > kMaxDEMColumns || g.rows > kMaxDEMRows)
    return tReadResult::Failed("E00 grid of " + IntToText(g.cols) + " by " + IntToText(g.rows) +
                               " points is outside 2 to 8401");
  const int perLine = g.precision == 3 ? 3 : 5;
  const std::size_t width = g.precision == 3 ? 21 : 14;
  const long long linesPerRow = (g.cols + perLine - 1) / perLine;
  // Each row takes whole lines of `width` characters and a line end.
  if (!CheckGridFit({linesPerRow, g.rows, (long long)(width + 1), 0}, FileSize(file)).fits)
    return tReadResult::Failed("The E00 file is too short for its grid");

  // The grid is read once before anything is allocated: it must be
  // complete, and its range picks the unit the heights are stored in.
  const std::size_t firstDataLine = grd + 5;
  double largestAbs = 0;
  std::string why = ForEachE00Value(f, g, firstDataLine, "Checking " + SplitPath(file).name,
                                    [&](int, int, double v) { largestAbs = std::max(largestAbs, std::fabs(v)); });
  if (!why.empty()) return tReadResult::Failed(why);
  const tPRJSection prj = ReadPRJSection(f);
  if (prj.cutShort)
    return tReadResult::Failed("The E00 file ends before its closing EOS line (is it cut short?)");
  const std::string& prjText = prj.text;
  const tGridProjection proj = ParseGridProjection(prjText);
  using Kind = tGridProjection::Kind;
  if (!prjText.empty()) AddMessage("Projection in the PRJ section: " + DescribeGridProjection(proj));
  if (proj.kind == Kind::Other) AddMessage("The PRJ section is not used: " + proj.problem);
  if (proj.datumIndex < 0 && !proj.datumText.empty())
    AddMessage("The datum " + proj.datumText + " is not one a DEM header names");

  // The corner is the outer edge of the south-west cell; the grid point is
  // half a cell in. Without a stated projection, coordinates that fit
  // degrees with a spacing below one are taken as geographic (the header
  // editor can change it).
  const double x = g.xmin + g.dx / 2, y = g.ymin + g.dy / 2;
  const bool geographic = proj.kind == Kind::Geographic ||
                          (proj.kind != Kind::UTM && g.dx < 1 && std::fabs(x) <= 360 && std::fabs(y) <= 90);
  const tSpacingChoice sp =
      ChooseSpacingUnits(g.dx, g.dy, geographic, int(g.cols), int(g.rows), x, y);
  if (!sp.ok) return tReadResult::Failed(sp.failure);
  if (!sp.exact) AddMessage(sp.note);

  tDEMHeader& h = dem.DEMHeader;
  dem.DEMName = SplitPath(file).name;
  h.DatumIndex = std::uint8_t(proj.datumIndex >= 0 ? proj.datumIndex : kDatumWGS84);
  h.SetDatumCode(DatumCodeOfIndex(h.DatumIndex));
  h.GridKind = geographic ? kLatLongBasedGrid : kUTMBasedGrid;
  h.Hemisphere = proj.south ? 'S' : 'N';
  if (geographic) {
    h.UTMZone = std::uint8_t(UTMZoneOfLongitude(x + 0.05));
  } else {
    std::uint8_t zone = std::uint8_t(proj.kind == Kind::UTM ? proj.zone : 0);
    if (zone == 0) {
      zone = options.utmZone != 0 ? options.utmZone
                                  : std::uint8_t(std::clamp<int>(Settings().DefaultUTMZone, 1, 60));
      if (options.askZone && !options.askZone(zone)) return tReadResult::Failed();
    }
    if (zone < 1 || zone > 60) return tReadResult::Failed("UTM zone " + IntToText(zone) + " is not 1 to 60");
    h.UTMZone = zone;
  }
  if (!ApplySpacingChoice(h, sp, x, y))
    return tReadResult::Failed("The E00 grid corner does not fit a DEM header");
  h.ColCount = std::int16_t(g.cols);
  h.RowCount = std::int16_t(g.rows);
  bool feet = options.feet;
  if (options.askFeet && !options.askFeet(feet)) return tReadResult::Failed();
  const double sourceMetres = SourceMetresPerUnit(feet);
  h.ZUnits = ChooseHeightScale(0, largestAbs * sourceMetres).zUnits;
  // Cancel in the header review stops the import; nothing is written.
  if (options.reviewHeader && !options.reviewHeader(h)) {
    LogLine("Import cancelled in the header editor");
    return tReadResult::Failed();
  }
  if (h.ColCount != g.cols || h.RowCount != g.rows)
    return tReadResult::Failed("The grid size cannot change in the header");
  if (h.GridKind == kUTMBasedGrid && (h.UTMZone < 1 || h.UTMZone > 60))
    return tReadResult::Failed("UTM zone " + IntToText(h.UTMZone) + " is not 1 to 60");
  double factor = 1;
  if (!StorageFactor(sourceMetres, h.ZUnits, factor, why)) return tReadResult::Failed(why);
  if (!dem.AllocateGrid()) return tReadResult::Failed();

  tElevScaler scaler(factor);
  why = ForEachE00Value(f, g, firstDataLine, "Reading " + SplitPath(file).name, [&](int col, int row, double v) {
    dem.Columns[std::size_t(col)][std::size_t(row)] = scaler.Store(v);
  });
  if (!why.empty()) return tReadResult::Failed(why);
  scaler.LogOutOfRange();
  if (scaler.OutOfRange() > 0) ShowInfo(OverflowReport(scaler.OutOfRange(), h.ZUnits));
  if (!ResampleIfChosen(dem, sp, why)) return tReadResult::Failed(why);
  dem.SetUpGeometry();
  dem.ComputeElevExtremes();
  AddMessage("Elev range: " + IntToText(h.ElevMin) + " to " + IntToText(h.ElevMax) + " " +
             Trim(ZUnitName(h.ZUnits)));
  return tReadResult::Loaded();
}

}  // namespace tv
