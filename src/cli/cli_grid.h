// The grid-operation subcommands of tolvane-cli: subset, thin, merge, fill,
// missing and bathymetry (one file each).
#pragma once

#include "cli/cli.h"

namespace tv::cli {

int RunSubsetCommand(Context& ctx);
int RunThinCommand(Context& ctx);
int RunMergeCommand(Context& ctx);
int RunFillCommand(Context& ctx);
int RunMissingCommand(Context& ctx);
int RunBathymetryCommand(Context& ctx);
extern const char* const kSubsetUsage;
extern const char* const kThinUsage;
extern const char* const kMergeUsage;
extern const char* const kFillUsage;
extern const char* const kMissingUsage;
extern const char* const kBathymetryUsage;

}  // namespace tv::cli
