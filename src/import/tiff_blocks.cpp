/*
 * Plans and runs the parallel decoding of an image's strips or tiles. Prepare validates the block
 * lists against the file, groups the blocks into units and picks a worker count; ForEach then has
 * the workers draw units from one atomic counter. For each unit DecodeUnit either points into the
 * mapped file or fills the worker's scratch buffer through DecodeBlock, the visitor gets the
 * result, and ReleaseUnit notes the file bytes that are done with. While workers run, the reader's
 * own members are only read; what they write is the atomics and the scratch and failure slot that
 * belong to each worker.
 */
#include "import/tiff_blocks.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <thread>

#include "import/tiff_codecs.h"
#include "import/tiff_directory.h"
#include "import/tiff_lerc.h"
#include "import/tiff_names.h"
#include "import/tiff_predictors.h"
#include "import/tiff_tags.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

using namespace tiff;

namespace {

// No block may decode to more than this many bytes.
constexpr std::uint64_t kMaxBlockBytes = std::uint64_t(1) << 28;

// Short strips are decoded into bands of about this many rows, each band
// no larger than kMaxBandBytes (unless one strip is).
constexpr int kBandRows = 32;
constexpr std::size_t kMaxBandBytes = std::size_t(2) << 20;

// The most the workers' decoding buffers may hold together (one worker
// whatever a block's size).
constexpr std::uint64_t kWorkerBufferBudget = std::uint64_t(16) << 20;

// Each worker beyond the first needs this many bytes of image to decode:
// for a small image, starting a thread costs more than it saves.
constexpr std::uint64_t kBytesPerWorker = std::uint64_t(1) << 20;

// A worker gives back the file's bytes it has decoded once they span this
// many.
constexpr std::uint64_t kReleaseBytes = std::uint64_t(1) << 20;

}  // namespace

