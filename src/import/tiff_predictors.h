// Undoing the TIFF predictors on a decoded row, in place: the horizontal
// differencing of integer samples and the floating-point predictor's byte
// planes. Samples stay in the file's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv {

// Horizontal differencing: each sample is stored as the difference to the
// same sample of the pixel to its left (`stride` samples back), in unsigned
// arithmetic of the sample's width (1, 2, 4 or 8 bytes); `count` samples.
void UndoHorizontalDifferencing(std::uint8_t* row, std::size_t count, std::size_t stride,
                                std::size_t sampleBytes, bool bigEndian);

// Floating-point predictor: a row's bytes are stored as planes (the most
// significant byte of every sample first), each byte differenced against
// the same byte of the pixel to its left (`stride` bytes back, bands
// interleaved). `tmp` is scratch of the row's size.
void UndoFloatingPointPredictor(std::uint8_t* row, std::size_t count, std::size_t stride,
                                std::size_t sampleBytes, std::vector<std::uint8_t>& tmp,
                                bool bigEndian);

}  // namespace tv
