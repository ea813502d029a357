// "tolvane-cli convert IN... --out-dir DIR --format NAME": many inputs in one
// call, each converted in a process of its own, N at a time.
#pragma once

#include "cli/cli.h"

namespace tv::cli {

constexpr const char* kOutDirOption = "--out-dir";

int RunConvertBatch(Context& ctx);

}  // namespace tv::cli
