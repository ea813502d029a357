// Decoder of imploded ZIP entries (method 6): LZ77 over a 4 KB or 8 KB
// window with two or three Shannon-Fano trees (lengths, distances and, when
// present, literals) stored at the start of the data.
#pragma once

#include <cstdint>
#include <string>

#include "import/zip_bit_input.h"

namespace tv {

struct tImplodeOptions {
  bool largeWindow = false;  // 8 KB window (general-purpose flag bit 1), else 4 KB
  bool literalTree = false;  // literals coded by a tree (flag bit 2), else 8 raw bits
};

// The options an entry's general-purpose flags select.
tImplodeOptions ImplodeOptionsFromFlags(std::uint16_t flags);

// Decodes exactly `expectedBytes` into `sink`. Every tree is checked
// before use (as many lengths as the tree has values, no code space
// overfilled); a match reaching before the start of the entry copies zero
// bytes there, as the window starts zero-filled. On DamagedData `why` says
// what was wrong. Memory is fixed (under 1 MB) whatever the input declares.
tDecodeStatus Explode(tZipBitInput& in, const tImplodeOptions& options, std::uint64_t expectedBytes,
                      const tDecodedSink& sink, std::string& why);

}  // namespace tv
