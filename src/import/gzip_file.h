// gunzip over zlib: one gzip file to one plain file.
#pragma once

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

}  // namespace tv
