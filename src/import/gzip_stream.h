// Streaming input for the extractors: a plain file, or a gzip file
// decompressed on the fly with zlib's inflate (all members of a
// multi-member file, each checked against its CRC-32 and length). Nothing
// holds more than one buffer of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "import/unpack_target.h"

namespace tv {

class tByteSource {
public:
  virtual ~tByteSource() = default;
  // Up to n bytes; 0 at the end; -1 on an error (Error() says which).
  virtual long long Read(void* data, std::size_t n) = 0;
  // Bytes left when the source knows them (a plain file), else -1.
  virtual long long Remaining() const { return -1; }
  // How much of the file has been consumed (0..1), for progress.
  virtual double Fraction() const = 0;
  const std::string& Error() const { return error_; }

  // Reads exactly n bytes; false at a short read (Error set).
  bool ReadFull(void* data, std::size_t n);
  // Skips n bytes; false when fewer remain.
  bool Skip(std::uint64_t n);

protected:
  std::string error_;
};

// A plain file. Null with `why` when it cannot be opened.
std::unique_ptr<tByteSource> OpenPlainSource(const std::string& path, std::string& why);

// True when the file starts with the gzip magic bytes 1F 8B.
bool IsGzipFile(const std::string& path);

// A gzip file, decompressed. Null with `why` when it cannot be opened or
// does not start as a gzip file: a file that is not gzip is refused, never
// passed through.
std::unique_ptr<tByteSource> OpenGzipSource(const std::string& path, std::string& why);

// Decompresses `source` into options.targetFolder + `outputName` (a plain
// name), streaming, within the cap; the file appears only when the whole
// stream decompressed cleanly. A file that is not gzip is refused.
tUnpackResult GunzipInto(const std::string& source, const std::string& outputName,
                         const tUnpackOptions& options);

// Decompresses `source` into `destination` (written under a temporary name
// beside it and renamed when complete) producing at most `maxBytes`; false,
// with the reason, and no destination file when the source is not gzip, is
// damaged or cut short, expands beyond the cap, or cannot be written. An
// existing destination is replaced.
bool GunzipToFile(const std::string& source, const std::string& destination,
                  std::uint64_t maxBytes, std::string& why);

}  // namespace tv
