/*
 * Passes the command line's GeoTIFF height type to the batch session as a stored dialog answer.
 */
#include "commands/geotiff_cli_options.h"

#include "export/geotiff_writer.h"
#include "shell/batch_session.h"

namespace tv {

const char* const kGeoTIFFZTypeOptionUsage =
    "  --z-type TYPE        GeoTIFF heights: int16 (the stored unit, the\n"
    "                       default) or float32 (metres)\n";

bool AddGeoTIFFZTypeAnswer(const cli::Args& args, BatchSession& session) {
  const std::string field = std::string(kGeoTIFFOptionsDialog) + "." + kGeoTIFFZTypeField;
  if (args.Has(kGeoTIFFZTypeOption)) {
    tGeoTIFFSampleType type;
    // An unreadable type fails before any answer is stored.
    if (!ParseGeoTIFFSampleType(args.Value(kGeoTIFFZTypeOption), type)) return false;
    session.SetAnswer(field, type == tGeoTIFFSampleType::Float32Metres ? kGeoTIFFFloat32 : kGeoTIFFInt16);
  } else if (!session.HasAnswer(field) && !session.HasAnswer(kGeoTIFFOptionsDialog)) {
    // Only a default: an answer already set for the field or the whole dialog is kept.
    session.SetAnswer(kGeoTIFFOptionsDialog, "OK");
  }
  return true;
}

}  // namespace tv
