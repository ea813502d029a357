// One zlib stream compressed on every core: the data comes in bands, each
// band is cut into pieces that are deflated side by side (each primed with
// the 32 KB before it, so little is lost to the cuts) and ended with a sync
// flush, which leaves each piece on a byte boundary with no final block;
// the pieces are joined in order, a final empty block closes the stream and
// the Adler-32 of the whole is combined from the pieces' own. Any inflater
// reads the result as one ordinary stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv {

class tBandDeflater {
public:
  // `level` is zlib's 0..9.
  explicit tBandDeflater(int level);
  // Compresses the next `n` bytes of the stream, appending what is ready to
  // `out` (the stream header first of all). False when zlib fails.
  bool Add(const std::uint8_t* data, std::size_t n, std::vector<std::uint8_t>& out);
  // Appends the closing block and the checksum.
  bool Finish(std::vector<std::uint8_t>& out);

private:
  bool Header(std::vector<std::uint8_t>& out);
  int level_;
  bool started_ = false;
  unsigned long adler_;
  std::vector<std::uint8_t> window_;  // the last 32 KB compressed so far
};

}  // namespace tv
