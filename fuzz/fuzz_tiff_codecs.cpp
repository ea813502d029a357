// Feeds arbitrary bytes to the Zstandard, LZMA and LERC block decoders the
// TIFF reader uses. The first byte chooses the decoder (and for LERC the
// sample type, samples per pixel, wrapping and byte order), the next two
// the block's columns and rows less one (1 to 64 each): none may write past its capacity, read past its input, or
// allocate beyond what the block's size allows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "import/tiff_codecs.h"
#include "import/tiff_lerc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t choice = data[0];
  const int cols = 1 + (data[1] & 0x3f), rows = 1 + (data[2] & 0x3f);
  data += 3;
  size -= 3;
  std::vector<std::uint8_t> out(std::size_t(cols) * std::size_t(rows) * 8);
  std::size_t written = 0;
  switch (choice % 3) {
    case 0: tv::DecodeZstd(data, size, out.data(), out.size(), written); break;
    case 1: tv::DecodeLZMA(data, size, out.data(), out.size(), written); break;
    default: {
      static const int kBits[] = {8, 16, 16, 32, 32, 32, 64};
      static const int kFormats[] = {1, 1, 2, 1, 2, 3, 3};
      tv::tLercBlockLayout layout;
      const int kind = (choice / 3) % 7;
      layout.bitsPerSample = kBits[kind];
      layout.sampleFormat = kFormats[kind];
      layout.samplesPerPixel = 1 + (choice / 21) % 2;
      layout.cols = cols;
      layout.rows = rows;
      layout.bigEndian = (choice & 0x80) != 0;
      const auto wrapping = tv::tLercWrapping((choice / 42) % 3);
      std::vector<std::uint8_t> unwrapped;
      std::string why;
      out.resize(out.size() * std::size_t(layout.samplesPerPixel));
      tv::DecodeLercBlock(data, size, wrapping, layout, out.data(), out.size(), unwrapped, why);
      break;
    }
  }
  return 0;
}
