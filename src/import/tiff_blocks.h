// The strips or tiles of a TIFF image, decoded: every block is checked to
// lie in the file, and what the blocks claim to decode to to be something
// the file's size can hold, before anything is allocated; then each block
// is decompressed (PackBits, LZW, Deflate, Zstandard, LZMA, LERC) and its
// predictor undone, and handed over as rows of pixels in the file's byte
// order. Short strips are decoded a band at a time, so that a band of rows
// is handed over at once. Several workers decode blocks side by side, each
// into its own buffers; a block's bytes of the mapped file are given back
// once it is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/mapped_file.h"

namespace tv {

class tTIFFDirectory;

// The blocks of the first band as the directory describes them.
struct tTIFFBlockLayout {
  int width = 0, length = 0;  // of the image, in pixels
  bool tiled = false;
  // A tile, or the image's width and the rows of a strip.
  int blockWidth = 0, blockLength = 0;
  int across = 1, down = 1;  // blocks
  std::size_t sampleBytes = 0;
  // From one pixel of the first band to the next within a row: all the
  // samples of a pixel for interleaved bands.
  std::size_t pixelBytes = 0;
  int bitsPerSample = 0, sampleFormat = 1;
  int compression = 1, predictor = 1;
  int lercWrapping = 0;
  bool bigEndian = false;
};

// A decoded piece of the image: `rows` rows of `cols` pixels whose first
// is image row `row0`, column `col0`; rows lie `stride` bytes apart. A tile
// at the image's right or bottom edge still holds its full size.
struct tTIFFBlock {
  int row0 = 0, col0 = 0, rows = 0, cols = 0;
  const std::uint8_t* data = nullptr;
  std::size_t stride = 0;
};

class tTIFFBlockReader {
public:
  // The most workers that decode side by side.
  static constexpr int kMaxWorkers = 4;
  // Decoded data may not claim more than this many times the file's bytes:
  // Deflate and TIFF LZW cannot expand further, Zstandard, LZMA and LERC
  // blocks are held to the modern bound, PackBits to its own.
  static constexpr std::uint64_t kMaxExpansion = 2048;
  static constexpr std::uint64_t kMaxModernExpansion = 32768;
  static constexpr std::uint64_t kMaxPackBitsExpansion = 128;

  // Reads the block offsets and byte counts and checks them against the
  // file (which must outlive this object). False, with `why`, for blocks
  // the file cannot hold.
  bool Prepare(const tMappedFile& file, const tTIFFDirectory& directory,
               const tTIFFBlockLayout& layout, std::string& why);

  // Whether any pixel of rows row0..row0+rows-1, columns col0..col0+cols-1
  // is wanted; blocks holding none are not decoded.
  using tWanted = std::function<bool(int row0, int rows, int col0, int cols)>;
  // Takes one decoded piece; `worker` (0 to Workers() - 1) names the worker
  // that decoded it. Workers call it at the same time, each with pieces
  // of its own.
  using tVisit = std::function<void(const tTIFFBlock& block, int worker)>;

  // How many workers ForEach runs.
  int Workers() const { return workers_; }
  // Decodes every wanted block and hands it to `visit`. False, with `why`
  // naming the first block in the file's order that does not decode.
  bool ForEach(const tWanted& wanted, const tVisit& visit, std::string& why);

  // The largest number of bytes the workers' decoding buffers held at once
  // during the last ForEach.
  std::uint64_t BufferBytesHeld() const { return bufferBytesHeld_; }

private:
  // Strips decoded together (one tile alone).
  struct tUnit {
    std::size_t firstBlock = 0, blocks = 1;
    int row0 = 0, col0 = 0, rows = 0;
  };
  // A worker's buffers.
  struct tScratch {
    std::vector<std::uint8_t> decoded, tmp, unwrapped;
    // The span of the file decoded and not yet given back.
    std::uint64_t releaseFrom = 0, releaseTo = 0;
  };
  // Decodes one unit into `s` (or points into the file when its bytes can
  // be used as they are); false with `why`.
  bool DecodeUnit(const tUnit& unit, const tWanted& wanted, tScratch& s, tTIFFBlock& block,
                  std::string& why) const;
  // Decodes block `index` of `rows` rows to `out`.
  bool DecodeBlock(std::size_t index, int rows, std::uint8_t* out, tScratch& s,
                   std::string& why) const;
  // Adds the unit's bytes to those to give back, and gives them back when
  // they are many.
  void ReleaseUnit(const tUnit& unit, tScratch& s) const;
  void ReleaseHeld(tScratch& s) const;

  const tMappedFile* file_ = nullptr;
  tTIFFBlockLayout layout_;
  std::vector<std::uint64_t> offsets_, counts_;
  std::vector<tUnit> units_;
  std::size_t rowBytes_ = 0;
  std::uint64_t blockBytes_ = 0;
  int workers_ = 1;
  std::uint64_t bufferBytesHeld_ = 0;
};

}  // namespace tv
