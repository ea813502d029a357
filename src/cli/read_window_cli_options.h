// The batch tool's options naming the part of a file a command keeps:
//   --window LEFT,TOP,COLS,ROWS   cells, the first column from the west and
//                                 row from the north (0-based), and counts
//   --box S,W,N,E                 the cells whose centres lie in the box
//   --thin N                      every Nth cell across and down
// They fill the tReadWindow the loader hands to the reader.
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/read_window.h"

namespace tv {

// The options above that take a value, beside --thin (which the DTED
// options already list).
const std::vector<std::string>& ReadWindowValueOptions();
extern const char* const kReadWindowOptionsUsage;

// The window the options in `args` name; false (with `why`) when one is
// malformed or --window and --box are both given.
bool ReadWindowOfArgs(const cli::Args& args, tReadWindow& window, std::string& why);

}  // namespace tv
