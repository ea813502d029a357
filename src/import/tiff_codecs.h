// The strip and tile compressions a TIFF elevation image may use: PackBits,
// LZW (the TIFF variant: most significant bit first, code width growing one
// code early), Deflate, Zstandard (libzstd) and LZMA (liblzma's .xz
// streams). Each decoder writes at most `capacity` bytes and returns how
// many it wrote; a stream that breaks off or holds an invalid code gives
// false. None of them allocates more than its fixed tables and the
// libraries' bounded stream state.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tv {

bool DecodePackBits(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                    std::size_t capacity, std::size_t& written);
bool DecodeTIFFLZW(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                   std::size_t capacity, std::size_t& written);
bool DecodeDeflate(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                   std::size_t capacity, std::size_t& written);
bool DecodeZstd(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                std::size_t capacity, std::size_t& written);
bool DecodeLZMA(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                std::size_t capacity, std::size_t& written);

}  // namespace tv