// Nothing is decoded here. Units are built only after the last check has passed, so after a
// failure units_ is empty and ForEach would visit nothing yet return true: callers must heed the
// result.
bool tTIFFBlockReader::Prepare(const tMappedFile& file, const tTIFFDirectory& directory,
                               const tTIFFBlockLayout& layout, std::string& why) {
  file_ = &file;
  layout_ = layout;
  units_.clear();
  const tTIFFBlockLayout& l = layout_;
  const int bw = l.blockWidth, bh = l.blockLength;
  rowBytes_ = std::size_t(bw) * l.pixelBytes;
  blockBytes_ = std::uint64_t(rowBytes_) * std::uint64_t(bh);
  const std::uint64_t blocks = std::uint64_t(l.across) * std::uint64_t(l.down);
  const std::string what = l.tiled ? "tile" : "strip";

  if (blockBytes_ > kMaxBlockBytes) return why = what + " too large", false;
  offsets_ = directory.Ints(l.tiled ? kTileOffsets : kStripOffsets, std::size_t(blocks));
  if (offsets_.size() < blocks)
    return why = "the " + what + " offsets list " + IntToText((long long)offsets_.size()) + " of " +
                 IntToText((long long)blocks) + " " + what + "s",
           false;
  counts_ = directory.Ints(l.tiled ? kTileByteCounts : kStripByteCounts, std::size_t(blocks));
  const bool compressed = l.compression != kNoCompression;
  if (counts_.size() < blocks) {
    // An uncompressed block's size follows from its dimensions, so missing counts can be worked
    // out; a compressed block's cannot.
    if (compressed) return why = "the " + what + " byte counts are missing", false;
    // The last strip of an uncompressed image holds only its own rows.
    counts_.assign(std::size_t(blocks), blockBytes_);
    // The inner min clamps the offset to the file size, so the unsigned subtraction cannot wrap:
    // an offset past the end gives a count of 0. DecodeBlock later compares the count with the
    // rows really needed.
    for (std::size_t b = 0; b < blocks; ++b)
      counts_[b] = std::min<std::uint64_t>(blockBytes_, file.Size() - std::min<std::uint64_t>(offsets_[b], file.Size()));
  }
  // Every block must lie in the file, and what it decodes to must be
  // something the file's size can hold, before anything is allocated.
  std::uint64_t claimed = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    if (!file.Holds(offsets_[b], counts_[b]))
      return why = what + " " + IntToText((long long)b) + " lies beyond the end of the file", false;
    claimed += blockBytes_;
  }
  // Uncompressed blocks that share their bytes could otherwise make a small
  // file fill a large grid.
  const bool modernCodec = l.compression == kZstd || l.compression == kLZMA || l.compression == kLERC;
  const std::uint64_t maxRatio = l.compression == kPackBits ? kMaxPackBitsExpansion
                                 : modernCodec              ? kMaxModernExpansion
                                 : compressed               ? kMaxExpansion
                                                            : 1;
  if (l.compression == kLERC && l.lercWrapping != int(tLercWrapping::None) &&
      l.lercWrapping != int(tLercWrapping::Deflate) && l.lercWrapping != int(tLercWrapping::Zstd))
    return why = "LERC blocks wrapped in compression " + IntToText(l.lercWrapping) + " are not read", false;
  // The extra block allows for a short last strip, which `claimed` counts at full size. An
  // uncompressed image of 100 rows in strips of 64 claims 128 rows while the file need hold only
  // 100.
  if (claimed / maxRatio > file.Size() + blockBytes_)
    return why = "the image claims more data than the file can hold", false;

  // The units of work: a tile, or a band of strips, in the order of the
  // file's tile columns.
  std::uint64_t largestUnitBytes = 0;
  for (int bx = 0; bx < l.across; ++bx)
    for (int by = 0; by < l.down; ++by) {
      tUnit u;
      // Blocks are numbered row by row although units run down each column: with 3 tiles across,
      // the tile at by = 2, bx = 1 is block 7.
      u.firstBlock = std::size_t(by) * std::size_t(l.across) + std::size_t(bx);
      u.row0 = by * bh, u.col0 = bx * bw;
      // A tile is stored at full size even past the bottom edge, but the last strip counts only
      // the image's own rows: 100 rows in strips of 64 give 64, then 36.
      u.rows = l.tiled ? bh : std::min(bh, l.length - u.row0);
      // Moving `by` on here also advances the enclosing loop, so no strip lands in two units. The
      // row count is tested before each addition, so a band may pass kBandRows: strips of 10 rows
      // give a band of 40.
      while (!l.tiled && by + 1 < l.down && u.rows < kBandRows) {
        const int nextRows = std::min(bh, l.length - (by + 1) * bh);
        // Tested before the strip is added, so the first strip is kept whatever its size. With
        // one-row strips of 100,000 bytes the band stops at 20 rows, since 21 would exceed
        // 2,097,152 bytes.
        if (std::size_t(u.rows + nextRows) * rowBytes_ > kMaxBandBytes) break;
        ++by;
        ++u.blocks;
        u.rows += nextRows;
      }
      largestUnitBytes = std::max<std::uint64_t>(largestUnitBytes, std::uint64_t(u.rows) * rowBytes_);
      units_.push_back(u);
    }
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const std::uint64_t byBudget = std::max<std::uint64_t>(1, kWorkerBufferBudget / std::max<std::uint64_t>(1, largestUnitBytes));
  const std::uint64_t bySize = std::max<std::uint64_t>(1, claimed / kBytesPerWorker);
  // The tightest limit wins. A largest unit of 6 MiB allows 16 / 6 = 2 workers by budget, and an
  // image of 3 MiB allows 3 by size, so together at most 2 run.
  workers_ = int(std::min<std::uint64_t>(
      {std::uint64_t(kMaxWorkers), hardware, byBudget, bySize, std::max<std::size_t>(1, units_.size())}));
  return true;
}

