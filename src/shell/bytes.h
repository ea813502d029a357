// Little- and big-endian field access for fixed-layout records. Records are
// encoded field by field at their offsets; packed structs are never cast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tv::bytes {

inline std::uint8_t U8(const std::uint8_t* p) { return p[0]; }
inline std::uint16_t U16LE(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::int16_t I16LE(const std::uint8_t* p) { return std::int16_t(U16LE(p)); }
inline std::uint32_t U32LE(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
inline std::int32_t I32LE(const std::uint8_t* p) { return std::int32_t(U32LE(p)); }
inline std::uint16_t U16BE(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }
inline std::int16_t I16BE(const std::uint8_t* p) { return std::int16_t(U16BE(p)); }
inline std::uint32_t U32BE(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         std::uint32_t(p[3]);
}
inline std::int32_t I32BE(const std::uint8_t* p) { return std::int32_t(U32BE(p)); }
inline double F64LE(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}
inline double F64BE(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}
inline float F32LE(const std::uint8_t* p) {
  std::uint32_t v = U32LE(p);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}
inline float F32BE(const std::uint8_t* p) {
  std::uint32_t v = U32BE(p);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

inline void PutU8(std::uint8_t* p, std::uint8_t v) { p[0] = v; }
inline void PutU16LE(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
inline void PutI16LE(std::uint8_t* p, std::int16_t v) { PutU16LE(p, std::uint16_t(v)); }
inline void PutU32LE(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
inline void PutI32LE(std::uint8_t* p, std::int32_t v) { PutU32LE(p, std::uint32_t(v)); }
inline void PutU16BE(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v >> 8);
  p[1] = std::uint8_t(v);
}
inline void PutF64LE(std::uint8_t* p, double d) {
  std::uint64_t v;
  std::memcpy(&v, &d, 8);
  for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// Counted string: a length byte, then `capacity` character bytes. Reading
// clamps a corrupt length to the capacity.
inline std::string CountedString(const std::uint8_t* p, std::size_t capacity) {
  std::size_t n = p[0];
  if (n > capacity) n = capacity;
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}
// Writes the length and the characters; bytes past the text keep what they
// held, as the records always did. Text beyond the capacity is cut.
inline void PutCountedString(std::uint8_t* p, std::size_t capacity, const std::string& s) {
  std::size_t n = s.size() < capacity ? s.size() : capacity;
  p[0] = std::uint8_t(n);
  std::memcpy(p + 1, s.data(), n);
}

}  // namespace tv::bytes
