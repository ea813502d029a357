// Feeds arbitrary bytes to the imploded-entry decoder straight from memory:
// the first byte chooses the window and the number of trees, the next three
// give the size the entry declares (capped at 256 KB), the rest is the
// stream. Trees, distances (before the start too) and lengths all come from
// the input.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>

#include "import/zip_explode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const tv::tImplodeOptions options = tv::ImplodeOptionsFromFlags(data[0]);
  const std::uint64_t declared = (std::uint64_t(data[1]) << 16 | data[2] << 8 | data[3]) % (1u << 18);
  std::size_t at = 4;
  tv::tZipBitInput in([&](unsigned char* into, std::size_t n) -> long long {
    const std::size_t step = std::min(n, size - at);
    if (step) std::memcpy(into, data + at, step);
    at += step;
    return (long long)step;
  }, 64);
  std::uint64_t produced = 0;
  const tv::tDecodedSink sink = [&](const unsigned char*, std::size_t n) {
    produced += n;
    return true;
  };
  std::string why;
  const tv::tDecodeStatus status = tv::Explode(in, options, declared, sink, why);
  if (produced > declared) __builtin_trap();
  if (status == tv::tDecodeStatus::Done && produced != declared) __builtin_trap();
  return 0;
}
