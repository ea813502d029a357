// LERC-compressed TIFF blocks (compression 34887): a LERC blob, stored as it
// is or wrapped in Deflate or Zstandard as the LercParameters tag says,
// decoded with liblerc into the block's samples in the file's byte order
// (writers hand the encoder samples already in that order).
// Cells the blob's mask marks invalid become NaN in float blocks; integer
// blocks keep the value the blob holds for them (the writer's no-data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// The LercParameters tag's second value: what wraps the blob.
enum class tLercWrapping { None = 0, Deflate = 1, Zstd = 2 };

// The block's sample layout as the TIFF directory gives it.
struct tLercBlockLayout {
  int bitsPerSample = 0;
  int sampleFormat = 1;  // the TIFF code (tiff::kSampleUnsigned, kSampleSigned, kSampleFloat)
  int samplesPerPixel = 1;                  // interleaved samples of a pixel
  int cols = 0, rows = 0;
  bool bigEndian = false;                   // the file's byte order
};

// Decodes one block into out[0 .. capacity); `unwrapped` is scratch for the
// inflated blob. False with `why` for a blob that is damaged, cut short or
// of another size or sample type than the layout.
bool DecodeLercBlock(const std::uint8_t* in, std::size_t inSize, tLercWrapping wrapping,
                     const tLercBlockLayout& layout, std::uint8_t* out, std::size_t capacity,
                     std::vector<std::uint8_t>& unwrapped, std::string& why);

}  // namespace tv
