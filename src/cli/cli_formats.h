// "tolvane-cli formats": the formats read and the names convert writes.
#pragma once

#include "cli/cli.h"

namespace tv::cli {

int RunFormats(Context& ctx);
extern const char* const kFormatsUsage;

}  // namespace tv::cli
