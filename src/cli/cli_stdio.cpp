#include "cli/cli_stdio.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>

#include "shell/paths.h"
#include "shell/temp_files.h"

namespace tv::cli {

bool StandardInputToFile(std::istream& in, std::string& path, std::string& error) {
  // A folder of its own, so that the file is named "stdin" and the DEM's
  // name (which some formats store) is the same in every run.
  std::string folder = TempFolder() + "stdin-XXXXXX";
  if (!mkdtemp(folder.data())) {
    error = std::strerror(errno);
    return false;
  }
  const std::string name = folder + "/stdin";
  RememberTempFile(name);
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file << in.rdbuf();
  file.close();
  if (!file) {
    error = "cannot keep standard input in " + name;
    return false;
  }
  path = name;
  return true;
}

bool WritesAStream(const tDEMWriterInfo& writer) {
  return writer.cliName.rfind("xyz-", 0) == 0 || writer.cliName == "usgs";
}

std::string StandardOutputStandIn() {
  std::string name = TempFolder() + "stdout-XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd >= 0) {
    close(fd);
    std::remove(name.c_str());  // the writer makes it afresh
  }
  RememberTempFile(name);
  return name;
}

bool FileToStandardOutput(const std::string& path, std::ostream& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  out << file.rdbuf();
  file.close();
  std::remove(path.c_str());
  ForgetTempFile(path);
  return true;
}

}  // namespace tv::cli
