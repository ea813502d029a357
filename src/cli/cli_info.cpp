/*
 * Loads one DEM and prints its header and derived geometry as aligned text or as JSON. Describe
 * turns the data set into one ordered list of fields, and both printers walk that list, so a field
 * added there appears in both outputs in the same place. The command loads the file into a slot,
 * describes it, closes it and only then prints.
 */
#include "cli/cli_info.h"
#include "cli/cli_stdio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/archive_input.h"
#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv::cli {

const char* const kInfoUsage =
    "Usage: tolvane-cli info FILE [--json]\n"
    "  Opens FILE as the program would (any format the loader reads) and prints\n"
    "  its header and the geometry derived from it. FILE \"-\" is standard input.\n"
    "  --json   one JSON object instead of aligned text\n";

namespace {

// One output line: a whole number, a real, or text.
struct Field {
  std::string key;
  // The type held decides the output: whole numbers print as they are, reals go through RealText,
  // and text is quoted only in JSON.
  std::variant<long long, double, std::string> value;
};

std::string RealText(double v) {
  // JSON has no notation for infinity or not-a-number, so both become null, and the text output
  // shows the same word.
  if (!std::isfinite(v)) return "null";
  char buffer[40];
  // Twelve significant digits without trailing zeros: 30.0 prints as "30". The longest result,
  // with sign and a three-digit exponent, fits the buffer easily.
  std::snprintf(buffer, sizeof buffer, "%.12g", v);
  return buffer;
}

std::string JsonString(const std::string& latin1) {
  std::string out = "\"";
  // Escaping works on the UTF-8 bytes. They are taken as unsigned so that bytes from 0x80 up pass
  // through unchanged; as signed values they would be negative and fall under the control
  // character test below.
  for (unsigned char c : Latin1ToUtf8(latin1)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

// The keys are the JSON member names, so renaming one changes the output for whoever parses it.
// The corner of a geographic grid is always reported in xy_units, whatever CornerUnits holds; for
// other grids "metres" stands for every value that is neither centimetres nor decimetres.
std::vector<Field> Describe(const tDEMDataSet& dem) {
  const tDEMHeader& h = dem.DEMHeader;
  const auto cells = dem.Columns.Cells();
  // Missing cells are marked by values at the top of the 16-bit range, so everything from the
  // threshold up is counted. This visits every cell.
  const long long missing =
      std::count_if(cells.begin(), cells.end(), [](std::int16_t v) { return v >= kMissingThreshold; });
  return {
      {"name", dem.DEMName},
      {"file", dem.DEMFileName},
      {"columns", (long long)h.ColCount},
      {"rows", (long long)h.RowCount},
      {"grid_kind", std::string(h.IsLatLongBased() ? "geographic" : "utm")},
      {"xy_units", (long long)h.XYUnits},
      {"xy_units_name", XYUnitEditorName(h.XYUnits)},
      {"z_units", (long long)h.ZUnits},
      {"z_units_name", ZUnitEditorName(h.ZUnits)},
      {"spacing_x", (long long)h.SpacingX},
      {"spacing_y", (long long)h.SpacingY},
      {"x_spacing_m", dem.XSpacingM},
      {"y_spacing_m", dem.YSpacingM},
      {"sw_corner_x", (long long)h.SWCornerX},
      {"sw_corner_y", (long long)h.SWCornerY},
      {"corner_units", std::string(h.IsLatLongBased()            ? "xy_units"
                                   : h.CornerUnits == kCornerCentimetres ? "centimetres"
                                   : h.CornerUnits == kCornerDecimetres  ? "decimetres"
                                                                         : "metres")},
      {"sw_lat", dem.SWLat},
      {"sw_long", dem.SWLong},
      {"lat_extent", dem.LatExtent},
      {"long_extent", dem.LongExtent},
      {"utm_zone", (long long)h.UTMZone},
      {"hemisphere", std::string(1, h.Hemisphere)},
      {"datum_index", (long long)h.DatumIndex},
      {"datum_name", DatumName(h.DatumIndex)},
      {"datum_code", h.DatumCode()},
      {"elev_min", (long long)h.ElevMin},
      {"elev_max", (long long)h.ElevMax},
      {"missing_cells", missing},
      {"usgs_level", (long long)dem.USGSLevel},
      {"comment", h.Comment},
  };
}

void PrintJson(std::ostream& out, const std::vector<Field>& fields) {
  out << "{\n";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    out << "  " << JsonString(f.key) << ": ";
    if (auto* n = std::get_if<long long>(&f.value)) out << *n;
    else if (auto* d = std::get_if<double>(&f.value)) out << RealText(*d);
    else out << JsonString(std::get<std::string>(f.value));
    // The last field gets no comma, since JSON does not allow a trailing one.
    out << (i + 1 < fields.size() ? ",\n" : "\n");
  }
  out << "}\n";
}

void PrintText(std::ostream& out, const std::vector<Field>& fields) {
  std::size_t width = 0;
  // The longest key sets the column: with "missing_cells" at 13 characters, "rows" is padded by
  // nine spaces.
  for (const Field& f : fields) width = std::max(width, f.key.size());
  for (const Field& f : fields) {
    out << f.key << std::string(width - f.key.size(), ' ') << " : ";
    if (auto* n = std::get_if<long long>(&f.value)) out << *n;
    else if (auto* d = std::get_if<double>(&f.value)) out << RealText(*d);
    else out << Latin1ToUtf8(std::get<std::string>(f.value));
    out << "\n";
  }
}

}  // namespace

int RunInfoCommand(Context& ctx) {
  const auto& files = ctx.args.Positionals();
  if (files.size() != 1) {
    ctx.err << kInfoUsage;
    return kExitFailed;
  }
  std::string path = files[0];
  // Standard input is first copied to a file and path then names that copy, so the remaining steps
  // handle both cases alike.
  if (path == kStandardStream) {
    std::string error;
    if (!StandardInputToFile(ctx.in, path, error)) {
      ctx.err << "tolvane-cli info: cannot read standard input: " << error << "\n";
      return kExitFailed;
    }
  }
  if (!FileExists(path)) {
    ctx.err << "tolvane-cli info: file does not exist: " << path << "\n";
    return kExitFailed;
  }
  int slot = 0;
  tArchiveInput input;
  // Open has to succeed before LoadPath is asked, and the || keeps that order. From here on path
  // holds the path that was really loaded.
  if (!input.Open(path) ||
      !LoadDEM(slot, "DEM for information", path = input.LoadPath(), 0, 255, ctx.window))
    return kExitFailed;  // message shown
  // The fields hold copies of everything they show, which is why the DEM can be closed before
  // printing.
  const std::vector<Field> fields = Describe(*OpenDEMs(slot));
  CloseAllDEMs(true);
  if (ctx.args.Flag("--json"))
    PrintJson(ctx.out, fields);
  else
    PrintText(ctx.out, fields);
  return kExitDone;
}

}  // namespace tv::cli
