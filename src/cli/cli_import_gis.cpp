// The GIS grid kinds of "tolvane-cli import": lan, arcgrid, e00, alberta.
// Their options become the answers the window's dialogs would have been
// given; --answer still overrides any of them.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "cli/cli_import.h"
#include "commands/gis_grid_imports.h"
#include "core/header_editor.h"
#include "geodesy/projection_params.h"
#include "import/alberta_import.h"
#include "import/arc_grid_import.h"
#include "import/e00_grid_import.h"
#include "import/erdas_lan_import.h"
#include "shell/atomic_file.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::cli {

namespace {

const char* const kGISOptionsUsage =
    "  --zone N             UTM zone 1 to 60 of the grid (lan, arcgrid, e00; the\n"
    "                       .prj or the PRJ section gives it when present)\n"
    "  --hemisphere N|S     hemisphere of the grid (lan, arcgrid, e00)\n"
    "  --datum CODE         datum of the grid, e.g. WGS84, NAR-C (lan)\n"
    "  --window L,T,C,R     left column, top row, columns and rows to take from\n"
    "                       an ERDAS file larger than 8401 (lan)\n"
    "  --z-multiplier F     stored unit of the heights as a factor on metres:\n"
    "                       1 metres, 10 decimetres, 100 centimetres (arcgrid;\n"
    "                       without it the finest unit the heights fit)\n"
    "  --feet               the values are feet (arcgrid, e00)\n";

// Builds the key that answers one field of a dialog, as "dialog.field". The dialog's name alone is
// the key for closing the dialog, answered with "ok" below.
std::string Field(const char* dialog, const char* field) { return std::string(dialog) + "." + field; }

// Case and surrounding blanks do not matter, so " south " is accepted. On failure the message is
// already written and south keeps its value.
bool HemisphereSouth(Context& ctx, bool& south) {
  const std::string h = UpperCase(Trim(ctx.args.Value("--hemisphere")));
  if (h == "N" || h == "NORTH" || h == "NORTHERN") return (south = false), true;
  if (h == "S" || h == "SOUTH" || h == "SOUTHERN") return (south = true), true;
  ctx.err << "tolvane-cli import: --hemisphere wants N or S, not \"" << h << "\"\n";
  return false;
}

// --zone as a whole number 1 to 60; false (with the reason on standard
// error) for anything else.
bool ZoneOption(Context& ctx, std::string& zone) {
  const std::string text = Trim(ctx.args.Value("--zone"));
  std::int32_t z = 0;
  // The digits-only test refuses "+5", "-5" and "5.0" before any conversion.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || !TextToInt32(text, z) ||
      z < 1 || z > 60) {
    ctx.err << "tolvane-cli import: --zone wants a UTM zone from 1 to 60, not \"" << text << "\"\n";
    return false;
  }
  // Written back from the number, so leading zeros disappear: "07" becomes "7".
  zone = std::to_string(z);
  return true;
}

// Gives the same answer that RunImportCommand gives for this flag, so setting it twice changes
// nothing.
void CommonAnswers(Context& ctx) {
  if (ctx.args.Flag("--overwrite")) ctx.session.SetAnswer(kPromptOverwriteFile, "yes");
}

// The import asks its questions through the session, so each answer has to be in place before
// ImportERDASLAN is called. Its result is a count, and zero counts as failure.
int RunLAN(Context& ctx, const std::string& in, const std::string& out) {
  CommonAnswers(ctx);
  BatchSession& s = ctx.session;
  if (ctx.args.Has("--zone")) {
    std::string zone;
    if (!ZoneOption(ctx, zone)) return kExitFailed;
    s.SetAnswer(Field(kProjectionParamsDialog, "UTM Zone"), zone);
  }
  if (ctx.args.Has("--datum")) s.SetAnswer(Field(kProjectionParamsDialog, "Datum"), ctx.args.Value("--datum"));
  if (ctx.args.Has("--hemisphere")) {
    bool south = false;
    if (!HemisphereSouth(ctx, south)) return kExitFailed;
    s.SetAnswer(Field(kProjectionParamsDialog, "Hemisphere"), south ? "Southern" : "Northern");
  }
  // Accepts the projection dialog once the field answers above are set. DefaultAnswer leaves an
  // answer that is already there.
  DefaultAnswer(s, kProjectionParamsDialog, "ok");
  if (ctx.args.Has("--window")) {
    long l = 0, t = 0, c = 0, r = 0;
    // All four numbers are required: "0,0,500" yields three and is refused.
    if (std::sscanf(ctx.args.Value("--window").c_str(), "%ld,%ld,%ld,%ld", &l, &t, &c, &r) != 4) {
      ctx.err << "tolvane-cli import lan: --window wants LEFT,TOP,COLS,ROWS\n";
      return kExitFailed;
    }
    s.SetAnswer(kPromptWindowLeftColumn, std::to_string(l));
    s.SetAnswer(kPromptWindowTopRow, std::to_string(t));
    s.SetAnswer(kPromptWindowCols, std::to_string(c));
    s.SetAnswer(kPromptWindowRows, std::to_string(r));
  }
  // Ends the command after this one file instead of going on to another.
  DefaultAnswer(s, kPromptAnotherImport, "no");
  return ImportERDASLAN(in, out) > 0 ? kExitDone : kExitFailed;
}

