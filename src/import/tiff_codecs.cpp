#include "import/tiff_codecs.h"

#include <libdeflate.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <array>
#include <climits>
#include <memory>

namespace tv {

bool DecodePackBits(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                    std::size_t capacity, std::size_t& written) {
  std::size_t i = 0, o = 0;
  while (i < inSize && o < capacity) {
    // The signed control byte selects the run: 0 to 127 copies n + 1 bytes, -1 to -127 repeats the
    // next byte 1 - n times, and -128 does nothing. FE AA is n = -2, so AA is written 3 times.
    const int n = static_cast<std::int8_t>(in[i++]);
    if (n >= 0) {
      std::size_t run = std::size_t(n) + 1;
      if (run > inSize - i) return written = o, false;
      if (run > capacity - o) run = capacity - o;
      for (std::size_t k = 0; k < run; ++k) out[o++] = in[i + k];
      // Input advances by the full run even when the output was cut at the capacity.
      i += std::size_t(n) + 1;
    } else if (n != -128) {
      if (i >= inSize) return written = o, false;
      std::size_t run = std::size_t(1 - n);
      if (run > capacity - o) run = capacity - o;
      const std::uint8_t b = in[i++];
      for (std::size_t k = 0; k < run; ++k) out[o++] = b;
    }
  }
  written = o;
  return true;
}

namespace {

constexpr int kLZWClear = 256, kLZWEnd = 257, kLZWFirstFree = 258, kLZWMaxCodes = 4096;

// Each code's string is a chain: its last byte in `suffix`, the rest under the code in `prefix`.
// `first` and `length` save walking the chain. Codes 0 to 255 are set once and stay valid, as new
// entries start at 258.
struct tLZWTable {
  std::array<std::uint16_t, kLZWMaxCodes> prefix{};
  std::array<std::uint8_t, kLZWMaxCodes> suffix{}, first{};
  std::array<std::uint16_t, kLZWMaxCodes> length{};
  tLZWTable() {
    for (int c = 0; c < 256; ++c) {
      suffix[c] = first[c] = std::uint8_t(c);
      length[c] = 1;
    }
  }
};

}  // namespace

bool DecodeTIFFLZW(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                   std::size_t capacity, std::size_t& written) {
  // Old entries need no clearing: a code at or above `next` is refused, or its entry is written
  // before it is read.
  static thread_local tLZWTable t;
  std::size_t o = 0;
  std::uint64_t bitPos = 0;
  const std::uint64_t bitCount = std::uint64_t(inSize) * 8;
  int width = 9, next = kLZWFirstFree, old = -1;

  auto readCode = [&](int& code) {
    if (bitPos + std::uint64_t(width) > bitCount) return false;
    // A code of at most 12 bits spans at most three bytes.
    const std::size_t b = std::size_t(bitPos >> 3);
    std::uint32_t v = std::uint32_t(in[b]) << 16;
    if (b + 1 < inSize) v |= std::uint32_t(in[b + 1]) << 8;
    if (b + 2 < inSize) v |= std::uint32_t(in[b + 2]);
    // Codes are packed from the high bit down. At bit 9 with width 9 the window starts at byte 1
    // and the shift is 24 - 1 - 9 = 14.
    v >>= 24 - int(bitPos & 7) - width;
    code = int(v & ((1u << width) - 1));
    bitPos += std::uint64_t(width);
    return true;
  };
  // Writes the string of `code` (cut at the capacity); false when full.
  auto emit = [&](int code) {
    const std::size_t len = t.length[std::size_t(code)];
    std::size_t end = o + len;
    int c = code;
    // Characters past the capacity are skipped while walking back.
    while (end > capacity) {
      c = t.prefix[std::size_t(c)];
      --end;
      if (end == o) break;
    }
    // The chain runs from the last byte to the first, so the output is filled backwards.
    for (std::size_t p = end; p > o; --p) {
      out[p - 1] = t.suffix[std::size_t(c)];
      c = t.prefix[std::size_t(c)];
    }
    o = end;
    return o < capacity;
  };

  int code = 0;
  while (o < capacity && readCode(code)) {
    if (code == kLZWEnd) break;
    if (code == kLZWClear) {
      width = 9;
      next = kLZWFirstFree;
      // The code after a Clear has no predecessor, so it must be a plain byte and adds no table
      // entry.
      if (!readCode(code) || code == kLZWEnd) break;
      if (code > 255) return written = o, false;
      emit(code);
      old = code;
      continue;
    }
    if (old < 0) {
      // Streams are meant to start with Clear; a plain byte code is taken.
      if (code > 255) return written = o, false;
      emit(code);
      old = code;
      continue;
    }
    std::uint8_t firstChar;
    if (code < next) {
      firstChar = t.first[std::size_t(code)];
    } else if (code == next && next < kLZWMaxCodes) {
      // The code names the entry about to be made, which is the previous string plus its own first
      // byte. Codes 65, 258 give "A" and then "AA". The entry must therefore be stored before
      // emit.
      firstChar = t.first[std::size_t(old)];
    } else {
      return written = o, false;
    }
    // A full table stops growing, and decoding goes on with the existing entries until a Clear.
    if (next < kLZWMaxCodes) {
      const std::size_t n = std::size_t(next);
      t.prefix[n] = std::uint16_t(old);
      t.suffix[n] = firstChar;
      t.first[n] = t.first[std::size_t(old)];
      const int len = t.length[std::size_t(old)] + 1;
      t.length[n] = std::uint16_t(len > USHRT_MAX ? USHRT_MAX : len);
      ++next;
    }
    emit(code);
    old = code;
    // The width grows one code early, as TIFF's LZW expects: once entry 510 is stored `next` is
    // 511 and the following code is read with 10 bits.
    if (next >= (1 << width) - 1 && width < 12) ++width;
  }
  written = o;
  return true;
}

namespace {

// zlib's streaming inflate: for streams libdeflate does not take whole (one
// that decodes to more than the capacity, is cut short or damaged), so that
// what is written and reported stays as zlib writes it.
bool InflateStreaming(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                      std::size_t capacity, std::size_t& written) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return written = 0, false;
  z.next_in = const_cast<Bytef*>(in);
  std::size_t inLeft = inSize, outLeft = capacity;
  int rc = Z_OK;
  z.next_out = out;
  while (rc == Z_OK && outLeft > 0) {
    const uInt inChunk = uInt(inLeft > UINT_MAX ? UINT_MAX : inLeft);
    const uInt outChunk = uInt(outLeft > UINT_MAX ? UINT_MAX : outLeft);
    z.avail_in = inChunk;
    z.avail_out = outChunk;
    rc = inflate(&z, Z_NO_FLUSH);
    inLeft -= inChunk - z.avail_in;
    outLeft -= outChunk - z.avail_out;
    if (rc == Z_BUF_ERROR && z.avail_in == 0 && inLeft == 0) break;
  }
  inflateEnd(&z);
  written = capacity - outLeft;
  return rc == Z_OK || rc == Z_STREAM_END || (rc == Z_BUF_ERROR && outLeft == 0);
}

struct tDecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

bool DecodeDeflate(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                   std::size_t capacity, std::size_t& written) {
  // libdeflate inflates a whole block several times faster than zlib's
  // stream; one decompressor per thread, kept for the thread's life.
  static thread_local std::unique_ptr<libdeflate_decompressor, tDecompressorFree> decompressor(
      libdeflate_alloc_decompressor());
  std::size_t actual = 0;
  if (decompressor &&
      libdeflate_zlib_decompress(decompressor.get(), in, inSize, out, capacity, &actual) ==
          LIBDEFLATE_SUCCESS) {
    written = actual;
    return true;
  }
  return InflateStreaming(in, inSize, out, capacity, written);
}

bool DecodeZstd(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                std::size_t capacity, std::size_t& written) {
  written = 0;
  ZSTD_DCtx* z = ZSTD_createDCtx();
  if (!z) return false;
  // A window larger than the block itself cannot be needed; refusing it
  // bounds the decoder's memory whatever the frame header claims.
  ZSTD_DCtx_setParameter(z, ZSTD_d_windowLogMax, 27);
  ZSTD_inBuffer src{in, inSize, 0};
  ZSTD_outBuffer dst{out, capacity, 0};
  bool good = true;
  while (dst.pos < dst.size) {
    const std::size_t outBefore = dst.pos, inBefore = src.pos;
    const std::size_t rc = ZSTD_decompressStream(z, &dst, &src);
    if (ZSTD_isError(rc)) {
      good = false;
      break;
    }
    if (rc == 0 && src.pos == src.size) break;                  // frame complete
    if (dst.pos == outBefore && src.pos == inBefore) break;     // no progress: cut short
  }
  ZSTD_freeDCtx(z);
  written = dst.pos;
  return good;
}

bool DecodeLZMA(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                std::size_t capacity, std::size_t& written) {
  written = 0;
  lzma_stream z = LZMA_STREAM_INIT;
  // The memory limit keeps a hostile dictionary size from allocating.
  constexpr std::uint64_t kMemoryLimitBytes = std::uint64_t(256) << 20;
  if (lzma_stream_decoder(&z, kMemoryLimitBytes, 0) != LZMA_OK) return false;
  z.next_in = in;
  z.avail_in = inSize;
  z.next_out = out;
  z.avail_out = capacity;
  lzma_ret rc = LZMA_OK;
  while (rc == LZMA_OK && z.avail_out > 0) {
    rc = lzma_code(&z, z.avail_in == 0 ? LZMA_FINISH : LZMA_RUN);
    if (rc == LZMA_BUF_ERROR) break;
  }
  written = capacity - z.avail_out;
  lzma_end(&z);
  return rc == LZMA_OK || rc == LZMA_STREAM_END || (rc == LZMA_BUF_ERROR && z.avail_out == 0);
}

}  // namespace tv
