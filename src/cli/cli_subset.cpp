// tolvane-cli subset IN OUT (--cols A:B --rows C:D | --box S,W,N,E): a
// rectangle of IN written as OUT.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>

#include "cli/cli_grid.h"
#include "cli/cli_output.h"
#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "core/open_dems.h"
#include "shell/text.h"

namespace tv::cli {

namespace {

// Takes exactly four finite numbers and sets the outputs only when all are good: "50,7,51,8" gives
// south 50, west 7, north 51, east 8. Whether south lies below north is not tested, because
// GridBoxOf sorts the corners itself.
bool ParseBox(const std::string& text, double& south, double& west, double& north, double& east) {
  std::vector<double> v;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    double d = 0;
    if (!TextToReal(part, d) || !std::isfinite(d)) return false;
    v.push_back(d);
  }
  if (v.size() != 4) return false;
  south = v[0], west = v[1], north = v[2], east = v[3];
  return true;
}

// The grid points inside a box of latitudes and longitudes.
tGridBox GridBoxOf(const tDEMDataSet& dem, double south, double west, double north, double east) {
  // All four corners are converted, since on a projected grid the meridians need not run along the
  // columns. The smallest and largest column and row then give the upright grid rectangle around
  // the corners.
  double xs[4], ys[4];
  const double lats[4] = {south, south, north, north}, lons[4] = {west, east, west, east};
  for (int i = 0; i < 4; ++i) {
    const tGridPoint p = dem.LatLongToGrid({lats[i], lons[i]});
    xs[i] = p.column;
    ys[i] = p.row;
  }
  const double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
  const double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
  // Limits the value before the cast, because converting a double outside the range of int is
  // undefined. A far-off box becomes a large but valid index for ClampToGrid.
  auto clampInt = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
  constexpr double kSlack = 1e-6;  // a box edge on a grid point includes it
  // Rounds inwards: columns 2.3 to 5.7 give 3 to 5. A corner that comes out as 3.0000000001 still
  // counts as column 3. A box between two points, 2.3 to 2.7, gives 3 to 2 and so holds none.
  return tGridBox{clampInt(std::ceil(x0 - kSlack)), clampInt(std::floor(x1 + kSlack)),
                  clampInt(std::ceil(y0 - kSlack)), clampInt(std::floor(y1 + kSlack))};
}

}  // namespace

// Whatever the command line alone can show, the output format included, is settled before the DEM
// is loaded. From the load on, each failure found here closes all DEMs before it returns.
int RunSubsetCommand(Context& ctx) {
  const auto& pos = ctx.args.Positionals();
  const bool byBox = ctx.args.Has("--box");
  // Either option counts, so --cols beside --box is refused as a mix, while --cols alone passes
  // the first test and gets the more exact message of the second.
  const bool byGrid = ctx.args.Has("--cols") || ctx.args.Has("--rows");
  if (pos.size() != 2 || byBox == byGrid) {
    ctx.err << "tolvane-cli subset: wants IN OUT and either --cols A:B --rows C:D or --box "
               "SOUTH,WEST,NORTH,EAST (see tolvane-cli subset -h)\n";
    return kExitFailed;
  }
  if (byGrid && !(ctx.args.Has("--cols") && ctx.args.Has("--rows"))) {
    ctx.err << "tolvane-cli subset: wants both --cols A:B and --rows C:D\n";
    return kExitFailed;
  }
  tGridBox box;
  double south = 0, west = 0, north = 0, east = 0;
  if (byGrid && (!ParseRange(ctx.args.Value("--cols"), box.firstCol, box.lastCol) ||
                 !ParseRange(ctx.args.Value("--rows"), box.firstRow, box.lastRow))) {
    ctx.err << "tolvane-cli subset: --cols and --rows want two whole numbers, as 10:20\n";
    return kExitFailed;
  }
  if (byBox && !ParseBox(ctx.args.Value("--box"), south, west, north, east)) {
    ctx.err << "tolvane-cli subset: --box wants four numbers SOUTH,WEST,NORTH,EAST in degrees\n";
    return kExitFailed;
  }
  const tDEMWriterInfo* writer = ChooseWriter(ctx, "subset", pos[1]);
  if (!writer) return kExitFailed;
  const int slot = LoadInput(ctx, "subset", pos[0], "new DEM");
  tDEMDataSet* source = OpenDEMs(slot);
  if (!source) {
    CloseAllDEMs();
    return kExitFailed;
  }
  if (byBox) {
    // Must precede GridBoxOf, which needs the DEM to turn latitudes and longitudes into grid
    // positions. Columns and rows work without a geographic position.
    if (source->DEMHeader.DatumIndex == kDatumRect) {
      ctx.err << "tolvane-cli subset: \"" << pos[0]
              << "\" has no geographic position; use --cols and --rows\n";
      CloseAllDEMs();
      return kExitFailed;
    }
    box = GridBoxOf(*source, south, west, north, east);
  }
  // Boxes from both kinds of option pass through here. The test for an empty box follows the
  // clamping because a box wholly off the grid is found only then.
  box = ClampToGrid(box, *source);
  if (box.Empty()) {
    ctx.err << "tolvane-cli subset: the box holds no grid point of \"" << pos[0] << "\"\n";
    CloseAllDEMs();
    return kExitFailed;
  }
  int subsetSlot = 0;
  tDEMDataSet& subset = NewDEMSlot(subsetSlot);
  subset.DEMName = source->DEMName;
  if (!CutSubset(*source, box, subset)) {
    ctx.err << "tolvane-cli subset: the subset could not be made\n";
    CloseAllDEMs();
    return kExitFailed;
  }
  // The cut is finished, so the source can go before the writing starts. The source pointer must
  // not be used after this.
  CloseDEM(slot);
  return WriteSlot(ctx, "subset", *writer, subsetSlot, pos[1]);
}

// --format, --cols, --rows and --box also stand in the subset row of Commands(), and the order
// S,W,N,E is the one ParseBox reads.
const char* const kSubsetUsage =
    "Usage: tolvane-cli subset IN OUT (--cols A:B --rows C:D | --box S,W,N,E) [--format NAME]\n"
    "Cuts a rectangle out of the DEM IN and writes it to OUT.\n\n"
    "  --format NAME        output format (tolvane-cli formats lists the names);\n"
    "                       without it the extension of OUT decides\n"
    "  --cols A:B           grid columns A to B, counted from 0 at the west edge\n"
    "  --rows C:D           grid rows C to D, counted from 0 at the south edge\n"
    "                       (both ends included; a box past the grid is clamped)\n"
    "  --box S,W,N,E        the grid points inside these latitudes and\n"
    "                       longitudes, in decimal degrees\n"
    "  --answer PROMPT=VALUE answer a question (repeatable)\n"
    "  --quiet              no progress bar\n";

}  // namespace tv::cli
