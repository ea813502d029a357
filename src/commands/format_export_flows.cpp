/*
 * Turns a slot and a chosen writer into a finished export. RunFormatExport matches the writer's
 * name to a flow; the flow finds the DEM, puts its questions and hands the answers to the writer
 * in a tWriteOptions. A cancelled dialog ends a flow before the writer runs. The file name is
 * passed by reference, so a name given by the caller skips the file dialog and a chosen one
 * travels back. What stays here between exports is the hook that shows a map for 3D models.
 */
#include "commands/format_export_flows.h"

#include "commands/dted_export_flow.h"
#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "export/bsq_writer.h"
#include "export/geotiff_writer.h"
#include "export/native_writer.h"
#include "export/usgs_ascii_writer.h"
#include "geodesy/projection_params.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

// The DEM of `slot` with a grid, or nullptr after "No DEM to export".
tDEMDataSet* DEMToExport(int slot) {
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem || !dem->HasGrid()) {
    ShowInfo("No DEM to export");
    return nullptr;
  }
  return dem;
}

// Asks for the output name when `fileName` is empty; false when cancelled.
bool AskOutputName(std::string& fileName, const std::string& proposed, const std::string& title,
                   const std::string& filter) {
  if (!fileName.empty()) return true;
  // The dialog edits a copy, so a cancelled one leaves `fileName` empty as it was.
  std::string chosen = proposed;
  if (!SaveFileDialog(title, filter, chosen)) return false;
  fileName = chosen;
  return true;
}

// The UTM frame of a UTM output of `dem`: none when the DEM has its own;
// asked for otherwise (false when refused).
bool FrameIfNeeded(const tDEMDataSet& dem, bool utmOutput, tWriteOptions& options) {
  // A false return ends the export, so a DEM with its own frame or a format outside UTM must
  // answer true here.
  if (!utmOutput || !NeedsUTMFrame(dem)) return true;
  tUTMFrame frame;
  if (!AskUTMFrame(dem, frame)) return false;
  options.utmFrame = frame;
  return true;
}

tModelExportMap& ExportMap() {
  // Built on first use, so a hook can be installed early in the program's start. An empty function
  // means that no map is shown.
  static tModelExportMap show;
  return show;
}

}  // namespace

bool AskUTMFrame(const tDEMDataSet& dem, tUTMFrame& frame) {
  const int count = UTMZonesSpanned(dem);
  if (count > 1 && !AskYesNo("DEM covers " + IntToText(count) + " UTM zones; proceed", false)) return false;
  std::string code = "WGS84";
  // The centre decides, not the corner: a DEM that starts at 109 W and is 4 degrees wide has its
  // centre at 107 W, in zone 13, although its south-west corner lies in zone 12.
  int zone = UTMZoneOfLongitude(dem.SWLong + 0.5 * dem.LongExtent);
  char hemisphere = dem.SWLat > 0 ? 'N' : 'S';
  EditUTMZoneAndDatum(hemisphere, zone, code);
  frame = UTMFrameOf(hemisphere, zone, code);
  return true;
}

tModelExportMap SetModelExportMap(tModelExportMap show) {
  // The old hook is moved out before the new one goes in, so the caller can hand it back later to
  // restore it.
  tModelExportMap old = std::move(ExportMap());
  ExportMap() = std::move(show);
  return old;
}

tWriteOutcome ExportAsNative(int slot, std::string& fileName) {
  // Not DEMToExport: a DEM without a grid is let through here, and the two grid questions below
  // are skipped for it.
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem) {
    ShowInfo("No DEM to export");
    return tWriteOutcome::Failed;
  }
  if (!AskOutputName(fileName,
                     ProposeOutputName(dem->DEMFileName.empty() ? dem->DEMName : dem->DEMFileName, "DEM",
                                       Paths().demFolder),
                     "new DEM", kNativeDEMFilter))
    return tWriteOutcome::Cancelled;
  tWriteOptions options;
  // A projected grid needs the user's consent, since the file would lose the projection. The
  // default answer is no, and consent reaches the writer as an option.
  if (dem->HasGrid() && dem->DEMProjection) {
    if (!AskYesNo(kPromptSaveWithoutProjection, false)) {
      AddMessage("Not saved: " + fileName + " (a native DEM file keeps no projection; GeoTIFF keeps it)");
      return tWriteOutcome::Failed;
    }
    options.writeWithoutProjection = true;
  }
  // A grid that holds no value at all is likewise written only on consent.
  if (dem->HasGrid() && HoldsNoValue(HeaderWithExtremes(*dem))) {
    if (!AskYesNo(kPromptAllMissingProceed, false)) return tWriteOutcome::Failed;
    options.writeAllMissing = true;
  }
  return WriteNativeExport(*dem, fileName, options);
}

