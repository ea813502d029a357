// "tolvane-cli project": map projection of positions read from standard
// input, forward ("LAT LON" in degrees to "X Y" in metres) or inverse.
#pragma once

#include "cli/cli.h"

namespace tv::cli {

int RunProjectCommand(Context& ctx);

extern const char* const kProjectSummary;
extern const char* const kProjectUsage;

}  // namespace tv::cli
