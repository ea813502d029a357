// The subcommands of tolvane-cli, in the order "--help" lists them.
#include "commands/cli.h"

namespace tv::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
  };
  return commands;
}

}  // namespace tv::cli
