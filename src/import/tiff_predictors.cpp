#include "import/tiff_predictors.h"

#include <bit>
#include <cstring>

namespace tv {

namespace {

template <typename T>
T SwapBytes(T v) {
  if constexpr (sizeof(T) == 2) return T(__builtin_bswap16(v));
  else if constexpr (sizeof(T) == 4) return T(__builtin_bswap32(v));
  else if constexpr (sizeof(T) == 8) return T(__builtin_bswap64(v));
  else return v;
}

template <typename T>
void UndoDifferencing(std::uint8_t* row, std::size_t count, std::size_t stride, bool bigEndian) {
  const bool swap = bigEndian != (std::endian::native == std::endian::big);
  auto load = [swap](const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return swap ? SwapBytes(v) : v;
  };
  for (std::size_t i = stride; i < count; ++i) {
    std::uint8_t* p = row + i * sizeof(T);
    T sum = T(load(p) + load(p - stride * sizeof(T)));
    if (swap) sum = SwapBytes(sum);
    std::memcpy(p, &sum, sizeof sum);
  }
}

// The byte planes back into samples; the plane of byte b (most significant
// first) holds byte b of every sample. Each sample is put together in a
// register and stored once, in loops the compiler can widen.
template <typename T>
void Interleave(std::uint8_t* row, const std::uint8_t* planes, std::size_t count, bool bigEndian) {
  constexpr std::size_t kBytes = sizeof(T);
  const bool swap = bigEndian != (std::endian::native == std::endian::big);
  for (std::size_t i = 0; i < count; ++i) {
    T v = 0;  // most significant byte first
    for (std::size_t b = 0; b < kBytes; ++b) v = T(v << 8) | T(planes[b * count + i]);
    if (swap) v = SwapBytes(v);
    std::memcpy(row + kBytes * i, &v, kBytes);
  }
}

// Each byte plus the one `stride` bytes before it, kept in registers (a
// loop through memory would wait on each store).
void UndoByteDifferencing(std::uint8_t* row, std::size_t n, std::size_t stride) {
  if (stride == 1) {
    std::uint8_t sum = n ? row[0] : 0;
    for (std::size_t i = 1; i < n; ++i) row[i] = sum = std::uint8_t(sum + row[i]);
    return;
  }
  for (std::size_t i = stride; i < n; ++i) row[i] = std::uint8_t(row[i] + row[i - stride]);
}

}  // namespace

void UndoHorizontalDifferencing(std::uint8_t* row, std::size_t count, std::size_t stride,
                                std::size_t sampleBytes, bool bigEndian) {
  switch (sampleBytes) {
    case 1: UndoDifferencing<std::uint8_t>(row, count, stride, bigEndian); break;
    case 2: UndoDifferencing<std::uint16_t>(row, count, stride, bigEndian); break;
    case 4: UndoDifferencing<std::uint32_t>(row, count, stride, bigEndian); break;
    default: UndoDifferencing<std::uint64_t>(row, count, stride, bigEndian); break;
  }
}

void UndoFloatingPointPredictor(std::uint8_t* row, std::size_t count, std::size_t stride,
                                std::size_t sampleBytes, std::vector<std::uint8_t>& tmp,
                                bool bigEndian) {
  const std::size_t n = count * sampleBytes;
  UndoByteDifferencing(row, n, stride);
  tmp.assign(row, row + n);
  switch (sampleBytes) {
    case 2: Interleave<std::uint16_t>(row, tmp.data(), count, bigEndian); break;
    case 4: Interleave<std::uint32_t>(row, tmp.data(), count, bigEndian); break;
    case 8: Interleave<std::uint64_t>(row, tmp.data(), count, bigEndian); break;
    default:
      for (std::size_t i = 0; i < count; ++i)
        for (std::size_t b = 0; b < sampleBytes; ++b)
          row[sampleBytes * i + (bigEndian ? b : sampleBytes - 1 - b)] = tmp[b * count + i];
  }
}

}  // namespace tv