// `out` must have room for `rows` * rowBytes_ bytes, and `index` must have passed Prepare's bounds
// check, which is not repeated here.
bool tTIFFBlockReader::DecodeBlock(std::size_t index, int rows, std::uint8_t* out, tScratch& s,
                                   std::string& why) const {
  const tTIFFBlockLayout& l = layout_;
  const std::string what = l.tiled ? "tile" : "strip";
  const std::uint64_t need = std::uint64_t(rows) * rowBytes_;
  const std::uint8_t* src = file_->Data() + offsets_[index];
  const std::uint64_t have = counts_[index];
  if (l.compression != kNoCompression) {
    std::size_t got = 0;
    bool good = false;
    std::string lercProblem;
    switch (l.compression) {
      case kLERC: {
        tLercBlockLayout lerc;
        lerc.bitsPerSample = l.bitsPerSample;
        lerc.sampleFormat = l.sampleFormat;
        // Pixel size over sample size gives the interleaved bands: 12-byte pixels of 4-byte
        // samples make 3.
        lerc.samplesPerPixel = int(l.pixelBytes / l.sampleBytes);
        lerc.cols = l.blockWidth;
        lerc.rows = rows;
        lerc.bigEndian = l.bigEndian;
        good = DecodeLercBlock(src, std::size_t(have), tLercWrapping(l.lercWrapping), lerc, out,
                               std::size_t(need), s.unwrapped, lercProblem);
        // The LERC decoder reports only success or failure, so the full size is filled in for the
        // shared length check below.
        got = good ? std::size_t(need) : 0;
        break;
      }
      case kZstd: good = DecodeZstd(src, std::size_t(have), out, std::size_t(need), got); break;
      case kLZMA: good = DecodeLZMA(src, std::size_t(have), out, std::size_t(need), got); break;
      case kPackBits: good = DecodePackBits(src, std::size_t(have), out, std::size_t(need), got); break;
      case kLZW: good = DecodeTIFFLZW(src, std::size_t(have), out, std::size_t(need), got); break;
      default: good = DecodeDeflate(src, std::size_t(have), out, std::size_t(need), got); break;
    }
    // A decoder can succeed and still write too little when its input simply ends, hence the test
    // of `got`. Output is capped at `need`, so a last strip padded with rows beyond the image
    // still decodes.
    if (!good || got < need)
      return why = what + " " + IntToText((long long)index) + " does not decode to its " +
                   IntToText((long long)need) + " bytes (" + CompressionName(l.compression) +
                   (lercProblem.empty() ? "" : ": " + lercProblem) + ")",
             false;
  } else {
    if (have < need)
      return why = what + " " + IntToText((long long)index) + " holds " + IntToText((long long)have) +
                   " of its " + IntToText((long long)need) + " bytes",
             false;
    std::memcpy(out, src, std::size_t(need));
  }
  if (l.predictor != kPredictorNone) {
    // The distance, in samples, to the same band of the previous pixel. Three bands of 2 bytes
    // give a stride of 3, and a block 256 pixels wide has 768 samples per row. Each row is undone
    // by itself.
    const std::size_t stride = l.pixelBytes / l.sampleBytes;
    const std::size_t samplesPerRow = std::size_t(l.blockWidth) * stride;
    for (int r = 0; r < rows; ++r) {
      std::uint8_t* row = out + std::size_t(r) * rowBytes_;
      if (l.predictor == kPredictorFloatingPoint)
        UndoFloatingPointPredictor(row, samplesPerRow, stride, l.sampleBytes, s.tmp, l.bigEndian);
      else
        UndoHorizontalDifferencing(row, samplesPerRow, stride, l.sampleBytes, l.bigEndian);
    }
  }
  return true;
}

// Works in two passes over the unit's blocks: the first learns which are wanted and whether the
// file's bytes can serve directly, the second decodes. When none is wanted it returns true with
// block.data left null, which ForEach takes as nothing to visit.
bool tTIFFBlockReader::DecodeUnit(const tUnit& unit, const tWanted& wanted, tScratch& s,
                                  tTIFFBlock& block, std::string& why) const {
  const tTIFFBlockLayout& l = layout_;
  block = tTIFFBlock{unit.row0, unit.col0, unit.rows, l.blockWidth, nullptr, rowBytes_};
  const int cols = std::min(l.blockWidth, l.width - unit.col0);
  // Which of the unit's blocks hold a wanted pixel, and where their rows
  // start in the unit.
  bool any = false, all = true;
  const bool plain = l.compression == kNoCompression && l.predictor == kPredictorNone;
  bool inPlace = plain;  // plain strips that follow each other in the file
  int row = unit.row0;
  for (std::size_t k = 0; k < unit.blocks; ++k) {
    const std::size_t index = unit.firstBlock + k;
    const int rows = l.tiled ? unit.rows : std::min(l.blockLength, l.length - row);
    // The rows and columns asked about are cut to the image, so a tile is not decoded for its
    // padding alone.
    const bool want = wanted(row, std::min(rows, l.length - row), unit.col0, cols);
    any = any || want;
    all = all && want;
    const std::uint64_t need = std::uint64_t(rows) * rowBytes_;
    // One pointer and one stride must describe the whole band, so each strip has to begin exactly
    // where the full strip before it ends: with 8 rows of 1000 bytes, 8000 bytes further on.
    if (counts_[index] < need ||
        (k > 0 && offsets_[index] != offsets_[index - 1] + std::uint64_t(l.blockLength) * rowBytes_))
      inPlace = false;
    row += rows;
  }
  if (!any) return true;
  if (inPlace && all) {
    block.data = file_->Data() + offsets_[unit.firstBlock];
    return true;
  }
  const std::size_t bytes = std::size_t(unit.rows) * rowBytes_;
  // The buffer only grows and is reused by the worker's next unit, so the block handed out is
  // valid only until then.
  if (s.decoded.size() < bytes) s.decoded.resize(bytes);
  row = unit.row0;
  for (std::size_t k = 0; k < unit.blocks; ++k) {
    const int rows = l.tiled ? unit.rows : std::min(l.blockLength, l.length - row);
    // Rows of an unwanted strip are left with whatever the buffer held before, though block.rows
    // still spans them. The visitor must pass over the rows that `wanted` turned down.
    if (wanted(row, std::min(rows, l.length - row), unit.col0, cols) &&
        !DecodeBlock(unit.firstBlock + k, rows,
                     s.decoded.data() + std::size_t(row - unit.row0) * rowBytes_, s, why))
      return false;
    row += rows;
  }
  block.data = s.decoded.data();
  return true;
}

