#include "map/band_deflater.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "shell/worker_pool.h"

namespace tv {

namespace {

// Deflate's window: the most a piece can refer back to.
constexpr std::size_t kWindowBytes = 32768;
// Input per piece: big enough that the cuts cost little ratio, small enough
// that a 16 MB band keeps every thread busy. At least kWindowBytes, so that
// every piece but a band's first finds its whole dictionary in the band.
constexpr std::size_t kPieceBytes = std::size_t(256) << 10;
static_assert(kPieceBytes >= kWindowBytes);

// Raw deflate (no zlib header or checksum of its own), 32 KB window.
constexpr int kRawDeflateWindowBits = -15;
constexpr int kMemoryLevel = 8;

struct tPiece {
  std::vector<std::uint8_t> bytes;
  unsigned long adler = 0;
  bool ok = false;
};

// Deflates [data, data + n) primed with `dictionary`; ends with a sync
// flush, or with the final block when `last`.
bool DeflatePiece(int level, const std::uint8_t* dictionary, std::size_t dictionaryBytes,
                  const std::uint8_t* data, std::size_t n, bool last, std::vector<std::uint8_t>& out) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, kRawDeflateWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  bool ok = dictionaryBytes == 0 ||
            deflateSetDictionary(&z, dictionary, uInt(dictionaryBytes)) == Z_OK;
  // Room for the worst case, the flush marker and the final block.
  out.resize(deflateBound(&z, uLong(n)) + 16);
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = uInt(n);
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  ok = ok && deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH) == (last ? Z_STREAM_END : Z_OK) && z.avail_in == 0;
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return ok;
}

}  // namespace

tBandDeflater::tBandDeflater(int level) : level_(std::clamp(level, 0, 9)), adler_(adler32(0, nullptr, 0)) {}

bool tBandDeflater::Header(std::vector<std::uint8_t>& out) {
  if (started_) return true;
  started_ = true;
  // Deflate with a 32 KB window; the level hint as zlib sets it.
  const std::uint8_t cmf = 0x78;
  const int hint = level_ < 2 ? 0 : level_ < 6 ? 1 : level_ == 6 ? 2 : 3;
  std::uint8_t flg = std::uint8_t(hint << 6);
  flg = std::uint8_t(flg + (31 - (cmf * 256 + flg) % 31) % 31);
  out.push_back(cmf);
  out.push_back(flg);
  return true;
}

bool tBandDeflater::Add(const std::uint8_t* data, std::size_t n, std::vector<std::uint8_t>& out) {
  Header(out);
  if (n == 0) return true;
  const std::size_t pieces = (n + kPieceBytes - 1) / kPieceBytes;
  std::vector<tPiece> done(pieces);
  RunTasks(int(pieces), [&](int i) {
    const std::size_t at = std::size_t(i) * kPieceBytes, size = std::min(kPieceBytes, n - at);
    tPiece& p = done[std::size_t(i)];
    const std::uint8_t* dictionary = at ? data + at - kWindowBytes : window_.data();
    const std::size_t dictionaryBytes = at ? kWindowBytes : window_.size();
    p.ok = DeflatePiece(level_, dictionary, dictionaryBytes, data + at, size, false, p.bytes);
    p.adler = adler32(adler32(0, nullptr, 0), data + at, uInt(size));
  });
  for (std::size_t i = 0; i < pieces; ++i) {
    const tPiece& p = done[i];
    if (!p.ok) return false;
    out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    const std::size_t size = std::min(kPieceBytes, n - i * kPieceBytes);
    adler_ = adler32_combine(adler_, p.adler, z_off_t(size));
  }
  // The next band's first piece is primed with the end of this one.
  if (n >= kWindowBytes) {
    window_.assign(data + n - kWindowBytes, data + n);
  } else {
    window_.insert(window_.end(), data, data + n);
    if (window_.size() > kWindowBytes) window_.erase(window_.begin(), window_.end() - kWindowBytes);
  }
  return true;
}

bool tBandDeflater::Finish(std::vector<std::uint8_t>& out) {
  Header(out);
  std::vector<std::uint8_t> last;
  if (!DeflatePiece(level_, nullptr, 0, nullptr, 0, true, last)) return false;
  out.insert(out.end(), last.begin(), last.end());
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(adler_ >> shift));
  return true;
}

}  // namespace tv
