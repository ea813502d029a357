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
  unsigned long long cap;
  tGzipStreamState* state;  // may be null
};

ssize_t GzRead(void* cookie, char* buffer, std::size_t size) {
  auto* c = static_cast<tGzCookie*>(cookie);
  const z_off_t at = gztell(c->in);
  if (at < 0) return -1;
  // Past the cap the stream simply ends, as a truncated file would.
  if ((unsigned long long)at >= c->cap) return 0;
  size = std::min<unsigned long long>({size, c->cap - (unsigned long long)at, 1ull << 30});
  const int n = gzread(c->in, buffer, unsigned(size));
  if (c->state) {
    // zlib hands out what it inflated and then ends the data; the error
    // says whether the file ended inside a member (before the length and
    // CRC-32 that close it) or the data are damaged.
    int code = Z_OK;
    gzerror(c->in, &code);
    if (code == Z_BUF_ERROR) c->state->cutShort = true;
    if (code != Z_OK && code != Z_BUF_ERROR) c->state->damaged = true;
  }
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

std::FILE* OpenGzipStream(const std::string& path, unsigned long long maxBytes,
                          tGzipStreamState* state) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) return nullptr;
  gzbuffer(in, 1 << 17);
  auto* cookie = new tGzCookie{in, maxBytes, state};
  cookie_io_functions_t io{GzRead, nullptr, GzSeek, GzClose};
  std::FILE* f = fopencookie(cookie, "rb", io);
  if (!f) {
    gzclose(in);
    delete cookie;
  }
  return f;
}

}  // namespace tv