void tTIFFBlockReader::ReleaseUnit(const tUnit& unit, tScratch& s) const {
  for (std::size_t k = 0; k < unit.blocks; ++k) {
    const std::uint64_t from = offsets_[unit.firstBlock + k], to = from + counts_[unit.firstBlock + k];
    // Equal ends mean an empty span. It is seeded from this block because the min below would
    // otherwise stay at 0 and stretch the span back to the start of the file.
    if (s.releaseFrom == s.releaseTo) s.releaseFrom = from, s.releaseTo = to;
    s.releaseFrom = std::min(s.releaseFrom, from);
    s.releaseTo = std::max(s.releaseTo, to);
  }
  // Given back in spans of several blocks: each release costs the
  // processors running the other workers a flush of their address caches.
  if (s.releaseTo - s.releaseFrom >= kReleaseBytes) ReleaseHeld(s);
}

void tTIFFBlockReader::ReleaseHeld(tScratch& s) const {
  if (s.releaseTo > s.releaseFrom) file_->Release(s.releaseFrom, s.releaseTo - s.releaseFrom);
  s.releaseFrom = s.releaseTo = 0;
}

// The calling thread works as worker 0, and all helpers are joined before any result is read. Both
// callbacks are run by several threads at once.
bool tTIFFBlockReader::ForEach(const tWanted& wanted, const tVisit& visit, std::string& why) {
  constexpr std::size_t kNone = std::size_t(-1);
  std::atomic<std::size_t> next{0}, failedAt{kNone};
  struct tFailure {
    std::size_t unit = kNone;
    std::string why;
    std::exception_ptr error;
  };
  std::vector<tFailure> failures(static_cast<std::size_t>(workers_));
  std::vector<tScratch> scratch(static_cast<std::size_t>(workers_));
  const std::size_t units = units_.size();
  auto fail = [&](std::size_t u) {
    std::size_t seen = failedAt.load();
    // Lowers failedAt to the smallest failing unit. A failed exchange reloads `seen`, so the loop
    // ends once a smaller value is in place: failures at 9, 5 and 7 leave 5.
    while (u < seen && !failedAt.compare_exchange_weak(seen, u)) {
    }
  };
  auto work = [&](int w) {
    int shownPercent = -1;
    for (;;) {
      // Units are handed out in rising order, so every unit before a failing one has already been
      // taken and will be finished. That makes the lowest recorded failure the same from run to
      // run, whatever the timing.
      const std::size_t u = next.fetch_add(1);
      // Units after one that failed are not needed: its problem is the one
      // reported (a unit before it, still being decoded, may fail too).
      if (u >= units || u > failedAt.load()) break;
      // Only the calling thread reports progress, and only when the whole percentage changes.
      if (w == 0 && int(100 * u / units) != shownPercent) {
        shownPercent = int(100 * u / units);
        SetProgress(double(u) / double(units));
      }
      tFailure& f = failures[std::size_t(w)];
      try {
        tTIFFBlock block;
        std::string problem;
        if (!DecodeUnit(units_[u], wanted, scratch[std::size_t(w)], block, problem)) {
          f.unit = u, f.why = problem;
          fail(u);
          // Leaving the loop after a failure means each worker fills its failure slot at most
          // once.
          break;
        }
        if (block.data) visit(block, w);
        // Must follow the visit, since block.data may point straight into the mapped bytes.
        ReleaseUnit(units_[u], scratch[std::size_t(w)]);
      } catch (...) {
        // An exception that left a helper's thread function would end the program, so it is kept
        // here and rethrown on the calling thread after the join.
        f.unit = u, f.error = std::current_exception();
        fail(u);
        break;
      }
    }
  };
  tProgressScope progress("Read TIFF DEM");
  {
    std::vector<std::thread> helpers;
    for (int w = 1; w < workers_; ++w) helpers.emplace_back(work, w);
    work(0);
    for (std::thread& t : helpers) t.join();
  }
  // Gives back the remainders that never reached kReleaseBytes, including those of workers that
  // stopped early.
  for (tScratch& s : scratch) ReleaseHeld(s);
  progress.End();
  bufferBytesHeld_ = 0;
  for (const tScratch& s : scratch)
    bufferBytesHeld_ += s.decoded.capacity() + s.tmp.capacity() + s.unwrapped.capacity();
  const tFailure* first = nullptr;
  for (const tFailure& f : failures)
    if (f.unit != kNone && (!first || f.unit < first->unit)) first = &f;
  if (!first) return true;
  if (first->error) std::rethrow_exception(first->error);
  why = first->why;
  return false;
}

}  // namespace tv
