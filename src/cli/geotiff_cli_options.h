// The short answer to the GeoTIFF writer's question: --z-type int16|float32.
#pragma once

#include "cli/cli.h"

namespace tv {

constexpr const char* kGeoTIFFZTypeOption = "--z-type";
extern const char* const kGeoTIFFZTypeOptionUsage;

// Sets the writer's answer from the option, or keeps its preselection
// (Int16) when neither the option nor an --answer gives one; false when the
// value is neither type.
bool AddGeoTIFFZTypeAnswer(const cli::Args& args, BatchSession& session);

}  // namespace tv
