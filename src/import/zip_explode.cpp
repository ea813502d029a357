#include "import/zip_explode.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tv {

namespace {

constexpr std::uint16_t kLargeWindowFlag = 0x02;
constexpr std::uint16_t kLiteralTreeFlag = 0x04;
constexpr unsigned kLiteralValues = 256, kLengthValues = 64, kDistanceValues = 64;
constexpr unsigned kMaxCodeBits = 16;
constexpr unsigned kLongLengthCode = 63;  // followed by 8 more bits of length
constexpr std::size_t kRingBytes = 1u << 16;  // holds the window and a block being passed on
constexpr std::size_t kFlushBytes = kRingBytes / 2;

// A tree as a lookup on the next kMaxCodeBits-or-fewer bits of the stream.
struct tShannonFanoTree {
  unsigned peekBits = 0;
  // value << 5 | code length; 0 for a bit pattern no code starts with.
  std::vector<std::uint16_t> lookup;
};

unsigned Reversed(unsigned code, unsigned bits) {
  unsigned r = 0;
  for (unsigned i = 0; i < bits; ++i, code >>= 1) r = (r << 1) | (code & 1);
  return r;
}

// Reads one tree: a byte giving the number of run bytes less one, then runs
// of (count - 1, bit length - 1) nibbles. Codes go to the values sorted by
// bit length, longest first from code 0 up; each arrives in the stream from
// its most significant bit.
bool ReadTree(tZipBitInput& in, unsigned values, const char* name, tShannonFanoTree& tree,
              std::string& why) {
  const unsigned runBytes = in.Take(8) + 1;
  std::vector<unsigned char> lengths;
  lengths.reserve(values);
  for (unsigned i = 0; i < runBytes; ++i) {
    const unsigned run = in.Take(8);
    const unsigned count = (run >> 4) + 1, bits = (run & 0x0F) + 1;
    if (lengths.size() + count > values) {
      why = std::string(name) + " tree declares more than " + std::to_string(values) + " codes";
      return false;
    }
    lengths.insert(lengths.end(), count, static_cast<unsigned char>(bits));
  }
  if (in.Overrun()) {
    why = std::string(name) + " tree cut short";
    return false;
  }
  if (lengths.size() != values) {
    why = std::string(name) + " tree declares " + std::to_string(lengths.size()) + " codes, not " +
          std::to_string(values);
    return false;
  }
  std::vector<unsigned> order(values);
  for (unsigned v = 0; v < values; ++v) order[v] = v;
  std::stable_sort(order.begin(), order.end(),
                   [&](unsigned a, unsigned b) { return lengths[a] < lengths[b]; });
  // Codes as kMaxCodeBits-bit numbers, left aligned.
  std::vector<std::uint32_t> codes(values);
  std::uint32_t code = 0, step = 0;
  unsigned lastBits = 0;
  for (unsigned i = values; i-- > 0;) {
    code += step;
    const unsigned bits = lengths[order[i]];
    if (bits != lastBits) {
      lastBits = bits;
      step = 1u << (kMaxCodeBits - bits);
    }
    if (code + step > (1u << kMaxCodeBits)) {
      why = std::string(name) + " tree overfills its code space";
      return false;
    }
    codes[order[i]] = code;
  }
  tree.peekBits = lengths[order.back()];
  tree.lookup.assign(std::size_t(1) << tree.peekBits, 0);
  for (unsigned v = 0; v < values; ++v) {
    const unsigned bits = lengths[v];
    const unsigned streamOrder = Reversed(codes[v] >> (kMaxCodeBits - bits), bits);
    for (std::size_t at = streamOrder; at < tree.lookup.size(); at += std::size_t(1) << bits)
      tree.lookup[at] = static_cast<std::uint16_t>(v << 5 | bits);
  }
  return true;
}

// The next value of `tree`, or -1 for a bit pattern the tree has no code for.
inline int Decode(tZipBitInput& in, const tShannonFanoTree& tree) {
  const std::uint16_t entry = tree.lookup[in.Peek(tree.peekBits)];
  if (entry == 0) return -1;
  in.Drop(entry & 0x1F);
  return entry >> 5;
}

}  // namespace

