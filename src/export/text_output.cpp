#include "export/text_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shell/atomic_file.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
// The buffer starts small and doubles up to kBufferSize, so that a small
// file does not clear a megabyte first.
constexpr std::size_t kFirstBufferSize = 16 << 10;
// Headroom for one field: no number or text piece written at once is longer.
constexpr std::size_t kFieldRoom = 64;

constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Digits of `magnitude` into the end of `end`; returns the first digit.
char* Digits(unsigned long long magnitude, char* end) {
  do {
    *--end = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return end;
}

}  // namespace

tTextOutput::tTextOutput(AtomicFile* file) : file_(file), buffer_(kFirstBufferSize) {}

void tTextOutput::Reserve(std::size_t n) {
  if (used_ + n <= buffer_.size()) return;
  if (buffer_.size() < kBufferSize) {
    buffer_.resize(std::min(kBufferSize, std::max(2 * buffer_.size(), used_ + n)));
    if (used_ + n <= buffer_.size()) return;
  }
  Flush();
  if (n > buffer_.size()) buffer_.resize(n);
}

void tTextOutput::Append(const char* text, std::size_t n) {
  Reserve(n);
  std::memcpy(buffer_.data() + used_, text, n);
  used_ += n;
}

void tTextOutput::Append(char c) {
  Reserve(1);
  buffer_[used_++] = c;
}

void tTextOutput::EndLine() {
  Reserve(2);
  buffer_[used_++] = '\r';
  buffer_[used_++] = '\n';
  if (used_ + kFieldRoom * 4 > buffer_.size()) {
    if (buffer_.size() < kBufferSize)
      buffer_.resize(std::min(kBufferSize, 2 * buffer_.size()));
    else
      Flush();
  }
}

void tTextOutput::Pad(std::size_t length, int width, tFieldJoin join) {
  std::size_t blanks = width > 0 && length < std::size_t(width) ? std::size_t(width) - length : 0;
  if (blanks == 0 && join == tFieldJoin::Separated) blanks = 1;
  Reserve(blanks + length);
  std::memset(buffer_.data() + used_, ' ', blanks);
  used_ += blanks;
}

void tTextOutput::Integer(long long value, int width, tFieldJoin join) {
  char text[24];
  char* end = text + sizeof text;
  unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char* p = Digits(magnitude, end);
  if (value < 0) *--p = '-';
  const std::size_t n = std::size_t(end - p);
  Pad(n, width, join);
  Append(p, n);
}

void tTextOutput::Fixed(double value, int width, int decimals, tFieldJoin join) {
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  const double scaled = value * kPow10[decimals];
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  // The quick path rounds the scaled value; where that could differ from
  // rounding the exact binary value (near a tie, huge or odd values) the
  // general conversion decides.
  // The product carries an error of up to about |scaled| * 1.1e-16; the
  // window around the tie is kept well above it.
  if (!(std::fabs(scaled) < 1e15) || std::fabs(fraction - 0.5) < 1e-6 + std::fabs(scaled) * 1e-15) {
    const std::string s = RealToText(value, 0, decimals, false);
    Pad(s.size(), width, join);
    Append(s);
    return;
  }
  const long long rounded = static_cast<long long>(fraction < 0.5 ? whole : whole + 1);
  char text[40];
  char* end = text + sizeof text;
  unsigned long long magnitude = rounded < 0 ? 0ULL - static_cast<unsigned long long>(rounded)
                                             : static_cast<unsigned long long>(rounded);
  char* p = end;
  if (decimals > 0) {
    for (int i = 0; i < decimals; ++i) {
      *--p = char('0' + magnitude % 10);
      magnitude /= 10;
    }
    *--p = '.';
  }
  p = Digits(magnitude, p);
  if (rounded < 0) *--p = '-';  // a value that rounds to zero has no sign
  const std::size_t n = std::size_t(end - p);
  Pad(n, width, join);
  Append(p, n);
}

bool tTextOutput::Flush() {
  if (used_ == 0) return !failed_;
  if (file_) {
    if (!failed_ && !file_->Write(buffer_.data(), used_)) failed_ = true;
  } else {
    collected_.append(buffer_.data(), used_);
  }
  used_ = 0;
  return !failed_;
}

}  // namespace tv
