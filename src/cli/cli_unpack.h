// tolvane-cli unpack ARCHIVE [--into DIR] [--overwrite]: the Uncompress
// menu without the window.
#pragma once

#include "cli/cli.h"

namespace tv::cli {

extern const char* const kUnpackUsage;
int RunUnpackCommand(Context& ctx);

}  // namespace tv::cli
