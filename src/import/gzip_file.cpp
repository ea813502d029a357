/*
 * Names the output of an unpacked gzip file and opens one as an ordinary read-only stream that
 * inflates as it is read. The stream rests on glibc's fopencookie: the callbacks share a
 * tGzCookie, which the stream owns until it is closed.
 */
#include "import/gzip_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

#include "shell/text.h"

namespace tv {

// Extensions are compared in upper case but the result keeps the path's own case: "Map.dem.gz"
// gives "Map.dem" and "a.tgz" gives "a.TAR". Any other name comes back unchanged, so the caller
// must not take the result for a different file.
std::string DefaultGunzipDestination(const std::string& source) {
  const PathParts upper = SplitPath(source);
  const PathParts kept = SplitPathKeepCase(source);
  if (upper.ext == ".GZ") return kept.dir + kept.name;
  if (upper.ext == ".TGZ") return kept.dir + kept.name + ".TAR";
  return source;
}

namespace {

struct tGzCookie {
  gzFile in;
  // Counts inflated bytes from the start of the data.
  unsigned long long cap;
};

ssize_t GzRead(void* cookie, char* buffer, std::size_t size) {
  auto* c = static_cast<tGzCookie*>(cookie);
  const z_off_t at = gztell(c->in);
  if (at < 0) return -1;
  // Past the cap the stream simply ends, as a truncated file would.
  if ((unsigned long long)at >= c->cap) return 0;
  // With a cap of 100 and 90 bytes behind it, a request for 4096 is cut to 10. The last limit
  // keeps the count within the int that gzread returns.
  size = std::min<unsigned long long>({size, c->cap - (unsigned long long)at, 1ull << 30});
  const int n = gzread(c->in, buffer, unsigned(size));
  return n < 0 ? -1 : n;
}

int GzSeek(void* cookie, off64_t* offset, int whence) {
  if (whence == SEEK_END) return -1;  // the inflated size is not known
  // Seeking backwards makes zlib inflate again from the start, so it can be slow.
  const z_off_t at = gzseek(static_cast<tGzCookie*>(cookie)->in, z_off_t(*offset), whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int GzClose(void* cookie) {
  auto* c = static_cast<tGzCookie*>(cookie);
  const int rc = gzclose(c->in) == Z_OK ? 0 : -1;
  delete c;
  return rc;
}

}  // namespace

std::FILE* OpenGzipStream(const std::string& path, unsigned long long maxBytes) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) return nullptr;
  // zlib accepts a new buffer size only before the first read.
  gzbuffer(in, 1 << 17);
  auto* cookie = new tGzCookie{in, maxBytes};
  cookie_io_functions_t io{GzRead, nullptr, GzSeek, GzClose};
  std::FILE* f = fopencookie(cookie, "rb", io);
  // No stream exists to run GzClose, so both resources are released here.
  if (!f) {
    gzclose(in);
    delete cookie;
  }
  return f;
}

}  // namespace tv
