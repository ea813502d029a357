#include "import/gzip_file.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

#include "shell/session.h"
#include "shell/text.h"

namespace tv {

std::string DefaultGunzipDestination(const std::string& source) {
  const PathParts upper = SplitPath(source);
  const PathParts kept = SplitPathKeepCase(source);
  if (upper.ext == ".GZ") return kept.dir + kept.name;
  if (upper.ext == ".TGZ") return kept.dir + kept.name + ".TAR";
  return source;
}

std::string GunzipFile(const std::string& source, const std::string& destination) {
  std::string dest = destination.empty() ? DefaultGunzipDestination(source) : destination;
  if (dest == source) dest += ".out";
  gzFile in = gzopen(source.c_str(), "rb");
  if (!in) {
    ShowInfo("Can't open: " + source);
    return "";
  }
  std::FILE* out = std::fopen(dest.c_str(), "wb");
  if (!out) {
    gzclose(in);
    ShowInfo("Can't open: " + dest);
    return "";
  }
  std::vector<char> chunk(16384);
  bool ok = true;
  for (;;) {
    int n = gzread(in, chunk.data(), unsigned(chunk.size()));
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    if (std::fwrite(chunk.data(), 1, std::size_t(n), out) != std::size_t(n)) {
      ok = false;
      break;
    }
  }
  if (std::fclose(out) != 0) ok = false;
  if (gzclose(in) != Z_OK) {
    ShowInfo("gzclose Error.");
    ok = false;
  }
  if (!ok) {
    std::remove(dest.c_str());
    return "";
  }
  return dest;
}

}  // namespace tv
