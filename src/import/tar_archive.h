// tar archives (ustar, GNU and the old format) read sequentially in
// 512-byte blocks, from a plain file or straight out of a gzip stream.
// Regular files and folders are extracted; links, devices and fifos are
// skipped and reported; every header's checksum and size is checked before
// any data is written.
#pragma once

#include <string>

#include "import/gzip_stream.h"
#include "import/unpack_target.h"

namespace tv {

// Extracts every entry of `source` into options.targetFolder.
tUnpackResult UntarStream(tByteSource& source, const tUnpackOptions& options);

// `archive` may be plain or gzip-compressed (".tgz", ".tar.gz": told by its
// first bytes, not its name).
tUnpackResult UntarFile(const std::string& archive, const tUnpackOptions& options);

}  // namespace tv
