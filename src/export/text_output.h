// Buffered text output for the point and model writers: numbers are placed
// straight into a large buffer (a point file has one line per grid cell, so
// the formatting is the writer's whole cost) and the buffer goes to the
// file in big blocks. Nothing beyond the buffer is held, whatever the grid.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class AtomicFile;

// How a right-justified number sits in its line.
enum class tFieldJoin {
  Flush,      // first on the line or after a comma: the field width alone
  Separated,  // after another number: a number that fills its width still
              // gets one blank in front, so that every line parses
};

class tTextOutput {
public:
  // Output to `file` (not owned); null collects into Text() (tests).
  explicit tTextOutput(AtomicFile* file);
  ~tTextOutput() = default;
  tTextOutput(const tTextOutput&) = delete;
  tTextOutput& operator=(const tTextOutput&) = delete;

  void Append(const char* text, std::size_t n);
  void Append(const std::string& s) { Append(s.data(), s.size()); }
  void Append(char c);
  // Ends the line with CR LF and hands full buffers to the file.
  void EndLine();
  // `value` with `decimals` places (0..9), right-justified in `width`
  // (0: no padding), as printf's %*.*f writes it but never "-0.0".
  void Fixed(double value, int width, int decimals, tFieldJoin join = tFieldJoin::Flush);
  void Integer(long long value, int width, tFieldJoin join = tFieldJoin::Flush);
  // Writes whatever is buffered; false once any write has failed.
  bool Flush();
  bool Failed() const { return failed_; }
  const std::string& Text() const { return collected_; }
  // Hands over what Text() holds and starts it empty (call Flush first).
  std::string TakeText() { return std::exchange(collected_, std::string()); }

private:
  void Pad(std::size_t length, int width, tFieldJoin join);
  void Reserve(std::size_t n);
  AtomicFile* file_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::string collected_;
  bool failed_ = false;
};

}  // namespace tv
