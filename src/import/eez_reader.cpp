#include "import/eez_reader.h"

#include <cmath>
#include <cstdlib>

#include "core/dem_dataset.h"
#include "core/lattice_resample.h"
#include "core/spacing_units.h"
#include "import/grid_file_support.h"
#include "import/grid_fit.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

// The leading number of a header line (the rest of the line is a comment
// such as "<IROW>").
bool LeadingNumber(const std::string& line, double& v) {
  const char* s = line.c_str();
  char* end = nullptr;
  v = std::strtod(s, &end);
  return end != s && std::isfinite(v);
}

bool NumbersOf(const std::string& line, double* out, int n) {
  const char* s = line.c_str();
  for (int i = 0; i < n; ++i) {
    char* end = nullptr;
    out[i] = std::strtod(s, &end);
    if (end == s || !std::isfinite(out[i])) return false;
    s = end;
  }
  return true;
}

}  // namespace

tReadResult ReadEEZFile(tDEMDataSet& dem, const std::string& path) {
  LogLine("Try open NOAA EEZ file " + path);
  tInputFile pru(path);
  if (!pru) return tReadResult::NotThisFormat();
  std::string line;
  bool found = false;
  for (int n = 0; n < 100000 && pru.Line(line, 4096); ++n)
    if (line.size() >= 28 && line.compare(22, 6, "<IROW>") == 0) {
      found = true;
      break;
    }
  if (!found) return RefuseGrid("No \"<IROW>\" line in the EEZ header");
  double v[5];
  for (int i = 0; i < 5; ++i) {
    if (i > 0 && !pru.Line(line, 4096)) return RefuseGrid("EEZ header is cut short");
    if (!LeadingNumber(line, v[i])) return RefuseGrid("EEZ header line \"" + line + "\" holds no number");
  }
  const double rows = v[0], cols = v[1], missing = v[4];
  for (int i = 0; i < 4; ++i)
    if (!pru.Line(line, 4096)) return RefuseGrid("EEZ header is cut short");
  double x = 0, y = 0, sp[3];
  if (!pru.Line(line, 4096) || !LeadingNumber(line, x) || !pru.Line(line, 4096) ||
      !LeadingNumber(line, y) || !pru.Line(line, 4096) || !NumbersOf(line, sp, 3))
    return RefuseGrid("EEZ header corner or spacing missing");
  if (cols != std::floor(cols) || rows != std::floor(rows) || cols < 2 || rows < 2 ||
      cols > kMaxDEMColumns || rows > kMaxDEMRows)
    return RefuseGrid("EEZ grid of " + RealToText(cols, -1, -3) + " by " + RealToText(rows, -1, -3) +
                      " points is outside 2 to 8401");
  const tSpacingChoice c = ChooseSpacingUnits(sp[0], sp[1], false, int(cols), int(rows), x, y);
  if (!c.ok) return RefuseGrid(c.failure);
  if (!c.exact) AddMessage(c.note);
  tDEMHeader& h = dem.DEMHeader;
  if (!ApplySpacingChoice(h, c, x, y)) return RefuseGrid("EEZ corner does not fit");
  if (!(sp[2] >= 1 && sp[2] <= 60)) return RefuseGrid("EEZ UTM zone " + RealToText(sp[2], -1, -3) + " is not 1 to 60");
  h.UTMZone = std::uint8_t(sp[2]);
  h.DatumIndex = kDatumNAD83;
  h.SetDatumCode("WGS84");
  h.ZUnits = kZMetres;
  dem.DEMFileName = path;
  dem.DEMName = SplitPath(path).name;

  const std::string data = CompanionPath(path, ".DAT");
  if (data.empty()) return RefuseGrid("No .DAT file beside " + path);
  // Each value takes at least a digit and a line end.
  if (!CheckGridFit({(long long)cols, (long long)rows, 2, 0}, FileSize(data)).fits)
    return RefuseGrid("EEZ data file " + data + " is too short for " + RealToText(cols, -1, 0) +
                      " by " + RealToText(rows, -1, 0) + " values");
  if (tReadResult ready = PrepareGrid(dem, (long long)cols, (long long)rows); !ready.IsLoaded()) return ready;
  if (!WantGrid()) return tReadResult::Loaded();
  tInputFile dat(data);
  if (!dat) return RefuseGrid("Can't open: " + data);
  tProgressScope progress("Reading EEZ bathy " + SplitPath(data).name);
  tElevScaler scaler;
  for (int c2 = 0; c2 < int(cols); ++c2) {
    if (c2 % 25 == 0) SetProgress(double(c2) / cols);
    const auto col = dem.Columns[std::size_t(c2)];
    for (int r = int(rows) - 1; r >= 0; --r) {
      double z = 0;
      if (!dat.Line(line, 256) || !LeadingNumber(line, z)) {
        progress.End();
        return RefuseGrid("EEZ data file ends or holds no number at column " + IntToText(c2 + 1));
      }
      col[std::size_t(r)] = z == missing ? kMissingElev : scaler.Store(z);
    }
  }
  progress.End();
  scaler.LogOutOfRange();
  std::string why;
  if (!ResampleIfChosen(dem, c, why)) return RefuseGrid(why);
  return tReadResult::Loaded();
}

void RegisterEEZReader() {
  RegisterExtensionReader("EEZ", {".PRU"}, ReadEEZFile);
}

}  // namespace tv
