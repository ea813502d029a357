// "tolvane-cli convert IN OUT [--format NAME]": loads IN with the window's
// loader and writes OUT with the writer the export dialog would run.
#pragma once

#include "commands/cli.h"

namespace tv::cli {

int RunConvert(Context& ctx);
extern const char* const kConvertUsage;

}  // namespace tv::cli
