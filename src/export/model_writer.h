// 3D model exports: the grid squares as DXF 3DFACE entities (one square or
// two triangles per square, UTM metres or degrees) or as an OBJ model of
// quadrilaterals in UTM metres (dialog items 7, 8, 9, 11 and 12).
#pragma once

#include <functional>
#include <string>

#include "export/writer_registry.h"

namespace tv {

class tDEMDataSet;
struct tDatumRecord;
class tTextOutput;

enum class tModelKind {
  DXFSquaresUTM = 0,
  DXFTrianglesUTM = 1,
  OBJ = 2,
  DXFSquaresLatLong = 3,
  DXFTrianglesLatLong = 4,
};

// Writes the whole model file (header, faces, end) into `out`. The DEM's
// geometry must be set up. x and y of the UTM kinds are on `utmFrame` when
// given (a DEM on the spherical datum wants one, see spherical_utm_frame.h),
// otherwise on the DEM's own datum and zone; z is in metres for every
// length unit. False when the output failed.
bool WriteModelText(const tDEMDataSet& dem, tModelKind kind, tTextOutput& out, bool withProgress,
                    const tDatumRecord* utmFrame = nullptr);

// Writes the DEM of `slot` to `fileName`, asking ("DXF file" or "OBJ
// file") when it is empty. A UTM kind of a DEM on the spherical datum then
// asks for the zone and datum to write it in (Cancelled when refused).
tWriteOutcome Write3DModel(tModelKind kind, int slot, std::string& fileName);

// Shows the DEM being exported while the model is written: the windowed
// program installs a hook that opens a map of it in the default display
// (the batch tool installs none). Returns the previous hook.
using tModelExportMap = std::function<void(int slot)>;
tModelExportMap SetModelExportMap(tModelExportMap show);

void RegisterModelWriters();

}  // namespace tv
