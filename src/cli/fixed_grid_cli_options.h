// The short answer to the questions the loader asks of a headerless ".BIN"
// or ".BIL" grid: --fixed-grid vurezo|roraredu|no.
#pragma once

#include "cli/cli.h"

namespace tv {

constexpr const char* kFixedGridOption = "--fixed-grid";
extern const char* const kFixedGridOptionUsage;

// False when the value is none of the three.
bool AddFixedGridAnswerAlias(cli::Args& args, BatchSession& session);

}  // namespace tv
