/*
 * Turns a text header and its companion .DAT file into a DEM grid. The header is read strictly
 * line by line, and its size, corner and spacing form a frame from which the kept cells are
 * chosen. Spacing, zone and datum go into the DEM header before the grid is prepared, so a load
 * that wants no heights can stop there. Otherwise the data file is read in order, the kept values
 * are stored, and resampling comes last, if it was chosen.
 */
#include "import/eez_reader.h"

#include <cmath>
#include <cstdlib>

#include "core/dem_dataset.h"
#include "core/lattice_resample.h"
#include "core/read_window.h"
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
  // strtod leaves end at s when nothing was parsed, which tells "no number" from a real 0.
  // Infinity and NaN parse as numbers, so they are refused separately.
  const char* s = line.c_str();
  char* end = nullptr;
  v = std::strtod(s, &end);
  return end != s && std::isfinite(v);
}

// Reads n numbers in a row, each parse starting where the last one stopped. On false, out may
// already be partly overwritten.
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
  // The length test comes first because compare throws when its start lies past the end of the
  // string. The line cap ends the search in a large file that is something else.
  for (int n = 0; n < 100000 && pru.Line(line, 4096); ++n)
    if (line.size() >= 28 && line.compare(22, 6, "<IROW>") == 0) {
      found = true;
      break;
    }
  if (!found) return RefuseGrid("No \"<IROW>\" line in the EEZ header");
  double v[5];
  // The first value stands on the "<IROW>" line already in hand, so a new line is fetched only
  // from the second value on.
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
  // A bound far beyond any real grid keeps the counts exact in doubles and
  // products in range; the data file's size is checked below.
  constexpr double kMostPoints = 1e9;
  if (cols != std::floor(cols) || rows != std::floor(rows) || cols < 2 || rows < 2 || cols > kMostPoints ||
      rows > kMostPoints)
    return RefuseGrid("EEZ grid of " + RealToText(cols, -1, -3) + " by " + RealToText(rows, -1, -3) +
                      " points is not 2 or more across and up");
  const std::string data = CompanionPath(path, ".DAT");
  // The cells kept: all, or the part the load names (asked for when the
  // grid is larger than a DEM holds).
  tFileGridFrame frame;
  // Both counts are whole and at most 1e9 here, so the casts lose nothing.
  frame.cols = (long long)cols, frame.rows = (long long)rows;
  // The header gives the south row, while the frame wants the north one: with y = 1000, 3 rows and
  // a spacing of 250, the north centre is 1500.
  frame.westCentre = x, frame.northCentre = y + (rows - 1) * sp[1];
  frame.dx = sp[0], frame.dy = sp[1];
  tKeptCells kept;
  std::string why;
  if (!ChooseKeptCells(dem.ReadWindow, frame, kMaxDEMColumns, kMaxDEMRows, kept, why)) return RefuseGrid(why);
  const double west = kept.WestCentre(frame), south = kept.SouthCentre(frame);
  const tSpacingChoice c =
      ChooseSpacingUnits(kept.Dx(frame), kept.Dy(frame), false, int(kept.cols), int(kept.rows), west, south);
  if (!c.ok) return RefuseGrid(c.failure);
  if (!c.exact) AddMessage(c.note);
  tDEMHeader& h = dem.DEMHeader;
  if (!ApplySpacingChoice(h, c, west, south)) return RefuseGrid("EEZ corner does not fit");
  // Written as a negated range so that anything outside it is refused before the narrowing to 8
  // bits below.
  if (!(sp[2] >= 1 && sp[2] <= 60)) return RefuseGrid("EEZ UTM zone " + RealToText(sp[2], -1, -3) + " is not 1 to 60");
  h.UTMZone = std::uint8_t(sp[2]);
  h.DatumIndex = kDatumNAD83;
  h.SetDatumCode("WGS84");
  h.ZUnits = kZMetres;
  dem.DEMFileName = path;
  dem.DEMName = SplitPath(path).name;

  if (data.empty()) return RefuseGrid("No .DAT file beside " + path);
  // Each value takes at least a digit and a line end.
  if (!CheckGridFit({(long long)cols, (long long)rows, 2, 0}, FileSize(data)).fits)
    return RefuseGrid("EEZ data file " + data + " is too short for " + RealToText(cols, -1, 0) +
                      " by " + RealToText(rows, -1, 0) + " values");
  if (tReadResult ready = PrepareGrid(dem, kept.cols, kept.rows); !ready.IsLoaded()) return ready;
  // The header is complete at this point, so a load without heights ends before the data file is
  // opened.
  if (!WantGrid()) return tReadResult::Loaded();
  tInputFile dat(data);
  if (!dat) return RefuseGrid("Can't open: " + data);
  tProgressScope progress("Reading EEZ bathy " + SplitPath(data).name);
  tElevScaler scaler;
  // A text file is read through; only the kept values are stored, and
  // reading stops after the last kept column.
  auto keptIndex = [&](long long fileIndex, long long first, long long count) -> long long {
    // Maps a file index to a kept index, or -1 when it is not kept. With first 10, step 3 and
    // count 4, file indexes 10, 13, 16 and 19 give 0 to 3, while 11 falls between steps and 22
    // lies past the count.
    if (fileIndex < first || (fileIndex - first) % kept.step != 0) return -1;
    const long long i = (fileIndex - first) / kept.step;
    return i < count ? i : -1;
  };
  const long long lastCol = kept.FileCol(kept.cols - 1);
  for (long long fc = 0; fc <= lastCol; ++fc) {
    if (fc % 25 == 0) SetProgress(double(fc) / double(lastCol + 1));
    const long long i = keptIndex(fc, kept.col0, kept.cols);
    // Lines have no fixed length, so there is no seeking: even a column that is not kept must be
    // read line by line to reach the next one. A bad line there fails the load too.
    for (long long fr = 0; fr < frame.rows; ++fr) {
      double z = 0;
      if (!dat.Line(line, 256) || !LeadingNumber(line, z)) {
        progress.End();
        return RefuseGrid("EEZ data file ends or holds no number at column " + IntToText(std::int32_t(fc + 1)));
      }
      const long long j = i < 0 ? -1 : keptIndex(fr, kept.row0, kept.rows);
      if (j < 0) continue;
      // j counts from the north but a DEM column starts in the south, hence the flip. The missing
      // marker is compared before scaling, in the file's own units.
      dem.Columns[std::size_t(i)][std::size_t(kept.rows - 1 - j)] = z == missing ? kMissingElev : scaler.Store(z);
    }
  }
  progress.End();
  scaler.LogOutOfRange();
  if (!ResampleIfChosen(dem, c, why)) return RefuseGrid(why);
  return tReadResult::Loaded();
}

void RegisterEEZReader() {
  RegisterExtensionReader("EEZ", {".PRU"}, ReadEEZFile);
}

}  // namespace tv
