/*
 * Loads headerless float grids whose layout comes from the user's answers, not from the file. Two
 * yes/no questions choose a preset, and the second preset can be edited field by field. The layout
 * is then checked against the exact file size, reduced to the kept cells and written to the DEM
 * header. Rows are read one at a time by seeking, so both row orders share one loop.
 */
#include "import/fixed_binary_reader.h"

#include <vector>

#include "core/dem_dataset.h"
#include "core/read_window.h"
#include "core/spacing_units.h"
#include "geodesy/projection_params.h"
#include "import/grid_file_support.h"
#include "import/grid_fit.h"
#include "shell/bytes.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

// Values at or below this count as missing, so -9999 is missing while -9998.9 is kept as a height.
constexpr double kMissingAtOrBelow = -9998.99;

// Filled by position in ReadFixedBinaryGrid, so the order of the fields matters. The corner is the
// centre of the south-west cell and the spacings are metres. zUnits and factor must agree:
// centimetres go with 100, decimetres with 10.
struct tFixedLayout {
  std::int32_t cols, rows, spacingX, spacingY, cornerX, cornerY;
  int zone;
  std::uint8_t zUnits;
  double factor;
  bool bigEndian, fromSouth;
};

}  // namespace

tReadResult ReadFixedBinaryGrid(tDEMDataSet& dem, const std::string& path) {
  tDEMHeader& h = dem.DEMHeader;
  tFixedLayout L{};
  std::string datum = "WGS84";
  char hemisphere = 'N';
  if (AskYesNo(kVurezoPrompt)) {
    L = {2380, 1970, 1, 1, 359050, 4348424, 18, kZCentimetres, 100, true, true};
  } else if (AskYesNo(kRoraredoPrompt)) {
    // These are starting values; the boxes below work directly on the layout's fields.
    L = {1450, 1841, 2, 2, 481089, 4392987, 13, kZDecimetres, 10, false, false};
    // A cancelled box stops the import without a message.
    if (!AskInt32(kPromptFixedGridCols, L.cols) || !AskInt32(kPromptFixedGridRows, L.rows) ||
        !AskInt32(kPromptFixedGridSpacingX, L.spacingX) ||
        !AskInt32(kPromptFixedGridSpacingY, L.spacingY) ||
        !AskInt32(kPromptFixedGridCornerX, L.cornerX) ||
        !AskInt32(kPromptFixedGridCornerY, L.cornerY))
      return tReadResult::Failed();
    EditUTMZoneAndDatum(hemisphere, L.zone, datum);
  } else {
    // Two "no" answers mean the file is not one of these grids, which is reported differently from
    // a cancelled or failed read.
    return tReadResult::NotThisFormat();
  }
  // The DEM header keeps each spacing in 8 bits, so a larger one would wrap in the casts below.
  if (L.spacingX < 1 || L.spacingX > 255 || L.spacingY < 1 || L.spacingY > 255)
    return RefuseGrid("Spacing " + IntToText(L.spacingX) + " by " + IntToText(L.spacingY) +
                      " m is not 1 to 255");
  const tGridBytes grid{L.cols, L.rows, 4, 0};
  // With no header to test, the exact length is what checks the layout: the first preset needs
  // 2380 x 1970 x 4 = 18754400 bytes.
  if (L.cols < 2 || L.rows < 2 || !CheckGridFit(grid, FileSize(path), tGridFitRule::Exactly).fits)
    return RefuseGrid(GridFitReason(grid, FileSize(path), tGridFitWording::NotTheProduct, "File"));
  // The cells kept: all, or the part the load names (asked for when the
  // grid is larger than a DEM holds). Spacings and corner are whole metres,
  // so a thinned grid's are too.
  tFileGridFrame frame;
  frame.cols = L.cols, frame.rows = L.rows;
  // The sum is done in doubles so that large typed values cannot overflow 32 bits. The first
  // preset's north row is at 4348424 + 1969 = 4350393.
  frame.westCentre = L.cornerX, frame.northCentre = double(L.cornerY) + double(L.rows - 1) * L.spacingY;
  frame.dx = L.spacingX, frame.dy = L.spacingY;
  tKeptCells kept;
  std::string why;
  if (!ChooseKeptCells(dem.ReadWindow, frame, kMaxDEMColumns, kMaxDEMRows, kept, why)) return RefuseGrid(why);
  const long long keptSpacingX = (long long)L.spacingX * kept.step, keptSpacingY = (long long)L.spacingY * kept.step;
  // Thinning multiplies the spacing, so the limit is tested again: a spacing of 2 with a step of
  // 127 gives 254 and passes, while a step of 128 gives 256 and is refused.
  if (keptSpacingX > 255 || keptSpacingY > 255)
    return RefuseGrid("Thinned spacing " + IntToText(std::int32_t(keptSpacingX)) + " by " +
                      IntToText(std::int32_t(keptSpacingY)) + " m is not 1 to 255");
  h.GridKind = kUTMBasedGrid;
  h.XYUnits = kXYMeters;
  h.SpacingX = std::uint8_t(keptSpacingX);
  h.SpacingY = std::uint8_t(keptSpacingY);
  h.SWCornerX = std::int32_t(kept.WestCentre(frame));
  h.SWCornerY = std::int32_t(kept.SouthCentre(frame));
  h.UTMZone = std::uint8_t(L.zone);
  h.Hemisphere = hemisphere;
  h.ZUnits = L.zUnits;
  h.DatumIndex = DatumIndexOfCode(datum);
  h.SetDatumCode(datum);
  dem.DEMFileName = path;
  dem.DEMName = SplitPath(path).name;
  if (tReadResult ready = PrepareGrid(dem, kept.cols, kept.rows); !ready.IsLoaded()) return ready;
  if (!WantGrid()) return tReadResult::Loaded();
  tInputFile f(path);
  if (!f) return RefuseGrid("Can't open: " + path);
  // One file row at a time, only the span of the kept columns.
  const long long firstCol = kept.FileCol(0), spanCols = (kept.cols - 1) * kept.step + 1;
  std::vector<std::uint8_t> row(std::size_t(spanCols) * 4);
  tElevScaler scaler(L.factor);
  tProgressScope progress("Reading");
  for (long long j = 0; j < kept.rows; ++j) {
    if (j % 50 == 0) SetProgress(double(j) / double(kept.rows));
    const long long fromNorth = kept.FileRow(j);
    // For a file that starts in the south, the northernmost row is the last one, so 0 becomes 1969
    // in the first preset.
    const long long fileRow = L.fromSouth ? L.rows - 1 - fromNorth : fromNorth;
    // Each row needs its own seek, since thinning skips rows and a south-first file is walked
    // backwards. The offset is computed in 64 bits because fileRow is long long.
    if (!f.Seek((fileRow * L.cols + firstCol) * 4) || !f.Read(row.data(), row.size())) {
      progress.End();
      return RefuseGrid("Data cut short");
    }
    const std::size_t r = std::size_t(kept.rows - 1 - j);
    for (long long c = 0; c < kept.cols; ++c) {
      const std::uint8_t* p = &row[std::size_t(c * kept.step) * 4];
      const double v = L.bigEndian ? bytes::F32BE(p) : bytes::F32LE(p);
      // The missing test uses the raw file value, before scaling.
      dem.Columns[std::size_t(c)][r] = v <= kMissingAtOrBelow ? kMissingElev : scaler.Store(v);
    }
  }
  progress.End();
  scaler.LogOutOfRange();
  return tReadResult::Loaded();
}

void RegisterFixedBinaryReader() {
  tDEMReaderInfo info;
  info.name = "Fixed binary grid";
  info.inChain = true;
  // Last: it has no content test and asks the user what the file is, so
  // every reader that can recognise its own files goes first.
  info.order = 500;
  info.chainExtensions = {".BIN", ".BIL"};
  info.read = ReadFixedBinaryGrid;
  RegisterDEMReader(std::move(info));
}

}  // namespace tv
