/*
 * Turns the DEM's grid into a surface of squares or triangle pairs, written as DXF or OBJ text.
 * Write3DModel opens the file, picks the UTM frame and commits the file only if all the text was
 * written. WriteModelText does the conversion one strip between two grid columns at a time, so it
 * holds the positions of just two columns, however large the DEM is. A square with any corner that
 * is not ground is left out, which leaves a hole in the surface.
 */
#include "export/model_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/dem_dataset.h"
#include "export/grid_utm.h"
#include "export/spherical_utm_frame.h"
#include "export/text_output.h"
#include "shell/atomic_file.h"
#include "shell/log.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

bool IsOBJ(tModelKind kind) { return kind == tModelKind::OBJ; }
// Relies on the order of the enum: the kinds written in UTM must hold the values up to 2, so a new
// kind must not push one of them higher.
bool InUTM(tModelKind kind) { return int(kind) <= 2; }
bool Triangles(tModelKind kind) {
  return kind == tModelKind::DXFTrianglesUTM || kind == tModelKind::DXFTrianglesLatLong;
}

struct tCorner {
  double x, y;
};

// Positions of one column's grid points in the model's coordinates.
void ColumnPositions(const tDEMDataSet& dem, const tGridUTM& toUTM, int col, bool utm,
                     std::vector<tCorner>& out) {
  const int rows = dem.DEMHeader.RowCount;
  out.resize(std::size_t(rows));
  for (int r = 0; r < rows; ++r) {
    tCorner& p = out[std::size_t(r)];
    if (utm) {
      const tEastNorthM utm = toUTM.At(col, r);
      p.x = utm.eastingM;
      p.y = utm.northingM;
    } else {
      const tLatLongDeg position = dem.GridToLatLong({double(col), double(r)});
      // Longitude is x and latitude is y, so that east and north point the same way as in the UTM
      // models.
      p = {position.lonDeg, position.latDeg};
    }
  }
}

// z of a model vertex: metres like x and y, whatever length unit the DEM
// stores (feet would stretch the model 3.28 times upwards, tenths of a foot
// 32.8 times). Steps of whole decimetres keep one decimal; finer or odd
// steps (centimetres, feet) get two so that the rounding stays below the
// stored step.
struct tZScale {
  // Stays 1 for a unit that is not a length, so such values pass through unchanged.
  double metresPerStored = 1;
  int decimals = 1;
};
tZScale ZScaleOf(const tDEMDataSet& dem) {
  const int zUnits = dem.DEMHeader.ZUnits;
  tZScale zs;
  if (!ZUnitIsLength(zUnits)) return zs;  // not a height: written as stored
  zs.metresPerStored = ZUnitFactor(zUnits);
  const double decimetres = zs.metresPerStored * 10;
  // Stored metres are 10 decimetres, a whole number, and get one decimal. Feet are about 3.048 and
  // centimetres 0.1, so both get two. The tolerance absorbs the rounding of the multiplication,
  // which could leave a whole number slightly off.
  zs.decimals = std::fabs(decimetres - std::round(decimetres)) < 1e-9 ? 1 : 2;
  return zs;
}

void Line(tTextOutput& out, const char* text) {
  out.Append(text, std::char_traits<char>::length(text));
  out.EndLine();
}

