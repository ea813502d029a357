// Man pages and the bash completion of tolvane-cli, made from the same text
// that "-h" prints, so that the three never disagree.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace tv::cli {

// tolvane-cli(1): the tool's help text and its list of commands.
void WriteMainManPage(std::ostream& out);
// tolvane-cli-COMMAND(1): the command's "-h" text.
void WriteCommandManPage(const Command& command, std::ostream& out);
// The options a help text names ("--format", "-o"), each once, in order.
std::vector<std::string> OptionsNamedIn(const std::string& helpText);
// A bash completion script for commands, their options and file names.
void WriteBashCompletion(std::ostream& out);

}  // namespace tv::cli
