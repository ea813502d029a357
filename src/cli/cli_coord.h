// "tolvane-cli coord": converts positions read from standard input, one per
// line, between latitude/longitude, UTM and MGRS, optionally shifting them to
// another datum first.
#pragma once

#include "cli/cli.h"

namespace tv::cli {

// Options: --input latlong|utm|mgrs, --to latlong|utm|mgrs|text,
// --datum CODE, --to-datum CODE, --zone N, --precision N.
int RunCoordCommand(Context& ctx);

extern const char* const kCoordSummary;
extern const char* const kCoordUsage;

}  // namespace tv::cli