// A DXF file is a sequence of line pairs, a group code and then its value, so lines may be added
// or removed here only in twos. The 999 pairs are comments.
void DXFHeader(const tDEMDataSet& dem, const tGridUTM& toUTM, bool utmLimits, tTextOutput& out) {
  for (const char* s : {"999", "Created with ZORVAN Quillets Tolvane", "999"}) Line(out, s);
  out.Append("Datum: " + DatumNameOf(Settings().PrimaryDatumCode));
  out.EndLine();
  for (const char* s : {"  0", "SECTION", "  2", "HEADER"}) Line(out, s);
  if (utmLimits) {
    // The extent of the whole DEM in the faces' own coordinates: west and
    // east eastings, south and north northings over the grid's corners.
    const int lastCol = std::max(dem.DEMHeader.ColCount - 1, 0);
    const int lastRow = std::max(dem.DEMHeader.RowCount - 1, 0);
    double west = 0, east = 0, south = 0, north = 0;
    const int corners[4][2] = {{0, 0}, {0, lastRow}, {lastCol, lastRow}, {lastCol, 0}};
    for (int i = 0; i < 4; ++i) {
      const auto [e, n] = toUTM.At(corners[i][0], corners[i][1]);
      // The first corner sets all four limits, so the starting zeros never count as a position.
      // All four corners are compared because the grid may lie at an angle to the UTM axes, where
      // either western corner can be the westernmost.
      west = i ? std::min(west, e) : e;
      east = i ? std::max(east, e) : e;
      south = i ? std::min(south, n) : n;
      north = i ? std::max(north, n) : n;
    }
    for (const char* name : {"$LIMMIN", "$LIMMAX", "$EXTMIN", "$EXTMAX"}) {
      // Characters 4 and 5 are "MI" in $LIMMIN and $EXTMIN and "MA" in the other two names.
      const bool min = name[4] == 'M' && name[5] == 'I';
      Line(out, "  9");
      Line(out, name);
      Line(out, " 10");
      out.Fixed(min ? west : east, 8, 1);
      out.EndLine();
      Line(out, " 20");
      out.Fixed(min ? south : north, 9, 1);
      out.EndLine();
    }
  } else {
    for (const char* s : {"  9", "$LIMMIN", " 10", "-180.0", " 20", "-90.0", "  9", "$LIMMAX", " 10",
                          "180.0", " 20", "90.0"})
      Line(out, s);
  }
  // TABLES and BLOCKS are left empty. ENTITIES stays open for the faces, and WriteModelText closes
  // it after the last one.
  for (const char* s : {"  0", "ENDSEC", "  0", "SECTION", "  2", "TABLES", "  0", "ENDSEC", "  0",
                        "SECTION", "  2", "BLOCKS", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"})
    Line(out, s);
}

// One 3DFACE. DXF readers expect four corners, so a triangle repeats its
// third corner as the fourth (a missing fourth reads as 0,0,0).
void DXFFace(tTextOutput& out, const tCorner* const* p, const double* z, int corners, int xyDecimals,
             const tZScale& zs) {
  // Group 8 puts the face on the layer "DEM" and group 62 gives its colour number.
  for (const char* s : {"  0", "3DFACE", "  8", "DEM", " 62", "1"}) Line(out, s);
  static const char* const codes[4][3] = {
      {" 10", " 20", " 30"}, {" 11", " 21", " 31"}, {" 12", " 22", " 32"}, {" 13", " 23", " 33"}};
  for (int k = 0; k < 4; ++k) {
    // With three corners, k = 3 reads index 2 again, so `p` and `z` need only `corners` elements.
    const int from = k < corners ? k : corners - 1;
    Line(out, codes[k][0]);
    out.Fixed(p[from]->x, 0, xyDecimals);
    out.EndLine();
    Line(out, codes[k][1]);
    out.Fixed(p[from]->y, 0, xyDecimals);
    out.EndLine();
    Line(out, codes[k][2]);
    out.Fixed(z[from], 0, zs.decimals);
    out.EndLine();
  }
}

void OBJVertex(tTextOutput& out, const tCorner& p, double z, const tZScale& zs) {
  out.Append("v ", 2);
  out.Fixed(p.x, 0, 1);
  out.Append(' ');
  out.Fixed(p.y, 0, 1);
  out.Append(' ');
  out.Fixed(z, 0, zs.decimals);
  out.EndLine();
}

}  // namespace

// Returns false once the output has failed; this is tested after each strip, so that a full disk
// ends a long export early. `utmFrame` may be null, and the grid then uses its own conversion.
bool WriteModelText(const tDEMDataSet& dem, tModelKind kind, tTextOutput& out, bool withProgress,
                    const tDatumRecord* utmFrame) {
  const int cols = dem.DEMHeader.ColCount, rows = dem.DEMHeader.RowCount;
  const bool utm = InUTM(kind);
  const bool utmLimits = utm && !dem.DEMProjection;
  // UTM metres need only one decimal. Degrees need six, since a millionth of a degree of latitude
  // is about 0.11 m.
  const int xyDecimals = utmLimits ? 1 : 6;
  const tZScale zs = ZScaleOf(dem);
  if (IsOBJ(kind)) {
    Line(out, "# Created with ZORVAN Quilletworks converter");
    out.Append("#  DEM: " + dem.DEMName);
    out.EndLine();
  }
  const tGridUTM toUTM(dem, utmFrame);
  if (!IsOBJ(kind)) DXFHeader(dem, toUTM, utmLimits, out);

  std::vector<tCorner> west, east;
  // With fewer than two columns there are no squares: the loop below does not run and only the
  // opening and closing text is written.
  if (cols >= 2) ColumnPositions(dem, toUTM, 0, utm, west);
  long long vertices = 0;
  for (int i = 0; i + 1 < cols; ++i) {
    if (withProgress) SetProgress(double(i) / (cols - 1));
    ColumnPositions(dem, toUTM, i + 1, utm, east);
    const auto cw = dem.Columns[std::size_t(i)];
    const auto ce = dem.Columns[std::size_t(i) + 1];
    for (int j = 0; j + 1 < rows; ++j) {
      // The corners run south-west, south-east, north-east, north-west, anticlockwise seen from
      // above, as row 0 is the southern row. `p` below must keep the same order, because heights
      // and positions are paired by index.
      const std::int16_t stored[4] = {cw[std::size_t(j)], ce[std::size_t(j)], ce[std::size_t(j) + 1],
                                      cw[std::size_t(j) + 1]};
      // Missing cells hold kMissingElev; nothing from kGroundCeiling up is ground.
      if (std::any_of(stored, stored + 4, [](std::int16_t v) { return v >= kGroundCeiling; }))
        continue;
      const tCorner* p[4] = {&west[std::size_t(j)], &east[std::size_t(j)], &east[std::size_t(j) + 1],
                             &west[std::size_t(j) + 1]};
      double z[4];
      for (int k = 0; k < 4; ++k) z[k] = stored[k] * zs.metresPerStored;
      if (IsOBJ(kind)) {
        for (int k = 0; k < 4; ++k) OBJVertex(out, *p[k], z[k], zs);
        out.Append("f ", 2);
        // OBJ counts vertices from 1 through the whole file. Squares share no vertices, so the
        // first face is "f 1 2 3 4" and the second "f 5 6 7 8"; a skipped square uses up no
        // numbers.
        for (int k = 1; k <= 4; ++k) {
          out.Integer(vertices + k, 0);
          if (k < 4) out.Append(' ');
        }
        out.EndLine();
        vertices += 4;
      } else if (Triangles(kind)) {
        // Both triangles share the diagonal from south-west to north-east and keep the
        // anticlockwise order, so they face the same way.
        const tCorner* t1[3] = {p[0], p[1], p[2]};
        const double z1[3] = {z[0], z[1], z[2]};
        const tCorner* t2[3] = {p[0], p[2], p[3]};
        const double z2[3] = {z[0], z[2], z[3]};
        DXFFace(out, t1, z1, 3, xyDecimals, zs);
        DXFFace(out, t2, z2, 3, xyDecimals, zs);
      } else {
        DXFFace(out, p, z, 4, xyDecimals, zs);
      }
    }
    if (out.Failed()) return false;
    // The east column is the west one of the next strip, so each column is converted once. The old
    // west buffer is reused for the next column.
    west.swap(east);
  }
  if (!IsOBJ(kind))
    for (const char* s : {"  0", "ENDSEC", "  0", "EOF"}) Line(out, s);
  return !out.Failed();
}

bool ModelKindIsOBJ(tModelKind kind) { return IsOBJ(kind); }
bool ModelKindInUTM(tModelKind kind) { return InUTM(kind); }

long long ModelSquares(const tDEMDataSet& dem) {
  // Counts squares with missing corners too, so it is an upper limit for the faces. A grid of 1201
  // by 1201 gives 1,440,000, and an empty one gives 0. The factors are widened before they are
  // multiplied, so that a large grid does not overflow an int.
  return (std::max<long long>(dem.DEMHeader.ColCount, 1) - 1) * (std::max<long long>(dem.DEMHeader.RowCount, 1) - 1);
}

double ModelBytesPerSquare(tModelKind kind) { return IsOBJ(kind) ? 139 : Triangles(kind) ? 203 * 1.5 : 203; }

tWriteOutcome Write3DModel(tModelKind kind, const tDEMDataSet& dem, const std::string& fileName,
                           const tWriteOptions& options) {
  if (!dem.HasGrid()) {
    ShowInfo("No DEM to export");
    return tWriteOutcome::Failed;
  }
  // UTM of a DEM on the sphere is UTM of one zone on an ellipsoid, as the
  // point files write it, not the DEM's own spherical conversion.
  const bool framed = InUTM(kind) && NeedsUTMFrame(dem);
  // A frame given in the options comes before the default one. It is kept in a local because the
  // converter inside WriteModelText holds a pointer to its datum until the last face is written.
  const tUTMFrame frame = framed ? (options.utmFrame ? *options.utmFrame : DefaultUTMFrame(dem)) : tUTMFrame();

  // The faces go straight to the file rather than piling up in memory (a
  // large DEM makes gigabytes of text).
  AtomicFile file(fileName);
  if (!file.IsOpen()) {
    ShowInfo("Cannot create " + fileName + "\r" + file.Error());
    return tWriteOutcome::Failed;
  }
  file.SetSync(false);
  tProgressScope progress("Exporting");
  tTextOutput out(&file);
  // The flush has to come before the commit, or the text still in the buffer would be missing from
  // the file.
  const bool ok = WriteModelText(dem, kind, out, true, framed ? &frame.datum : nullptr) && out.Flush();
  progress.End();
  if (!ok || !file.Commit()) {
    ShowInfo("Could not write " + fileName + "\r" + file.Error());
    return tWriteOutcome::Failed;
  }
  return tWriteOutcome::Written;
}

std::span<const tWriterRow<tModelKind>> ModelWriterRows() {
  // The rows are static because the returned span only points to them.
  static const tWriterRow<tModelKind> rows[] = {
      {tModelKind::DXFSquaresUTM, 7, "3D DXF format (squares, UTM)", " saved in 3D DXF format (squares, UTM).",
       "dxf-squares-utm"},
      {tModelKind::DXFTrianglesUTM, 8, "3D DXF format (triangles, UTM)", " saved in 3D DXF format (triangles,UTM).",
       "dxf-triangles-utm"},
      {tModelKind::OBJ, 9, "3D OBJ format", " saved in 3D OBJ format (UTM).", "obj", {".OBJ"}},
      {tModelKind::DXFSquaresLatLong, 11, "3D DXF format (squares, lat/long)",
       " saved in 3D DXF format (squares, Lat/Long).", "dxf-squares-latlong"},
      {tModelKind::DXFTrianglesLatLong, 12, "3D DXF format (triangles, lat/long)",
       " saved in 3D DXF format (triangles,Lat/Long).", "dxf-triangles-latlong"},
  };
  return rows;
}

void RegisterModelWriters() { RegisterWriterRows(ModelWriterRows(), Write3DModel); }

}  // namespace tv
