// ASCII point exports: one CR LF line per grid cell that holds a value, in
// UTM, latitude/longitude, longitude/latitude, MGRS or ARC/Info Generate
// form (dialog items 2 to 6).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "export/writer_registry.h"
#include "geodesy/datum.h"

namespace tv {

class tDEMDataSet;

enum class tPointKind { UTM = 0, LatLong = 1, LongLat = 2, MGRS = 3, Generate = 4 };

// The "ASCII export options" dialog and its one field, which holds the
// choice (0..3) in and out.
constexpr const char* kPointOptionsDialog = "ASCII export options";
constexpr const char* kZFormatField = "Z format";
// What the dialog shows as the first choice ("Integer default meters").
constexpr const char* kZDefaultCaptionField = "Default caption";

// "default", "Meters (integer)", "Meters (float)", "Decimeters (integer)".
const std::vector<std::string>& ZFormatCaptions();
// A choice as a number, a caption or a short name (default, meters,
// meters-float, decimeters); false for anything else.
bool ParseZFormat(const std::string& text, int& choice);

struct tPointExportOptions {
  tPointKind kind = tPointKind::UTM;
  int zFormat = 0;
  // A DEM on the spherical datum has no UTM positions of its own: the UTM
  // kinds then use this datum, zone and hemisphere (see the writer).
  bool useUTMFrame = false;
  tDatumRecord utmFrame;
  char frameHemisphere = 'N';
};

// Writes every cell with a value of the DEM as point lines into `out`
// (tests and the writer share it). The DEM's geometry must be set up; for a
// DEM on the spherical datum the UTM kinds want options.useUTMFrame.
class tTextOutput;
bool WritePointLines(const tDEMDataSet& dem, const tPointExportOptions& options, tTextOutput& out,
                     bool withProgress);

// Whether the kind writes UTM positions (UTM, MGRS, Generate).
bool PointKindUsesUTM(tPointKind kind);

// Writes every cell of `dem` with a value to `fileName` as `kind` lines:
// the elevations as options.pointZFormat says (for heights), the UTM kinds
// of a DEM on the spherical datum on options.utmFrame.
tWriteOutcome WritePointFile(tPointKind kind, const tDEMDataSet& dem, const std::string& fileName,
                             const tWriteOptions& options);

// The writer rows: kind, dialog item, caption, memo text, short name.
std::span<const tWriterRow<tPointKind>> PointWriterRows();

// Dialog items 2 to 6: "xyz-utm", "xyz-latlong", "xyz-longlat", "mgrs",
// "generate".
void RegisterPointWriters();

}  // namespace tv