tWriteOutcome ExportAsUSGSASCII(int slot, std::string& fileName) {
  LogLine("Starting USGS ASCII save", true);
  tDEMDataSet* dem = DEMToExport(slot);
  if (!dem) return tWriteOutcome::Failed;
  if (!AskOutputName(fileName, ProposeOutputName(dem->DEMFileName, "DEM", Paths().demFolder),
                     "USGS ASCII format DEM", "DEM|*.DEM"))
    return tWriteOutcome::Cancelled;
  return WriteUSGSASCII(*dem, fileName, tWriteOptions());
}

tWriteOutcome ExportAsPoints(tPointKind kind, int slot, std::string& fileName) {
  tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem) {
    std::string name;
    // Loading may change `slot`, which is this function's own copy, so the DEM is looked up again
    // below through the slot it ended in.
    if (!LoadDEM(slot, "DEM for ASCII export", name)) return tWriteOutcome::Cancelled;
  }
  dem = DEMToExport(slot);
  if (!dem) return tWriteOutcome::Failed;
  if (!AskOutputName(fileName, ProposeOutputName(dem->DEMFileName, "XYZ", Paths().demFolder),
                     "extracted XYZ triples", "XYZ triples|*.XYZ"))
    return tWriteOutcome::Cancelled;
  tWriteOptions options;
  // The Z format is a choice only for heights in a length unit; other grids keep the default
  // `pointZFormat`.
  if (dem->ElevIsLength) {
    std::vector<DialogField> fields = {
        {kZFormatField, "0"},
        {kZDefaultCaptionField, "Integer default " + Trim(ZUnitName(dem->DEMHeader.ZUnits))}};
    if (!RunDialog(kPointOptionsDialog, fields)) return tWriteOutcome::Cancelled;
    const std::string chosen = FieldValue(fields, kZFormatField, "0");
    if (!ParseZFormat(chosen, options.pointZFormat)) {
      ShowInfo("Unknown Z format \"" + chosen + "\"");
      return tWriteOutcome::Failed;
    }
  }
  if (!FrameIfNeeded(*dem, PointKindUsesUTM(kind), options)) {
    // The writer logs this line too; a refused frame still names the file.
    LogLine("ASCII DEM extract to " + fileName, true);
    return tWriteOutcome::Cancelled;
  }
  return WritePointFile(kind, *dem, fileName, options);
}

tWriteOutcome ExportAs3DModel(tModelKind kind, int slot, std::string& fileName) {
  LogLine("Starting 3D export", true);
  // The end is logged however the export ends: written, refused or cancelled.
  struct tEndLine {
    ~tEndLine() { LogLine("Ending 3D export", true); }
  } endLine;
  tDEMDataSet* dem = DEMToExport(slot);
  if (!dem) return tWriteOutcome::Failed;
  const bool obj = ModelKindIsOBJ(kind);
  const long long squares = ModelSquares(*dem);
  AddMessage("Export will have" + IntToText(squares, 8) + " polygons");
  // Size in units of 1024 x 1024 bytes: 1,048,576 squares at 100 bytes each would show as 100.00.
  AddMessage("File will have" + RealToText(squares * ModelBytesPerSquare(kind) / (1024.0 * 1024.0), 8, 2, false) +
             " Mb");
  // A DEM that already has a map window needs no second one, and with no hook installed the export
  // goes on without a map.
  if (ExportMap() && !dem->MapWindow) ExportMap()(slot);
  // Set from the kind on each export, so a choice left by an earlier one cannot carry over.
  Settings().DXFInUTM = ModelKindInUTM(kind);

  // The file is named before the faces are made: they go straight to it.
  if (!AskOutputName(fileName,
                     ProposeOutputName(dem->DEMFileName, obj ? "OBJ" : "DXF",
                                       obj ? ProgramFolder() : Paths().mapDataRoot + "DXF/"),
                     obj ? "OBJ file" : "DXF file", obj ? "OBJ file|*.OBJ" : "DXF file|*.DXF"))
    return tWriteOutcome::Cancelled;
  tWriteOptions options;
  if (!FrameIfNeeded(*dem, ModelKindInUTM(kind), options)) return tWriteOutcome::Cancelled;
  return Write3DModel(kind, *dem, fileName, options);
}

