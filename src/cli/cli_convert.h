// "tolvane-cli convert IN OUT [--format NAME]": loads IN with the window's
// loader and writes OUT with the writer the export dialog would run.
#pragma once

#include <cstdint>
#include <string>

#include "cli/cli.h"

namespace tv::cli {

int RunConvert(Context& ctx);
// One IN to one OUT with the options of ctx (not its positionals); `cells`,
// when given, receives the number of grid cells read.
int ConvertOneFile(Context& ctx, const std::string& in, const std::string& out,
                   std::int64_t* cells = nullptr);
extern const char* const kConvertUsage;

}  // namespace tv::cli
