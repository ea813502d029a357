// Decoder of shrunk ZIP entries (method 1): LZW with codes of 9 to 13 bits,
// least significant bit first. Code 256 announces a control code: 1 widens
// the codes by one bit, 2 frees every string that is no other string's
// prefix. New strings take the lowest free code from 257 up.
#pragma once

#include <cstdint>
#include <string>

#include "import/zip_bit_input.h"

namespace tv {

// Decodes exactly `expectedBytes` into `sink`. On DamagedData `why` says
// what was wrong; the table is fixed-size (a few tens of KB) whatever the
// input declares.
tDecodeStatus Unshrink(tZipBitInput& in, std::uint64_t expectedBytes, const tDecodedSink& sink,
                       std::string& why);

}  // namespace tv
