// tolvane-cli info FILE [--json]: the header and derived geometry of any file
// the loader accepts.
#pragma once

#include "cli/cli.h"

namespace tv::cli {

extern const char* const kInfoUsage;
int RunInfoCommand(Context& ctx);

}  // namespace tv::cli
