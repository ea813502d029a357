// Runs tolvane-cli in-process, as the shell would start it, and collects
// its exit code and both output streams. The batch session writes its
// messages to the process's own streams, so those are collected too, each
// with the command's stream of the same name.
#pragma once

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace tvtest {

struct CliRun {
  int code;
  std::string out, err;
};

inline CliRun RunCli(std::vector<std::string> args, const std::string& input = "") {
  std::vector<std::string> storage = {"tolvane-cli"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  std::istringstream in(input);
  std::ostringstream out, err;
  std::streambuf* processOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* processErr = std::cerr.rdbuf(err.rdbuf());
  const int code = tv::cli::Main(int(argv.size()), argv.data(), in, out, err);
  std::cout.rdbuf(processOut);
  std::cerr.rdbuf(processErr);
  return {code, out.str(), err.str()};
}

}  // namespace tvtest
