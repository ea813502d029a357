// Feeds arbitrary bytes to the ZIP extractor: the end record search, the
// central directory, local headers, sizes and deflate data all come from
// the input.
#include "archive_fuzz_support.h"
#include "import/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::UnpackInput("fuzz.zip", data, size,
                      [](const std::string& archive, const tv::tUnpackOptions& options) {
                        tv::UnzipFile(archive, options, "*.*");
                      });
  return 0;
}
