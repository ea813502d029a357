// 3D model exports: the grid squares as DXF 3DFACE entities (one square or
// two triangles per square, UTM metres or degrees) or as an OBJ model of
// quadrilaterals in UTM metres (dialog items 7, 8, 9, 11 and 12).
#pragma once

#include <span>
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

bool ModelKindIsOBJ(tModelKind kind);
bool ModelKindInUTM(tModelKind kind);
// The count of grid squares (faces or face pairs) and the file's bytes per
// square of a kind, for the size announced before an export.
long long ModelSquares(const tDEMDataSet& dem);
double ModelBytesPerSquare(tModelKind kind);

// Writes `dem` to `fileName` as a `kind` model; a UTM kind of a DEM on the
// spherical datum is put on options.utmFrame.
tWriteOutcome Write3DModel(tModelKind kind, const tDEMDataSet& dem, const std::string& fileName,
                           const tWriteOptions& options);

// The writer rows: kind, dialog item, caption, memo text, short name.
std::span<const tWriterRow<tModelKind>> ModelWriterRows();

void RegisterModelWriters();

}  // namespace tv