tWriteOutcome ExportAsBSQ(int slot, std::string& fileName) {
  tDEMDataSet* dem = DEMToExport(slot);
  if (!dem) return tWriteOutcome::Failed;
  if (!AskOutputName(fileName, ProposeOutputName(dem->DEMFileName, "DEM", Paths().demFolder),
                     "16 bit BSQ format DEM", "DEM|*.DEM"))
    return tWriteOutcome::Cancelled;
  // The file holds 16-bit values, so the box takes only what fits.
  tWriteOptions options;
  if (!AskInt16(kPromptMissingValue, options.bsqMissingValue)) return tWriteOutcome::Cancelled;
  std::vector<std::string> details;
  const tWriteOutcome outcome = WriteBSQ(*dem, fileName, options, &details);
  if (outcome != tWriteOutcome::Written) return outcome;
  std::string text;
  for (const std::string& line : details) text += (text.empty() ? "" : "\n") + line;
  std::vector<DialogField> fields = {{kBSQDetailsField, text}};
  // The dialog's result is ignored because the file is already written.
  RunDialog(kBSQDetailsDialog, fields);
  // The message list keeps them too (the batch tool prints it).
  for (const std::string& line : details) AddMessage(line);
  return outcome;
}

tWriteOutcome ExportAsGeoTIFF(int slot, std::string& fileName) {
  tDEMDataSet* dem = DEMToExport(slot);
  if (!dem) return tWriteOutcome::Failed;
  // Item 1 is preselected; only item 2 gives floats in metres, and any other value keeps the
  // stored unit as 16-bit integers.
  int item = 1;
  if (!PickFromList(kGeoTIFFHeightsQuestion, item, GeoTIFFSampleTypeItems())) return tWriteOutcome::Cancelled;
  tWriteOptions options;
  options.geoTIFFSampleType =
      item == 2 ? tGeoTIFFSampleType::Float32Metres : tGeoTIFFSampleType::Int16StoredUnit;
  if (!AskOutputName(fileName, Settings().DEMDirectory, "GeoTIFF DEM", "GeoTIFF|*.tif"))
    return tWriteOutcome::Cancelled;
  return WriteGeoTIFFExport(*dem, fileName, options);
}

tWriteOutcome RunFormatExport(const tDEMWriterInfo& writer, int slot, std::string& fileName) {
  // Fixed names are tried first, then the point and model tables, whose rows share one flow per
  // table and differ by `kind`.
  const std::string& name = writer.cliName;
  if (name == "native") return ExportAsNative(slot, fileName);
  if (name == "usgs") return ExportAsUSGSASCII(slot, fileName);
  if (name == "bsq") return ExportAsBSQ(slot, fileName);
  if (name == "geotiff") return ExportAsGeoTIFF(slot, fileName);
  if (name == "dted") {
    tDEMDataSet* dem = OpenDEMs(slot);
    // Tested here because ExportDEMAsDTED takes the DEM by reference and cannot be given a missing
    // one.
    if (!dem || !dem->HasGrid()) return tWriteOutcome::Failed;
    return ExportDEMAsDTED(*dem, fileName);
  }
  for (const auto& row : PointWriterRows())
    if (name == row.cliName) return ExportAsPoints(row.kind, slot, fileName);
  for (const auto& row : ModelWriterRows())
    if (name == row.cliName) return ExportAs3DModel(row.kind, slot, fileName);
  // A writer with no questions of its own.
  tDEMDataSet* dem = DEMToExport(slot);
  // No file dialog is shown on this path, so the caller has to bring a name; an empty one fails.
  if (!dem || fileName.empty() || !writer.write) return tWriteOutcome::Failed;
  return writer.write(*dem, fileName, tWriteOptions());
}

}  // namespace tv
