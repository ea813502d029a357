#include "import/zip_unshrink.h"

#include <memory>

namespace tv {

namespace {

constexpr unsigned kFirstWidthBits = 9;
constexpr unsigned kLastWidthBits = 13;
constexpr unsigned kTableSize = 1u << kLastWidthBits;  // codes 0..8191
constexpr unsigned kControlCode = 256;
constexpr unsigned kFirstFreeCode = 257;
constexpr unsigned kWiden = 1;
constexpr unsigned kPartialClear = 2;

struct tShrinkTable {
  // A code's string is its prefix code's string followed by its last byte.
  std::uint16_t prefix[kTableSize];
  unsigned char last[kTableSize];
  unsigned char first[kTableSize];     // first byte of the string
  std::uint16_t length[kTableSize];    // bytes in the string
  bool free[kTableSize];
  unsigned nextFree = kFirstFreeCode;  // kTableSize when full

  tShrinkTable() {
    for (unsigned c = 0; c < kTableSize; ++c) {
      prefix[c] = 0;
      last[c] = first[c] = static_cast<unsigned char>(c);
      length[c] = c < kControlCode ? 1 : 0;
      free[c] = c >= kControlCode;
    }
  }
  bool InUse(unsigned code) const { return !free[code]; }
  void FindFree(unsigned from) {
    nextFree = from;
    while (nextFree < kTableSize && !free[nextFree]) ++nextFree;
  }
  // Frees the strings that are no other string's prefix. A freed string
  // keeps its bytes until its code is taken again, so the string read just
  // before the clear can still be the prefix of the next one.
  void PartialClear() {
    bool isPrefix[kTableSize] = {};
    for (unsigned c = kFirstFreeCode; c < kTableSize; ++c)
      if (!free[c]) isPrefix[prefix[c]] = true;
    for (unsigned c = kFirstFreeCode; c < kTableSize; ++c)
      if (!isPrefix[c]) free[c] = true;
    FindFree(kFirstFreeCode);
  }
};

}  // namespace

tDecodeStatus Unshrink(tZipBitInput& in, std::uint64_t expectedBytes, const tDecodedSink& sink,
                       std::string& why) {
  if (expectedBytes == 0) return tDecodeStatus::Done;
  auto table = std::make_unique<tShrinkTable>();
  tDecodedBlocks out(sink, expectedBytes);
  unsigned char bytes[kTableSize];  // one code's bytes, filled from the end
  unsigned width = kFirstWidthBits;
  unsigned previous = kTableSize;  // none yet
  auto damaged = [&](const std::string& reason) {
    why = reason;
    return in.ReadFailed() ? tDecodeStatus::ReadFailed : tDecodeStatus::DamagedData;
  };
  while (out.Left() > 0) {
    unsigned code = in.Take(width);
    if (in.Overrun()) return damaged("compressed data end early");
    if (code == kControlCode) {
      const unsigned control = in.Take(width);
      if (in.Overrun()) return damaged("compressed data end early");
      if (control == kWiden) {
        if (width == kLastWidthBits) return damaged("code width beyond 13 bits");
        ++width;
      } else if (control == kPartialClear) {
        table->PartialClear();
      } else {
        return damaged("unknown control code " + std::to_string(control));
      }
      continue;
    }
    if (previous == kTableSize) {
      if (code >= kControlCode) return damaged("first code is not a byte");
      if (!out.Put(static_cast<unsigned char>(code))) return tDecodeStatus::SinkStopped;
      previous = code;
      continue;
    }
    // The code being read may be the one this step defines (previous
    // string plus its own first byte).
    const bool definedNow = !table->InUse(code);
    if (definedNow && code != table->nextFree)
      return damaged("code " + std::to_string(code) + " not defined");
    if (table->nextFree >= kTableSize) return damaged("code table full");
    const unsigned added = table->nextFree;
    if (added == previous) return damaged("string would be its own prefix");
    const unsigned char firstByte = definedNow ? table->first[previous] : table->first[code];
    if (table->length[previous] >= kTableSize - 1) return damaged("string too long");
    table->prefix[added] = static_cast<std::uint16_t>(previous);
    table->last[added] = firstByte;
    table->free[added] = false;
    table->first[added] = table->first[previous];
    table->length[added] = static_cast<std::uint16_t>(table->length[previous] + 1);
    table->FindFree(added + 1);

    const unsigned n = table->length[code];
    if (n > out.Left()) return damaged("data expand beyond the declared size");
    unsigned c = code;
    for (unsigned i = n; i-- > 0;) {
      bytes[i] = table->last[c];
      c = table->prefix[c];
    }
    for (unsigned i = 0; i < n; ++i)
      if (!out.Put(bytes[i])) return tDecodeStatus::SinkStopped;
    previous = code;
  }
  return out.Flush() ? tDecodeStatus::Done : tDecodeStatus::SinkStopped;
}

}  // namespace tv
