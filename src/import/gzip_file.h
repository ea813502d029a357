// gunzip over zlib: one gzip file to one plain file.
#pragma once

#include <cstdio>
#include <string>

namespace tv {

// The destination GunzipFile picks when given none: the source's folder and
// name without ".GZ", or with ".TAR" for ".TGZ" (compared ignoring case).
std::string DefaultGunzipDestination(const std::string& source);

// Decompresses `source` into `destination` (empty: the default above) in
// chunks of 16384 bytes; the source remains. Shows "Can't open: " + name
// when the source cannot be opened and "gzclose Error." when closing fails.
// Returns the destination used, or "" when nothing complete was written (a
// partial destination is removed).
std::string GunzipFile(const std::string& source, const std::string& destination = "");

// Opens a gzip file for reading as a stdio stream of its decompressed bytes
// (reading and seeking; a plain file reads as itself). A reader takes only
// the bytes it needs, so nothing is unpacked to disk; the stream ends after
// `maxBytes` inflated bytes, so a bomb costs no more than a file of that
// size. Null when the file cannot be opened; close with std::fclose.
std::FILE* OpenGzipStream(const std::string& path, unsigned long long maxBytes);

}  // namespace tv
