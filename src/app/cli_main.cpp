// tolvane-cli: the batch tool over the same core as the window.
#include <iostream>

#include "commands/cli.h"

int main(int argc, char** argv) { return tv::cli::Main(argc, argv, std::cin, std::cout, std::cerr); }
