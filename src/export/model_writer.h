// 3D model exports: the grid squares as DXF 3DFACE entities (one square or
// two triangles per square, UTM metres or degrees) or as an OBJ model of
// quadrilaterals in UTM metres (dialog items 7, 8, 9, 11 and 12).
#pragma once

#include <string>

#include "export/writer_registry.h"

namespace tv {

class tDEMDataSet;
class tTextOutput;

enum class tModelKind {
  DXFSquaresUTM = 0,
  DXFTrianglesUTM = 1,
  OBJ = 2,
  DXFSquaresLatLong = 3,
  DXFTrianglesLatLong = 4,
};

// Writes the whole model file (header, faces, end) into `out`. The DEM's
// geometry must be set up. False when the output failed.
bool WriteModelText(const tDEMDataSet& dem, tModelKind kind, tTextOutput& out, bool withProgress);

// Writes the DEM of `slot` to `fileName`, asking ("DXF file" or "OBJ
// file") when it is empty.
tWriteOutcome Write3DModel(tModelKind kind, int slot, std::string& fileName);

void RegisterModelWriters();

}  // namespace tv
