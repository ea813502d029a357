/*
 * Loads a 16-bit elevation grid described by one comma-separated line in a .CSV, with the heights
 * in a companion .grd. The description is checked and the header filled before PrepareGrid runs,
 * and heights are read only when WantGrid asks for them. The registration at the end ties the
 * reader to the .CSV extension.
 */
#include "import/bc_grid_reader.h"

#include <vector>

#include "core/dem_dataset.h"
#include "import/grid_file_support.h"
#include "import/grid_fit.h"
#include "shell/bytes.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr int kBCSpacing = 25;  // metres, the series' fixed spacing

// Empty fields are kept so positions stay fixed: "a,,b" gives three fields, and an empty line
// gives one. Quotes get no special treatment.
std::vector<std::string> SplitCommas(const std::string& line) {
  std::vector<std::string> out(1);
  for (char ch : line) {
    if (ch == ',')
      out.emplace_back();
    else
      out.back().push_back(ch);
  }
  return out;
}

}  // namespace

tReadResult ReadBCGridFile(tDEMDataSet& dem, const std::string& path) {
  tInputFile csv(path);
  if (!csv) return tReadResult::NotThisFormat();
  std::string line;
  if (!csv.Line(line, 4096)) return RefuseGrid("BC grid description is empty");
  const auto fields = SplitCommas(line);
  if (fields.size() < 15) return RefuseGrid("BC grid description has " + IntToText(long(fields.size())) +
                                            " fields, not 15");
  std::int32_t zone = 0, x = 0, y = 0, cols = 0, rows = 0;
  // Indexes count from 0 but the message counts from 1, so fields[4] is its field 5.
  if (!TextToInt32(fields[4], zone) || !TextToInt32(fields[5], x) || !TextToInt32(fields[6], y) ||
      !TextToInt32(fields[13], cols) || !TextToInt32(fields[14], rows))
    return RefuseGrid("BC grid description fields 5, 6, 7, 14 and 15 are not whole numbers");
  if (zone < 1 || zone > 60) return RefuseGrid("BC grid UTM zone " + IntToText(zone) + " is not 1 to 60");
  // Only a field starting with upper-case "LSB" selects little-endian; anything else, even blank,
  // reads as big-endian.
  const bool little = Trim(fields[12]).compare(0, 3, "LSB") == 0;
  const std::string data = CompanionPath(path, ".grd");
  if (data.empty()) return RefuseGrid("No .grd file beside " + path);
  std::string why;
  // Two bytes per height: 400 by 300 needs exactly 240000 bytes. Counts below 2 bypass this test
  // and go on to PrepareGrid.
  if (cols >= 2 && rows >= 2 &&
      !GridFitsFile({cols, rows, 2, 0}, FileSize(data), tGridFitRule::Exactly, tGridFitWording::NotTheDescribed,
                    "BC grid data " + data, why))
    return RefuseGrid(why);
  tDEMHeader& h = dem.DEMHeader;
  h.GridKind = kUTMBasedGrid;
  h.XYUnits = kXYMeters;
  h.SpacingX = h.SpacingY = kBCSpacing;
  h.SWCornerX = x;
  h.SWCornerY = y;
  h.UTMZone = std::uint8_t(zone);
  h.DatumIndex = kDatumNAD83;
  h.SetDatumCode("NAR-C");
  h.ZUnits = kZMetres;
  dem.DEMFileName = path;
  dem.DEMName = Trim(fields[0]).empty() ? SplitPath(path).name : Trim(fields[0]);
  if (tReadResult ready = PrepareGrid(dem, cols, rows); !ready.IsLoaded()) return ready;
  if (!WantGrid()) return tReadResult::Loaded();
  tInputFile grd(data);
  if (!grd) return RefuseGrid("Can't open: " + data);
  std::vector<std::uint8_t> row(std::size_t(cols) * 2);
  // The file starts at the north while row 0 is the south, so r counts down.
  for (int r = rows - 1; r >= 0; --r) {
    if (!grd.Read(row.data(), row.size())) return RefuseGrid("BC grid data cut short");
    for (int c = 0; c < cols; ++c) {
      const std::uint8_t* p = &row[std::size_t(c) * 2];
      dem.Columns[std::size_t(c)][std::size_t(r)] = little ? bytes::I16LE(p) : bytes::I16BE(p);
    }
  }
  return tReadResult::Loaded();
}

void RegisterBCGridReader() {
  RegisterExtensionReader("BC grid", {".CSV"}, ReadBCGridFile);
}

}  // namespace tv
