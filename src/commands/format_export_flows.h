// Each export format's part of an export from a DEM slot: the DEM is found
// (or loaded), every question the format needs is asked in the order its
// dialogs come (output name, units, zone, ...), and the writer then runs
// with the answers as its options. The writers themselves ask nothing.
#pragma once

#include <functional>
#include <string>

#include "export/model_writer.h"
#include "export/point_writer.h"
#include "export/writer_registry.h"

namespace tv {

class tDEMDataSet;

// The format's questions and its writer on the DEM of `slot`, into
// `fileName` (empty: asked for, and the chosen name is returned in it).
// Writers without a flow of their own get no questions.
tWriteOutcome RunFormatExport(const tDEMWriterInfo& writer, int slot, std::string& fileName);

// The flows by format.
tWriteOutcome ExportAsNative(int slot, std::string& fileName);
tWriteOutcome ExportAsUSGSASCII(int slot, std::string& fileName);
// A DEM with no slot is asked for first ("DEM for ASCII export").
tWriteOutcome ExportAsPoints(tPointKind kind, int slot, std::string& fileName);
// Announces the model's size, shows the DEM (see SetModelExportMap) and
// logs its start and end however it ends.
tWriteOutcome ExportAs3DModel(tModelKind kind, int slot, std::string& fileName);
// Shows the "BSQ file details" window once written.
tWriteOutcome ExportAsBSQ(int slot, std::string& fileName);
tWriteOutcome ExportAsGeoTIFF(int slot, std::string& fileName);

// Asks whether a DEM spanning several zones may be written in one, then
// lets the user confirm the zone of its centre, the hemisphere of its
// south-west corner and WGS84 ("Pick Projection Parameters"). False when
// the user refuses; `frame` is then unchanged.
bool AskUTMFrame(const tDEMDataSet& dem, tUTMFrame& frame);

// Shows the DEM being exported while a 3D model is written: the windowed
// program installs a hook that opens a map of it in the default display
// (the batch tool installs none). Returns the previous hook.
using tModelExportMap = std::function<void(int slot)>;
tModelExportMap SetModelExportMap(tModelExportMap show);

}  // namespace tv
