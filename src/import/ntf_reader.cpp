/*
 * Loads a square National Grid height tile from a fixed-width text file. The file's size picks one
 * of two layouts, its name gives the south-west corner, and the records after the "50" line fill
 * the grid one column at a time. TakeValues is called for each line of a column and carries the
 * fill count between calls. A column or tile that ends short is refused.
 */
#include "import/ntf_reader.h"

#include <cctype>

#include "core/dem_dataset.h"
#include "import/grid_file_support.h"
#include "import/national_grid_tiles.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

// One row of constants per tile size; the rest of the reader works from these values instead of
// testing the size again, except where the two record forms differ.
struct tNTFLayout {
  int size;         // columns = rows
  int spacing;      // metres
  int width;        // characters per value
  std::uint8_t zUnits;
};

// Reads fixed-width integers from `text` (from `start`) into the column
// until it is full or the text has no complete number left.
void TakeValues(const std::string& text, std::size_t start, int width, std::int16_t* col,
                int& filled, int rows, long& bad) {
  for (std::size_t p = start; p + std::size_t(width) <= text.size() && filled < rows; p += std::size_t(width)) {
    const std::string field = text.substr(p, std::size_t(width));
    std::int32_t v = 0;
    if (!TextToInt32(field, v)) return;  // end-of-record marks and padding
    // An outlying value still takes its place as a missing height; dropping it would shift the
    // later heights of the column south by one.
    if (v < -32767 || v > 32765) {
      ++bad;
      v = kMissingElev;
    }
    // A null column means that no grid is wanted; values are still counted, so the completeness
    // checks work the same way.
    if (col) col[filled] = std::int16_t(v);
    ++filled;
  }
}

}  // namespace

std::string NTFGridReference(const std::string& fileName) {
  std::string name = UpperCase(SplitPath(fileName).name);
  // The name's length tells the two prefixes apart: "DTMSU12" gives "SU12" and "DTSU12NE" gives
  // "SU12NE". Other names are returned whole, in upper case.
  if (name.size() == 7 && name.compare(0, 3, "DTM") == 0) return name.substr(3);
  if (name.size() == 8 && name.compare(0, 2, "DT") == 0) return name.substr(2);
  return name;
}

tReadResult ReadNTFFile(tDEMDataSet& dem, const std::string& path) {
  const long long size = FileSize(path);
  tInputFile f(path);
  if (!f) return tReadResult::NotThisFormat();
  const bool large = size >= kNTFLargeTileBytes;
  const tNTFLayout L = large ? tNTFLayout{501, 10, 5, kZDecimetres} : tNTFLayout{401, 50, 4, kZMetres};
  const std::string ref = NTFGridReference(path);
  double east = 0, north = 0;
  if ((large ? ref.size() != 6 : ref.size() != 4) || !DecodeNationalGridReference(ref, east, north))
    return RefuseGrid("\"" + ref + "\" is not a National Grid reference of " +
                      (large ? std::string("a 10 m tile (such as SU12NE)") : std::string("a 50 m tile (such as SU12)")));
  // A column needs at least its values' characters.
  if (size < (long long)L.size * L.size * L.width)
    return RefuseGrid("NTF file holds " + IntToText(size) + " bytes, too few for a " +
                      IntToText(L.size) + " by " + IntToText(L.size) + " tile");
  tDEMHeader& h = dem.DEMHeader;
  h.GridKind = kUTMBasedGrid;
  h.XYUnits = kXYMeters;
  h.SpacingX = h.SpacingY = std::uint8_t(L.spacing);
  h.SWCornerX = std::int32_t(east);
  h.SWCornerY = std::int32_t(north);
  h.ZUnits = L.zUnits;
  h.DatumIndex = kDatumUKOS;
  h.UTMZone = 30;
  h.Hemisphere = 'N';
  dem.DEMFileName = path;
  dem.DEMName = ref;
  dem.DEMProjection = MakeNationalGridProjection();
  if (tReadResult ready = PrepareGrid(dem, L.size, L.size); !ready.IsLoaded()) return ready;
  const bool grid = WantGrid();

  std::string line;
  bool started = false;
  // Skips everything before the first "50" record, so a "51" line in the preamble is not taken for
  // a column.
  while (f.Line(line, 1024))
    if (line.compare(0, 2, "50") == 0) {
      started = true;
      break;
    }
  if (!started) return RefuseGrid("No \"50\" record in the NTF file");
  int col = 0;
  long bad = 0;
  while (col < L.size && f.Line(line, 1024)) {
    if (line.compare(0, 2, "51") != 0) continue;
    std::int16_t* column = grid ? dem.Columns[std::size_t(col)].data() : nullptr;
    int filled = 0;
    if (large) {
      // In a large tile the "51" line itself carries heights from character 16.
      TakeValues(line, 16, L.width, column, filled, L.size, bad);
    } else {
      // In a small tile the "51" line and the two lines after it hold no heights. If the file ends
      // here, the column stays short and is refused below.
      for (int skip = 0; skip < 2; ++skip)
        if (!f.Line(line, 1024)) break;
    }
    while (filled < L.size && f.Line(line, 1024)) TakeValues(line, 2, L.width, column, filled, L.size, bad);
    if (filled < L.size)
      return RefuseGrid("NTF column " + IntToText(col + 1) + " holds " + IntToText(filled) +
                        " heights, not " + IntToText(L.size));
    ++col;
  }
  if (col < L.size)
    return RefuseGrid("NTF file holds " + IntToText(col) + " columns, not " + IntToText(L.size));
  if (bad > 0) LogLine(IntToText(bad) + " values outside the 16-bit range stored as missing");
  return tReadResult::Loaded();
}

void RegisterNTFReader() {
  RegisterExtensionReader("NTF", {".NTF"}, ReadNTFFile);
}

}  // namespace tv
