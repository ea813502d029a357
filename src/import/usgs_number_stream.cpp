/*
 * Turns text into numbers in two ways: fixed column ranges of a record held as a string, and a
 * forward scan over a file or memory buffer. In the scan, integers are first tried directly on the
 * buffer and handed to a byte-by-byte reader when the direct scan cannot finish. Both share the
 * read position, and a minus sign that ends one number in the byte reader is pushed back for the
 * next, so a pending character must be used up before the buffer is read directly again.
 */
#include "import/usgs_number_stream.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tv {

namespace {

// Cuts the columns out and trims them; a range reaching past the record is shortened, and one
// starting beyond it gives an empty string.
std::string FieldText(const std::string& record, int first, int last) {
  if (first < 1 || last < first || std::size_t(first) > record.size()) return "";
  std::size_t from = std::size_t(first - 1);
  std::size_t n = std::min<std::size_t>(std::size_t(last - first + 1), record.size() - from);
  std::string s = record.substr(from, n);
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

long FixedFieldInt(const std::string& record, int first, int last) {
  std::string s = FieldText(record, first, last);
  if (s.empty()) return 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // The whole trimmed field has to convert, so "12 34" gives 0, not 12.
  return (end && *end == 0) ? v : 0;
}

double FixedFieldReal(const std::string& record, int first, int last) {
  std::string s = FieldText(record, first, last);
  // `strtod` does not know "D" as an exponent letter: "0.36D+04" becomes "0.36E+04", which is
  // 3600.
  for (char& c : s)
    if (c == 'D' || c == 'd') c = 'E';
  if (s.empty()) return 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  return (end && *end == 0 && std::isfinite(v)) ? v : 0;
}

tUSGSNumberStream::tUSGSNumberStream(std::FILE* file) : file_(file), buffer_(kBufferSize) {}

tUSGSNumberStream::tUSGSNumberStream(std::string bytes)
    : buffer_(bytes.begin(), bytes.end()), fill_(bytes.size()), memory_(true) {}

void tUSGSNumberStream::Rewind(long offset) {
  hasPushed_ = false;
  atEnd_ = false;
  if (memory_) {
    pos_ = std::min<std::size_t>(std::size_t(std::max(offset, 0L)), fill_);
    return;
  }
  std::fseek(file_, offset, SEEK_SET);
  // An empty window makes the next read call Fill at the new file position.
  fill_ = pos_ = 0;
}

bool tUSGSNumberStream::OnlyBlanksLeft() const {
  if (hasPushed_ && pushed_ != ' ') return false;
  for (std::size_t i = pos_; i < fill_; ++i)
    if (buffer_[i] != ' ' && buffer_[i] != '\r' && buffer_[i] != '\n') return false;
  return true;
}

// Overwrites the buffer, so it may be called only when `pos_` has reached `fill_`. A memory stream
// has all its bytes from the start and never refills.
bool tUSGSNumberStream::Fill() {
  if (memory_ || !file_) return false;
  fill_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  pos_ = 0;
  return fill_ > 0;
}

// Of a CR LF pair only the CR is skipped; the LF left behind does no harm, as Next passes over it.
// Without a line break in the buffer the position stays put.
void tUSGSNumberStream::SkipFirstLine() {
  if (pos_ >= fill_ && !Fill()) return;
  for (std::size_t i = pos_; i < fill_; ++i)
    if (buffer_[i] == '\r' || buffer_[i] == '\n') {
      pos_ = i + 1;
      return;
    }
}

char tUSGSNumberStream::NextSlow() {
  if (hasPushed_) {
    hasPushed_ = false;
    return pushed_;
  }
  for (;;) {
    // `atEnd_` is sticky until Rewind, and the blank returned with it ends whatever number is
    // being read.
    if (pos_ >= fill_ && (atEnd_ || !Fill())) {
      atEnd_ = true;
      return ' ';
    }
    char c = buffer_[pos_++];
    if (c != '\r' && c != '\n') return c;
  }
}

namespace {

// One number straight from the buffer [p, end), by the rules of ReadInt32.
// False (p unchanged) whenever the number might run past the buffer's end,
// or does not start there; the byte-by-byte reader then takes over.
inline bool ScanInt32(const char*& p, const char* end, std::int32_t& out) {
  const char* q = p;
  while (q < end && *q == ' ') ++q;
  if (q >= end || (*q != '-' && !IsDigit(*q))) return false;
  const bool negative = *q == '-';
  long value = negative ? 0 : *q - '0';
  int length = 1;
  bool done = false;
  for (++q; q < end; ++q) {
    // The sign counts towards the six characters, and the seventh is left unread: "-12345678 "
    // gives -12345, then 678.
    if (length >= 6) {
      done = true;
      break;
    }
    const char c = *q;
    if (c == ' ') {
      ++q;
      done = true;
      break;
    }
    if (c == '-') {
      done = true;
      break;
    }
    if (IsDigit(c)) {
      value = value * 10 + (c - '0');
      ++length;
    }
  }
  // The buffer ran out before a terminator, and the next fill may hold more digits. Leaving `p`
  // alone lets the slow reader take the number again from its first character.
  if (!done) return false;
  out = std::int32_t(negative ? -value : value);
  p = q;
  return true;
}

}  // namespace

std::int32_t tUSGSNumberStream::ReadInt32() {
  if (!hasPushed_ && !atEnd_) {
    const char* data = buffer_.data();
    const char* p = data + pos_;
    std::int32_t v;
    if (ScanInt32(p, data + fill_, v)) {
      pos_ = std::size_t(p - data);
      return v;
    }
  }
  return ReadInt32Slow();
}

int tUSGSNumberStream::ReadInt32s(std::int32_t* out, int count) {
  int n = 0;
  while (n < count) {
    // A pushed-back minus is no longer in the buffer ahead of `pos_`, so scanning directly now
    // would lose the sign. The slow read below consumes it, after which the direct scan can
    // resume.
    if (!hasPushed_ && !atEnd_) {
      const char* data = buffer_.data();
      const char* p = data + pos_;
      const char* end = data + fill_;
      while (n < count && ScanInt32(p, end, out[n])) ++n;
      pos_ = std::size_t(p - data);
      if (n == count) break;
    }
    const std::int32_t v = ReadInt32Slow();
    // A number whose digits run up to the end of the data still counts.
    if (atEnd_ && !numberStarted_) break;
    out[n++] = v;
    if (atEnd_) break;
  }
  return n;
}

std::int32_t tUSGSNumberStream::ReadInt32Slow() {
  char c = Next();
  while (!atEnd_ && c != '-' && !IsDigit(c)) c = Next();
  // Tells a number from the 0 returned when the data ended before one began; ReadInt32s needs this
  // to decide whether to count the value.
  numberStarted_ = !atEnd_;
  if (atEnd_) return 0;
  bool negative = c == '-';
  long value = negative ? 0 : c - '0';
  int length = 1;
  while (length < 6) {
    c = Next();
    if (atEnd_ || c == ' ') break;
    if (c == '-') {
      PushBack(c);
      break;
    }
    if (IsDigit(c)) {
      value = value * 10 + (c - '0');
      ++length;
    }
  }
  return std::int32_t(negative ? -value : value);
}

// Out-of-range values are clamped instead of wrapping: 40000 gives 32767.
std::int16_t tUSGSNumberStream::ReadInt16() {
  std::int32_t v = ReadInt32();
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return std::int16_t(v);
}

double tUSGSNumberStream::ReadReal() {
  char c = Next();
  while (!atEnd_ && c != '-' && c != '.' && !IsDigit(c)) c = Next();
  if (atEnd_) return 0;
  // Mantissa text, at most a few dozen characters in any sane file; longer
  // digit runs add nothing a double can hold.
  char text[64];
  std::size_t n = 0;
  auto append = [&](char ch) {
    // Stopping at 56 characters leaves room for the longest suffix, "e-400", and its terminating
    // zero.
    if (n < sizeof(text) - 8) text[n++] = ch;
  };
  if (c == '-') {
    append('-');
    c = Next();
    if (c == '.') append('0');
  } else if (c == '.') {
    append('0');
  }
  bool sawLetter = false;
  int exponentSign = 0;
  for (;;) {
    if (atEnd_ || c == ' ') break;
    // A plus starts the exponent even without a letter before it, so "1.5+3" reads as 1500.
    if (c == '+') {
      exponentSign = 1;
      break;
    }
    if (c == '-') {
      // After the exponent letter a minus is the exponent's sign, not the
      // start of the next number.
      if (sawLetter && n > 0) {
        exponentSign = -1;
        break;
      }
      // With mantissa characters already stored, this minus belongs to the next number: "1.5-2"
      // gives 1.5, then -2. Directly after a leading minus it is skipped.
      if (n > 1 || (n == 1 && text[0] != '-')) {
        PushBack(c);
        break;
      }
    } else if (IsDigit(c) || c == '.') {
      append(c);
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      sawLetter = true;
    }
    c = Next();
  }
  int exponent = 0;
  if (exponentSign != 0) {
    std::int32_t e = ReadInt32();
    if (e < 0) e = -e;
    // The cap keeps the suffix short, and 400 is already beyond the exponents a double can hold.
    exponent = exponentSign * int(std::min<std::int32_t>(e, 400));
  }
  // The exponent is appended as text so that `strtod` does the scaling: "0.360D+04" arrives here
  // as "0.360" with exponent 4 and becomes "0.360e4".
  n += std::size_t(std::snprintf(text + n, sizeof(text) - n, "e%d", exponent));
  text[std::min(n, sizeof(text) - 1)] = 0;
  double v = std::strtod(text, nullptr);
  return std::isfinite(v) ? v : 0;
}

}  // namespace tv