tImplodeOptions ImplodeOptionsFromFlags(std::uint16_t flags) {
  tImplodeOptions o;
  o.largeWindow = (flags & kLargeWindowFlag) != 0;
  o.literalTree = (flags & kLiteralTreeFlag) != 0;
  return o;
}

tDecodeStatus Explode(tZipBitInput& in, const tImplodeOptions& options, std::uint64_t expectedBytes,
                      const tDecodedSink& sink, std::string& why) {
  if (expectedBytes == 0) return tDecodeStatus::Done;
  auto damaged = [&](const std::string& reason) {
    why = reason;
    return in.ReadFailed() ? tDecodeStatus::ReadFailed : tDecodeStatus::DamagedData;
  };
  tShannonFanoTree literals, lengths, distances;
  if (options.literalTree && !ReadTree(in, kLiteralValues, "literal", literals, why))
    return damaged(why);
  if (!ReadTree(in, kLengthValues, "length", lengths, why) ||
      !ReadTree(in, kDistanceValues, "distance", distances, why))
    return damaged(why);
  const unsigned lowDistanceBits = options.largeWindow ? 7 : 6;
  const unsigned minimumMatch = options.literalTree ? 3 : 2;

  // Output ring: zero-filled, so a match reaching before the entry's start
  // copies zeros. Each half is passed on once full; the window (at most
  // 8 KB back) always lies in the bytes still held.
  auto ring = std::make_unique<unsigned char[]>(kRingBytes);
  std::fill(ring.get(), ring.get() + kRingBytes, 0);
  std::uint64_t written = 0, passed = 0;
  auto pass = [&]() {
    const std::size_t n = std::size_t(written - passed);
    if (n == 0) return true;
    const bool ok = sink(ring.get() + (passed & (kRingBytes - 1)), n);
    passed = written;
    return ok;
  };
  while (written < expectedBytes) {
    if (in.Take(1)) {
      int literal;
      if (options.literalTree) {
        literal = Decode(in, literals);
        if (literal < 0) return damaged("literal code not in its tree");
      } else {
        literal = int(in.Take(8));
      }
      if (in.Overrun()) return damaged("compressed data end early");
      ring[written & (kRingBytes - 1)] = static_cast<unsigned char>(literal);
      ++written;
    } else {
      const unsigned low = in.Take(lowDistanceBits);
      const int high = Decode(in, distances);
      if (high < 0) return damaged("distance code not in its tree");
      const std::uint32_t distance = ((std::uint32_t(high) << lowDistanceBits) | low) + 1;
      const int lengthCode = Decode(in, lengths);
      if (lengthCode < 0) return damaged("length code not in its tree");
      std::uint32_t length = std::uint32_t(lengthCode);
      if (length == kLongLengthCode) length += in.Take(8);
      length += minimumMatch;
      if (in.Overrun()) return damaged("compressed data end early");
      if (length > expectedBytes - written) return damaged("data expand beyond the declared size");
      for (std::uint32_t i = 0; i < length; ++i, ++written)
        ring[written & (kRingBytes - 1)] = ring[(written - distance) & (kRingBytes - 1)];
    }
    // A match adds at most 321 bytes, so a block boundary is never passed
    // by more than that; what lies past it waits in the other half.
    if (written - passed >= kFlushBytes) {
      const std::uint64_t end = written;
      written = passed + kFlushBytes;
      const bool ok = pass();
      written = end;
      if (!ok) return tDecodeStatus::SinkStopped;
    }
  }
  return pass() ? tDecodeStatus::Done : tDecodeStatus::SinkStopped;
}

}  // namespace tv
