#include "import/zip_bit_input.h"

namespace tv {

void tZipBitInput::Refill() {
  while (count_ <= 56) {
    if (at_ == held_ && !ended_) {
      const long long got = fill_(block_.data(), block_.size());
      if (got < 0) readFailed_ = true;
      if (got <= 0) {
        ended_ = true;
      } else {
        at_ = 0;
        held_ = std::size_t(got);
      }
    }
    if (at_ < held_) {
      bits_ |= std::uint64_t(block_[at_++]) << count_;
    } else {
      padBits_ += 8;  // zero bits; only Overrun() tells them apart
    }
    count_ += 8;
  }
}

}  // namespace tv
