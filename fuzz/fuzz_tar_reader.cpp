// Feeds arbitrary bytes to the tar extractor, plain and (when they start
// with the gzip magic) decompressed on the way: headers, sizes, checksums,
// long names and entry types all come from the input.
#include "archive_fuzz_support.h"
#include "import/tar_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::UnpackInput("fuzz.tar", data, size,
                      [](const std::string& archive, const tv::tUnpackOptions& options) {
                        tv::UntarFile(archive, options);
                      });
  return 0;
}
