// The hand-written number scanners of the USGS ASCII reader. Profiles are a
// stream of numbers separated by blanks or signs, written as touching I6
// fields and D24.15 reals; line breaks may fall anywhere and are invisible to
// the scanners. The stream reads through one 61440-byte buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tv {

// Record A field conversions (1-based inclusive columns of `record`). A field
// that does not convert gives 0. Reals take "D" as the exponent letter.
long FixedFieldInt(const std::string& record, int first, int last);
double FixedFieldReal(const std::string& record, int first, int last);

class tUSGSNumberStream {
public:
  static constexpr std::size_t kBufferSize = 61440;

  // Reads `file` (not owned) from its current position on.
  explicit tUSGSNumberStream(std::FILE* file);
  // A stream over bytes in memory (tests and the fuzz target).
  explicit tUSGSNumberStream(std::string bytes);

  // Moves to byte `offset` of the file and drops what the buffer held.
  void Rewind(long offset = 0);
  // Skips up to and including the first CR or LF of what remains, when one
  // comes within the next buffer's worth of bytes (the first line is
  // record A).
  void SkipFirstLine();

  // I6-style integers: the number starts at "-" or a digit and ends at a
  // blank, at a "-" (left for the next number) or after 6 characters.
  std::int32_t ReadInt32();
  // Up to `count` numbers as ReadInt32 reads them, into `out`, stopping
  // where the data ends (a number whose digits reach the very end counts).
  // The count read.
  int ReadInt32s(std::int32_t* out, int count);
  std::int16_t ReadInt16();
  // Reals written with "D" or "E" exponents, signed either way.
  double ReadReal();

  // True once the end of the data was met; every later number reads as 0.
  bool AtEnd() const { return atEnd_; }
  // Whether nothing but blanks and line breaks remains (a stream in memory;
  // a file's stream looks at what its buffer holds).
  bool OnlyBlanksLeft() const;

private:
  // The next byte other than CR and LF, or a blank at the end. The common
  // case stays inline: millions of digits pass through here.
  char Next() {
    if (!hasPushed_ && pos_ < fill_) {
      const char c = buffer_[pos_];
      if (c != '\r' && c != '\n') {
        ++pos_;
        return c;
      }
    }
    return NextSlow();
  }
  char NextSlow();
  std::int32_t ReadInt32Slow();
  void PushBack(char c) { pushed_ = c; hasPushed_ = true; }
  bool Fill();

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t fill_ = 0, pos_ = 0;
  bool memory_ = false;
  bool atEnd_ = false;
  bool numberStarted_ = false;  // the last slow read found a digit or sign
  char pushed_ = 0;
  bool hasPushed_ = false;
};

}  // namespace tv
