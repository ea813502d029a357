// "tolvane-cli settings": shows and edits the settings record.
#pragma once

#include "cli/cli.h"

namespace tv::cli {

int RunSettingsCommand(Context& ctx);
extern const char* const kSettingsUsage;

}  // namespace tv::cli
