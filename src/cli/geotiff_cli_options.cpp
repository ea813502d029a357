/*
 * Settles the GeoTIFF sample type before the writer asks: "2" stands for Float32 metres and "1"
 * for Int16.
 */
#include "cli/geotiff_cli_options.h"

#include "export/geotiff_writer.h"
#include "shell/batch_session.h"

namespace tv {

const char* const kGeoTIFFZTypeOptionUsage =
    "  --z-type TYPE        GeoTIFF heights: int16 (the stored unit, the\n"
    "                       default) or float32 (metres)\n";

bool AddGeoTIFFZTypeAnswer(const cli::Args& args, BatchSession& session) {
  if (args.Has(kGeoTIFFZTypeOption)) {
    tGeoTIFFSampleType type;
    if (!ParseGeoTIFFSampleType(args.Value(kGeoTIFFZTypeOption), type)) return false;
    // A given --z-type is stored without looking at earlier answers; the default below gives way
    // to an existing one, so --answer values must be in the session first.
    session.SetAnswer(kGeoTIFFHeightsQuestion, type == tGeoTIFFSampleType::Float32Metres ? "2" : "1");
  } else if (!session.HasAnswer(kGeoTIFFHeightsQuestion)) {
    session.SetAnswer(kGeoTIFFHeightsQuestion, "1");
  }
  return true;
}

}  // namespace tv
