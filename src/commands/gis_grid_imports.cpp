/*
 * Reads Arc, ERDAS LAN and E00 grids into a DEM slot and writes each out as a native DEM. The
 * flows share one path: choose the file, fill an options struct, read into a new slot, write. For
 * Arc and E00 the questions are callbacks handed to the reader; for LAN they are asked beforehand,
 * starting from the file's header. The LAN and E00 commands loop over a helper that does one
 * import, and count its successes.
 */
#include "commands/gis_grid_imports.h"

#include <algorithm>
#include <functional>

#include "core/dem_dataset.h"
#include "core/header_editor.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "geodesy/projection_params.h"
#include "import/arc_grid_import.h"
#include "import/e00_grid_import.h"
#include "import/erdas_lan_import.h"
#include "import/import_command_support.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

// A read that failed: its reason shown, or nothing when it was cancelled
// (or memory ran out) with nothing to say.
bool ReadFailed(const std::string& file, const tReadResult& result) {
  return result.reason.empty() ? false : RefuseImport(file, result.reason);
}

// The header editor, with the grid kind open to change.
std::function<bool(tDEMHeader&)> HeaderEditor(const std::string& caption) {
  // The caption is captured by value: the editor is called later, when the string passed in may be
  // gone.
  return [caption](tDEMHeader& h) { return EditDEMHeader(caption, h, true, true); };
}

}  // namespace

bool ImportArcGrid(const std::string& inputPath, const std::string& outputPath,
                   const tReadWindow& window) {
  LogLine("Import ASCII Arc Grid");
  std::string file;
  if (!ChooseImportInput("DEM grid", "ASCII Arc grid|*.ASC|Binary DEM grid|*.HDR", inputPath, file))
    return false;
  tArcGridOptions options;
  options.window = window;
  // The yes/no box yields only an answer, so this returns true for either one; the zone and
  // multiplier boxes pass a cancel on as false.
  options.askUTM = [](bool& utm) {
    utm = AskYesNo(kPromptUTMData);
    return true;
  };
  options.askZone = [](std::uint8_t& zone) { return AskByte(kPromptUTMZone, zone); };
  options.askZMultiplier = [](double& multiplier) { return AskReal(kPromptZMultiplier, multiplier); };
  options.askFeet = [](bool& feet) {
    feet = AskYesNo(kPromptFeetInput, false);
    return true;
  };
  options.reviewHeader = HeaderEditor("ASCII Arc Grid");
  int slot = 0;
  tDEMDataSet& dem = NewDEMSlot(slot);
  // Declared once the slot exists, so every return below closes it, after a failed read as well as
  // after the write.
  const tSlotCloser closer(slot);
  const tReadResult result = ReadArcGrid(dem, file, options);
  if (!result.IsLoaded()) return ReadFailed(file, result);
  std::string output = outputPath;
  // A grid file named "hills.asc" gives "hills.DEM" in the DEM folder.
  if (output.empty()) output = Paths().demFolder + SplitPathKeepCase(file).name + ".DEM";
  if (!WriteImportedDEM(dem, output)) return false;
  AddMessage("New DEM written to " + output);
  return true;
}

namespace {

// The part of a LAN file to import: all of it, or the window the user asks
// for when it is larger than a DEM can be. False when a box was cancelled.
bool AskLANWindow(const std::string& file, const tLANHeader& h, tLANOptions& o) {
  // One side over its limit is enough: 10000 columns by 500 rows still brings up the window boxes.
  if (h.cols <= kMaxDEMColumns && h.rows <= kMaxDEMRows) return true;
  AddMessage(file);
  AddMessage("# cols in file " + IntToText(h.cols));
  AddMessage("# rows in file " + IntToText(h.rows));
  o.windowed = true;
  o.left = o.top = 0;
  o.cols = o.rows = kMaxDEMColumns;
  // The chain stops at the first cancelled box, and the caller then drops the half-filled options.
  return AskInt32(kPromptWindowLeftColumn, o.left) && AskInt32(kPromptWindowTopRow, o.top) &&
         AskInt32(kPromptWindowCols, o.cols) && AskInt32(kPromptWindowRows, o.rows);
}

bool ImportLANOnce(const std::string& file, std::string output) {
  tLANHeader lan;
  // The header is read before any question, so an unreadable file costs the user no answers and
  // takes no slot.
  if (tReadResult head = ReadLANHeader(file, lan); !head.IsLoaded()) return ReadFailed(file, head);
  LogLANHeader(lan);
  tLANOptions options = SuggestedLANOptions(lan);
  EditUTMZoneAndDatum(options.hemisphere, options.utmZone, options.datum);
  if (output.empty() && !SaveFileDialog("new DEM", kNativeDEMFilter, output)) return false;
  if (!AskLANWindow(file, lan, options)) return false;
  int slot = 0;
  tDEMDataSet& dem = NewDEMSlot(slot);
  const tSlotCloser closer(slot);
  const tReadResult result = ReadERDASLAN(dem, file, options);
  if (!result.IsLoaded()) return ReadFailed(file, result);
  if (!WriteImportedDEM(dem, output)) return false;
  AddMessage("New DEM written to " + output);
  return true;
}

}  // namespace

int ImportERDASLAN(const std::string& inputPath, const std::string& outputPath) {
  std::string file;
  if (!ChooseImportInput("ERDAS data", "ERDAS LAN file|*.LAN|GIS file|*.GIS|All files|*.*",
                         inputPath, file))
    return 0;
  int written = 0;
  std::string output = outputPath;
  for (;;) {
    // A failed or cancelled pass ends the loop, and the DEMs already written still count.
    if (!ImportLANOnce(file, output)) break;
    ++written;
    if (!AskYesNo(kPromptAnotherImport, false)) break;
    // Cleared so that the next pass asks for a name instead of writing over the DEM just made.
    output.clear();
  }
  return written;
}

namespace {

bool ImportE00Once(const std::string& file, std::string output) {
  LogLine("Import e00 DEM: " + file);
  tE00GridOptions options;
  // A cancelled zone question stops the import.
  options.askZone = [](std::uint8_t& zone) { return AskByte(kPromptUTMZone, zone); };
  options.askFeet = [](bool& feet) {
    feet = AskYesNo(kPromptConvertFeet, false);
    return true;
  };
  options.reviewHeader = HeaderEditor("E00 grid");
  int slot = 0;
  tDEMDataSet& dem = NewDEMSlot(slot);
  const tSlotCloser closer(slot);
  const tReadResult result = ReadE00Grid(dem, file, options);
  if (!result.IsLoaded()) return ReadFailed(file, result);
  if (!WriteImportedDEM(dem, output)) return false;
  AddMessage("Import complete");
  return true;
}

}  // namespace

int ImportE00Grids(const std::string& inputPath, const std::string& outputPath) {
  int written = 0;
  for (;;) {
    std::string file;
    if (!ChooseImportInput(".e00 file", ".e00 file|*.e00", inputPath, file)) break;
    // A failed import is only left out of the count; it does not end the loop by itself.
    if (ImportE00Once(file, outputPath)) ++written;
    // A given input would come up again on every pass, so it ends the loop after one.
    if (!inputPath.empty()) break;
  }
  LogLine("Import e00 DEM finish");
  return written;
}

}  // namespace tv
