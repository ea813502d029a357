// gzip files read in place: the default name of a file unpacked, and a
// stdio stream of the inflated bytes.
#pragma once

#include <cstdio>
#include <string>

namespace tv {

// The name a gzip file unpacks to: the source's folder and
// name without ".GZ", or with ".TAR" for ".TGZ" (compared ignoring case).
std::string DefaultGunzipDestination(const std::string& source);

// Opens a gzip file for reading as a stdio stream of its decompressed bytes
// (reading and seeking; a plain file reads as itself). A reader takes only
// the bytes it needs, so nothing is unpacked to disk; the stream ends after
// `maxBytes` inflated bytes, so a bomb costs no more than a file of that
// size. Null when the file cannot be opened; close with std::fclose.
// `state`, when given, must outlive the stream: it tells how the stream
// ended once a read has met its end.
struct tGzipStreamState {
  bool cutShort = false;  // the file ends inside a member (no length and CRC-32)
  bool damaged = false;   // the data do not inflate, or fail their CRC-32
};
std::FILE* OpenGzipStream(const std::string& path, unsigned long long maxBytes,
                          tGzipStreamState* state = nullptr);

}  // namespace tv
