/*
 * Turns one LERC block of a TIFF into raw samples, checking sizes before anything is written to
 * the output. The layout is first mapped to a liblerc type and measured against the buffer, then a
 * wrapped blob is inflated into the scratch vector. The blob's own header must agree with the
 * layout before liblerc decodes it. Last, cells masked out of float blocks are overwritten with
 * NaN. Nothing is kept between calls except what the caller holds in the scratch vector.
 */
#include "import/tiff_lerc.h"

#include <Lerc_c_api.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "import/tiff_codecs.h"
#include "import/tiff_tags.h"

namespace tv {

namespace {

// liblerc's data type codes.
enum : unsigned {
  // These numbers belong to liblerc's interface: they are compared with the blob's header and
  // passed to lerc_decode, so they must not be renumbered.
  kLercChar = 0, kLercUChar = 1, kLercShort = 2, kLercUShort = 3, kLercInt = 4, kLercUInt = 5,
  kLercFloat = 6, kLercDouble = 7,
};
// Where liblerc's blob information array keeps what is checked.
enum : int {
  // Positions in the array, with gaps for the slots not checked. kInfoCount is the array's length
  // and must stay above the highest position used.
  kInfoDataType = 1, kInfoDepth = 2, kInfoCols = 3, kInfoRows = 4, kInfoBands = 5,
  kInfoMasks = 8, kInfoCount = 9,
};

// `type` can be set even when the result is false, as for a 16-bit float, so the result must be
// tested first.
bool LercTypeOf(const tLercBlockLayout& l, unsigned& type) {
  const bool isSigned = l.sampleFormat == tiff::kSampleSigned, isFloat = l.sampleFormat == tiff::kSampleFloat;
  switch (l.bitsPerSample) {
    case 8: type = isSigned ? kLercChar : kLercUChar; return !isFloat;
    case 16: type = isSigned ? kLercShort : kLercUShort; return !isFloat;
    case 32: type = isFloat ? kLercFloat : isSigned ? kLercInt : kLercUInt; return true;
    case 64: type = kLercDouble; return isFloat;
    default: return false;
  }
}

// A quiet NaN of `sampleBytes` bytes in the file's byte order.
void PutNaN(std::uint8_t* at, std::size_t sampleBytes, bool swap) {
  // Only 4 and 8 bytes are meant, the two float sizes. Copying by bytes avoids any need for `at`
  // to be aligned.
  if (sampleBytes == 4) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(at, &nan, 4);
  } else {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(at, &nan, 8);
  }
  if (swap) std::reverse(at, at + sampleBytes);
}

}  // namespace

// `out` may be partly written when this fails. Calls running side by side each need their own
// `unwrapped`.
bool DecodeLercBlock(const std::uint8_t* in, std::size_t inSize, tLercWrapping wrapping,
                     const tLercBlockLayout& layout, std::uint8_t* out, std::size_t capacity,
                     std::vector<std::uint8_t>& unwrapped, std::string& why) {
  unsigned type = 0;
  if (!LercTypeOf(layout, type)) return why = "a LERC block of an unsupported sample type", false;
  const std::size_t sampleBytes = std::size_t(layout.bitsPerSample / 8);
  const std::size_t pixels = std::size_t(layout.cols) * std::size_t(layout.rows);
  const std::size_t samples = pixels * std::size_t(layout.samplesPerPixel);
  // lerc_decode is not told the capacity, so this test, with the header check below, keeps its
  // writes inside `out`. A 256 x 256 block of single 4-byte samples needs 262144 bytes.
  if (samples * sampleBytes > capacity) return why = "a LERC block larger than its buffer", false;

  const std::uint8_t* blob = in;
  std::size_t blobSize = inSize;
  if (wrapping != tLercWrapping::None) {
    // The blob is at most the raw samples, their mask and its headers.
    unwrapped.resize(2 * capacity + 65536);
    std::size_t got = 0;
    const bool good = wrapping == tLercWrapping::Deflate
                          ? DecodeDeflate(in, inSize, unwrapped.data(), unwrapped.size(), got)
                          : DecodeZstd(in, inSize, unwrapped.data(), unwrapped.size(), got);
    if (!good || got == 0) return why = "the LERC block's wrapping does not decode", false;
    blob = unwrapped.data();
    blobSize = got;
  }
  // liblerc takes the size as an unsigned int; a larger one would be cut off silently.
  if (blobSize > std::numeric_limits<unsigned>::max()) return why = "a LERC block too large", false;

  unsigned info[kInfoCount] = {};
  double range[3] = {};
  if (lerc_getBlobInfo(blob, unsigned(blobSize), info, range, kInfoCount, 3) != 0)
    return why = "a damaged LERC block", false;
  // Interleaved samples are expected as the blob's depth, not as bands: three samples per pixel
  // mean depth 3 and one band.
  if (info[kInfoDataType] != type || int(info[kInfoDepth]) != layout.samplesPerPixel ||
      int(info[kInfoCols]) != layout.cols || int(info[kInfoRows]) != layout.rows ||
      info[kInfoBands] != 1 || info[kInfoMasks] > 1)
    return why = "a LERC block of another size or sample type than the image", false;

  // One byte per pixel, zero where invalid, shared by all samples of that pixel.
  std::vector<std::uint8_t> valid(pixels);
  if (lerc_decode(blob, unsigned(blobSize), 1, valid.data(), layout.samplesPerPixel, layout.cols,
                  layout.rows, 1, type, out) != 0)
    return why = "a damaged LERC block", false;
  // The samples come out in the order they were handed to the encoder,
  // which writers give in the file's byte order: nothing to swap. Invalid
  // float cells become NaN, in that same order.
  if (type == kLercFloat || type == kLercDouble) {
    const bool swap = layout.bigEndian != (std::endian::native == std::endian::big);
    const std::size_t spp = std::size_t(layout.samplesPerPixel);
    for (std::size_t p = 0; p < pixels; ++p) {
      if (valid[p]) continue;
      // Pixel 5, sample 1 of three 4-byte samples lies at (5 * 3 + 1) * 4 = byte 64.
      for (std::size_t s = 0; s < spp; ++s) PutNaN(out + (p * spp + s) * sampleBytes, sampleBytes, swap);
    }
  }
  return true;
}

}  // namespace tv
