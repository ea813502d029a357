#include "import/fixed_binary_reader.h"

#include <vector>

#include "core/dem_dataset.h"
#include "core/spacing_units.h"
#include "geodesy/projection_params.h"
#include "import/grid_file_support.h"
#include "import/grid_fit.h"
#include "import/prompts.h"
#include "shell/bytes.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr double kMissingAtOrBelow = -9998.99;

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
    return tReadResult::NotThisFormat();
  }
  if (L.spacingX < 1 || L.spacingX > 255 || L.spacingY < 1 || L.spacingY > 255)
    return RefuseGrid("Spacing " + IntToText(L.spacingX) + " by " + IntToText(L.spacingY) +
                      " m is not 1 to 255");
  const tGridBytes grid{L.cols, L.rows, 4, 0};
  if (L.cols < 2 || L.rows < 2 || !CheckGridFit(grid, FileSize(path), tGridFitRule::Exactly).fits)
    return RefuseGrid(GridFitReason(grid, FileSize(path), tGridFitWording::NotTheProduct, "File"));
  h.GridKind = kUTMBasedGrid;
  h.XYUnits = kXYMeters;
  h.SpacingX = std::uint8_t(L.spacingX);
  h.SpacingY = std::uint8_t(L.spacingY);
  h.SWCornerX = L.cornerX;
  h.SWCornerY = L.cornerY;
  h.UTMZone = std::uint8_t(L.zone);
  h.Hemisphere = hemisphere;
  h.ZUnits = L.zUnits;
  h.DatumIndex = DatumIndexOfCode(datum);
  h.SetDatumCode(datum);
  dem.DEMFileName = path;
  dem.DEMName = SplitPath(path).name;
  if (tReadResult ready = PrepareGrid(dem, L.cols, L.rows); !ready.IsLoaded()) return ready;
  if (!WantGrid()) return tReadResult::Loaded();
  tInputFile f(path);
  if (!f) return RefuseGrid("Can't open: " + path);
  std::vector<std::uint8_t> row(std::size_t(L.cols) * 4);
  tElevScaler scaler(L.factor);
  tProgressScope progress("Reading");
  for (int i = 0; i < L.rows; ++i) {
    if (i % 50 == 0) SetProgress(double(i) / L.rows);
    if (!f.Read(row.data(), row.size())) {
      progress.End();
      return RefuseGrid("Data cut short");
    }
    const int r = L.fromSouth ? i : L.rows - 1 - i;
    for (int c = 0; c < L.cols; ++c) {
      const std::uint8_t* p = &row[std::size_t(c) * 4];
      const double v = L.bigEndian ? bytes::F32BE(p) : bytes::F32LE(p);
      dem.Columns[std::size_t(c)][std::size_t(r)] =
          v <= kMissingAtOrBelow ? kMissingElev : scaler.Store(v);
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
