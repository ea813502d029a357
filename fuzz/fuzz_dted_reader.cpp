// Feeds arbitrary bytes to the loader as a DTED cell ("N38.DT1", a short
// name, so the cell's own name is built from the origins): no header may
// make it allocate before the counts are checked, read past a record, or
// index past its buffers; the large-cell and subset questions are answered
// from the input.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::SessionFor(data, size);
  tvfuzz::LoadLikeInfo(tvfuzz::WriteInput("N38.DT1", data, size));
  return 0;
}