// --zone and --hemisphere as the answers to the zone question and to the
// header editor's fields, so they win over what the file states.
bool PlaceAnswers(Context& ctx) {
  // The zone is stored under two keys, the direct question and the header editor's field, because
  // either may ask for it. The hemisphere words here are "South" and "North", while the projection
  // dialog in RunLAN takes "Southern" and "Northern"; the two sets must not be swapped.
  BatchSession& s = ctx.session;
  if (ctx.args.Has("--zone")) {
    std::string zone;
    if (!ZoneOption(ctx, zone)) return false;
    s.SetAnswer(kPromptUTMZone, zone);
    s.SetAnswer(Field(kEditHeaderDialog, header_field::UTMZone), zone);
  }
  if (ctx.args.Has("--hemisphere")) {
    bool south = false;
    if (!HemisphereSouth(ctx, south)) return false;
    s.SetAnswer(Field(kEditHeaderDialog, header_field::Hemisphere), south ? "South" : "North");
  }
  return true;
}

int RunArcGrid(Context& ctx, const std::string& in, const std::string& out) {
  CommonAnswers(ctx);
  BatchSession& s = ctx.session;
  if (!PlaceAnswers(ctx)) return kExitFailed;
  // Without a zone the header tells: degrees fit a geographic grid.
  bool utm = ctx.args.Has("--zone");
  if (!utm) {
    // The start of the file is enough for the header. The text is cut to the bytes really read, so
    // a file shorter than 4096 bytes does not hand trailing zero bytes to the parser.
    std::ifstream file(in, std::ios::binary);
    std::string text(4096, '\0');
    file.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(file.gcount()));
    tArcGridHeader g;
    std::string why;
    std::size_t offset = 0;
    // A cell size of 1 or more, or a corner beyond 360 or 90, is taken as metres. A cell of 25 at
    // x 500000 gives UTM; a cell of 0.001 at x -114, y 51 stays geographic. When the header cannot
    // be parsed, utm stays false and the default answer is "no".
    if (ParseArcGridHeader(text, g, why, offset))
      utm = g.cellSize >= 1 || std::fabs(g.x) > 360 || std::fabs(g.y) > 90;
  }
  DefaultAnswer(s, kPromptUTMData, utm ? "yes" : "no");
  if (ctx.args.Has("--z-multiplier")) {
    double m = 0;
    // Writing the test as !(m > 0) also refuses a value that is not a number. The parsed m serves
    // only this check; the answer further down is the text as typed.
    if (!TextToReal(ctx.args.Value("--z-multiplier"), m) || !(m > 0)) {
      ctx.err << "tolvane-cli import arcgrid: --z-multiplier wants a positive number, not \""
              << ctx.args.Value("--z-multiplier") << "\"\n";
      return kExitFailed;
    }
  }
  // 0: the unit follows the heights' range.
  DefaultAnswer(s, kPromptZMultiplier, ctx.args.Value("--z-multiplier", "0"));
  // Accepts the header editor with the fields that PlaceAnswers may have set.
  DefaultAnswer(s, kEditHeaderDialog, "ok");
  DefaultAnswer(s, kPromptFeetInput, ctx.args.Flag("--feet") ? "yes" : "no");
  return ImportArcGrid(in, out) ? kExitDone : kExitFailed;
}

// Unlike RunArcGrid, this does not look into the file to choose between UTM and degrees, and the
// feet question has a prompt of its own. At least one grid must be imported for success.
int RunE00(Context& ctx, const std::string& in, const std::string& out) {
  CommonAnswers(ctx);
  BatchSession& s = ctx.session;
  if (!PlaceAnswers(ctx)) return kExitFailed;
  DefaultAnswer(s, kEditHeaderDialog, "ok");
  DefaultAnswer(s, kPromptConvertFeet, ctx.args.Flag("--feet") ? "yes" : "no");
  return ImportE00Grids(in, out) > 0 ? kExitDone : kExitFailed;
}

// OUT is a folder here, not a file, and has to exist beforehand. A negative result means failure,
// while zero points still ends as done and prints the count.
int RunAlberta(Context& ctx, const std::string& in, const std::string& out) {
  if (!FolderExists(out)) {
    ctx.err << "tolvane-cli import alberta: OUT must be an existing folder\n";
    return kExitFailed;
  }
  const long points = ImportAlbertaDEM(in, out);
  if (points < 0) return kExitFailed;
  ctx.out << points << " points written\n";
  return kExitDone;
}

}  // namespace

// The option lists decide what RunImportCommand lets through: an option that a runner reads but
// its kind does not list is refused before the runner starts. "alberta" lists none, so --zone is
// refused with it.
void RegisterGISImportKinds() {
  RegisterImportKind({"lan", "ERDAS LAN or GIS image of elevations",
                      {"--zone", "--hemisphere", "--datum", "--window"}, {"--overwrite"},
                      kGISOptionsUsage, RunLAN});
  RegisterImportKind({"arcgrid", "ARC/Info ASCII grid (.asc) or float grid (.hdr with .flt)",
                      {"--zone", "--hemisphere", "--z-multiplier"}, {"--feet", "--overwrite"}, kGISOptionsUsage,
                      RunArcGrid});
  RegisterImportKind({"e00", "ARC/Info export (.e00) grid", {"--zone", "--hemisphere"},
                      {"--feet", "--overwrite"}, kGISOptionsUsage, RunE00});
  RegisterImportKind({"alberta", "Alberta ASCII DEM (.DD1) sorted into x y z point files", {}, {},
                      kGISOptionsUsage, RunAlberta});
}

}  // namespace tv::cli
