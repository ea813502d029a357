// Friendly options of the commands that load or write DEMs, answering the DTED
// reader's and writer's questions:
//   --read-entire           "Options for very large DEM": "Read entire DEM"
//   --thin N                "Options for very large DEM": "Thin" with factor N
//   --lat-interval N        "Output lat interval (0.1 sec)"
//   --long-interval N       "Output long interval (0.1 sec)"
// Every question stays answerable with --answer "PROMPT=VALUE" as well, e.g.
//   --answer "Options for very large DEM.Open DEM=Thin"
//   --answer "Options for very large DEM.Thinning factor=6"
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"

namespace tv {

// The options above that take a value: the reading ones for every command
// that loads DEMs, the writing ones for those that write DEMs.
const std::vector<std::string>& DTEDReadValueOptions();
const std::vector<std::string>& DTEDWriteValueOptions();
// Lines for a subcommand's usage text.
extern const char* const kDTEDReadOptionsUsage;
extern const char* const kDTEDWriteOptionsUsage;

// Turns the options present in `args` into answers of `session`.
void AddDTEDAnswerAliases(cli::Args& args, BatchSession& session);

}  // namespace tv
