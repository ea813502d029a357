// tolvane-cli: the batch tool over the same core as the window.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/cli.h"
#include "shell/temp_files.h"

int main(int argc, char** argv) {
  // An interrupted run leaves no temporary file and the target as it was.
  tv::RemoveTempFilesOnSignals();
  const int code = tv::cli::Main(argc, argv, std::cin, std::cout, std::cerr);
  // What the buffers still held is written when standard output closes; a
  // failure there loses data as surely as one before.
  errno = 0;
  std::cout.flush();
  bool failed = std::cout.fail();
  int why = errno;
  if (std::fclose(stdout) != 0) {
    failed = true;
    why = errno;
  }
  // A command that failed has said why already.
  if (failed && code == 0) {
    if (why != EPIPE)
      std::cerr << "tolvane-cli: write error: "
                << (why != 0 ? std::strerror(why) : "standard output failed") << "\n";
    return 1;
  }
  return code;
}
