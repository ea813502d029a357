// The bit stream of the old ZIP methods (shrunk and imploded entries): bytes
// pulled in blocks from a bounded source and handed out least significant
// bit first. Past the last byte the stream reads as zero bits, and
// Overrun() then says that a decoder has used bits the entry does not hold,
// so a decoder never reads beyond its input and can still peek ahead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tv {

// Where decoded bytes go: false stops the decoding (the sink keeps its own
// reason).
using tDecodedSink = std::function<bool(const unsigned char* data, std::size_t n)>;

// How a decoder ended.
enum class tDecodeStatus { Done, DamagedData, ReadFailed, SinkStopped };

class tZipBitInput {
public:
  // Up to `n` bytes into `into`: the count, 0 at the end, negative on a
  // read error.
  using tFill = std::function<long long(unsigned char* into, std::size_t n)>;

  explicit tZipBitInput(tFill fill, std::size_t blockBytes = 32768)
      : fill_(std::move(fill)), block_(blockBytes) {}

  // The next `n` bits (n <= 32) without using them.
  std::uint32_t Peek(unsigned n) {
    if (count_ < n) Refill();
    return std::uint32_t(bits_ & ((std::uint64_t(1) << n) - 1));
  }
  void Drop(unsigned n) {
    bits_ >>= n;
    count_ -= n;
  }
  std::uint32_t Take(unsigned n) {
    const std::uint32_t v = Peek(n);
    Drop(n);
    return v;
  }
  // True once a bit beyond the input has been used.
  bool Overrun() const { return count_ < padBits_; }
  bool ReadFailed() const { return readFailed_; }

private:
  void Refill();
  tFill fill_;
  std::vector<unsigned char> block_;
  std::size_t at_ = 0, held_ = 0;
  std::uint64_t bits_ = 0;
  unsigned count_ = 0;    // bits in bits_
  unsigned padBits_ = 0;  // of those, the zero bits added past the end
  bool ended_ = false, readFailed_ = false;
};

// Collects decoded bytes and passes them on to a sink in blocks, counting
// them against the size the entry declares.
class tDecodedBlocks {
public:
  tDecodedBlocks(const tDecodedSink& sink, std::uint64_t expectedBytes)
      : sink_(sink), left_(expectedBytes) {}
  std::uint64_t Left() const { return left_; }
  bool Put(unsigned char c) {
    buf_[used_++] = c;
    --left_;
    return used_ < sizeof buf_ || Flush();
  }
  bool Flush() {
    const std::size_t n = used_;
    used_ = 0;
    return n == 0 || sink_(buf_, n);
  }

private:
  const tDecodedSink& sink_;
  std::uint64_t left_;
  unsigned char buf_[32768];
  std::size_t used_ = 0;
};

}  // namespace tv
