/*
 * Reads the keyword header of a GTOPO30 or GLOBE tile and finds the data file beside it. The globe
 * flag selects the keyword list, the default byte order and the data file's extension, so both
 * functions need the same value for one tile. A header is handed out only after its required
 * fields and its extent have been checked.
 */
#include "import/global_tile_header.h"

#include <cmath>

#include "import/keyword_header_text.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv {

bool ReadGlobalGridHeader(const std::string& path, bool globe, tGlobalGridHeader& header,
                          std::string& why) {
  // Filled locally and moved out at the end, so the caller's header is unchanged on failure.
  tGlobalGridHeader h;
  h.globe = globe;
  h.bigEndian = !globe;
  if (!FileExists(path)) {
    why = "no header file " + path;
    return false;
  }
  h.lines = ReadTextLines(path);
  bool rows = false, cols = false, ulx = false, uly = false, xdim = false, ydim = false;
  for (const std::string& line : h.lines) {
    std::string key, value;
    if (!KeywordLine(line, key, value)) continue;
    if (!globe) {
      // Each flag records whether the value parsed, not just whether the keyword occurred.
      if (key == "NROWS") rows = KeywordWholeNumber(value, h.rows);
      else if (key == "NCOLS") cols = KeywordWholeNumber(value, h.cols);
      else if (key == "ULXMAP") ulx = KeywordNumber(value, h.ulx);
      else if (key == "ULYMAP") uly = KeywordNumber(value, h.uly);
      else if (key == "XDIM") xdim = KeywordNumber(value, h.xdim);
      else if (key == "YDIM") ydim = KeywordNumber(value, h.ydim);
      else if (key == "NODATA") h.haveMissing = KeywordNumber(value, h.missing);
      else if (key == "BYTEORDER") h.bigEndian = UpperCase(value).rfind("I", 0) != 0;
    } else {
      // A single GRID_SIZE line gives both spacings and satisfies both flags.
      if (key == "NUMBER_OF_ROWS") rows = KeywordWholeNumber(value, h.rows);
      else if (key == "NUMBER_OF_COLUMNS") cols = KeywordWholeNumber(value, h.cols);
      else if (key == "LEFT_MAP_X") ulx = KeywordNumber(value, h.ulx);
      else if (key == "UPPER_MAP_Y") uly = KeywordNumber(value, h.uly);
      else if (key == "GRID_SIZE(X)") xdim = KeywordNumber(value, h.xdim);
      else if (key == "GRID_SIZE(Y)") ydim = KeywordNumber(value, h.ydim);
      else if (key == "GRID_SIZE")
        xdim = ydim = KeywordNumber(value, h.xdim) && KeywordNumber(value, h.ydim);
      else if (key == "ELEV_M_MISSING_FLAG" || key == "MISSING_FLAG")
        h.haveMissing = KeywordNumber(value, h.missing);
    }
  }
  if (!(rows && cols && ulx && uly && xdim && ydim)) {
    why = "the header lacks the size, corner or spacing";
    return false;
  }
  // The extent is tested along with the fields: ulx -179.5 with 360 columns of 1 degree ends at
  // 179.5 and passes.
  if (h.rows < 1 || h.cols < 1 || h.rows > 1000000 || h.cols > 1000000 || !(h.xdim > 0) ||
      !(h.ydim > 0) || h.xdim > 10 || h.ydim > 10 || std::fabs(h.uly) > 90.5 ||
      std::fabs(h.ulx) > 360 || h.SouthLat() < -90.5 || h.EastLong() > 720) {
    why = "the header's size, corner or spacing is out of range";
    return false;
  }
  header = std::move(h);
  return true;
}

std::string GlobalGridDataFile(const std::string& headerPath, bool globe) {
  const PathParts p = SplitPathKeepCase(headerPath);
  const std::vector<std::string> candidates =
      globe ? std::vector<std::string>{p.dir + p.name}
            : std::vector<std::string>{p.dir + p.name + ".DEM", p.dir + p.name + ".dem"};
  // The first existing name wins, so .DEM goes before .dem when both are there.
  for (const std::string& c : candidates)
    if (FileExists(c)) return c;
  return "";
}

}  // namespace tv
