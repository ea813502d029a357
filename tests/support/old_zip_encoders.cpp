/*
 * Packs bytes with the ZIP methods Shrink and Implode and wraps packed data into a complete
 * archive in memory. ShrinkBytes is an LZW coder with a growing code width; ImplodeBytes looks for
 * repeats in a sliding window and writes them with prefix codes. Both send their bits through
 * BitWriter, whose Finish must come last to flush the open byte. Packing and ZipOf are separate
 * steps: the caller copies the packed bytes, method and flags into a ZipMember, and nothing here
 * checks that they agree.
 */
#include "support/old_zip_encoders.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace tvtest {

namespace {

// Bits least significant first, as both methods pack them.
class BitWriter {
public:
  // Put(256, 9) completes a byte of eight zero bits and leaves the ninth, a 1, as the lowest bit
  // of the next byte.
  void Put(std::uint32_t value, unsigned bits) {
    for (unsigned i = 0; i < bits; ++i) {
      acc_ |= ((value >> i) & 1u) << used_;
      if (++used_ == 8) {
        out_ += char(acc_);
        acc_ = used_ = 0;
      }
    }
  }
  std::string Finish() {
    // The unused high bits of the last byte stay zero.
    if (used_) out_ += char(acc_);
    acc_ = used_ = 0;
    return out_;
  }

private:
  std::string out_;
  unsigned acc_ = 0, used_ = 0;
};

// ---- Shrink ------------------------------------------------------------

constexpr unsigned kCodes = 8192, kFirstFree = 257;

struct ShrinkTable {
  // Indexed by code * 256 + next byte: the code of the string one byte longer, or -1 if there is
  // none.
  std::vector<int> child = std::vector<int>(std::size_t(kCodes) * 256, -1);
  std::vector<int> prefix = std::vector<int>(kCodes, -1);
  std::vector<unsigned char> last = std::vector<unsigned char>(kCodes, 0);
  std::vector<bool> used = std::vector<bool>(kCodes, false);
  unsigned nextFree = kFirstFree;
  ShrinkTable() {
    for (unsigned c = 0; c < 256; ++c) used[c] = true;
  }
  // Needs nextFree below kCodes. The search at the end steps over codes still in use, which lie
  // scattered after a partial clear.
  void Add(unsigned p, unsigned char c) {
    prefix[nextFree] = int(p);
    last[nextFree] = c;
    used[nextFree] = true;
    child[std::size_t(p) * 256 + c] = int(nextFree);
    while (nextFree < kCodes && used[nextFree]) ++nextFree;
  }
  void PartialClear() {
    // Prefixes are marked in a pass of their own, before anything is freed. If 300 extends 290 and
    // nothing extends 300, only 300 goes now; 290 lasts at least until the next clear.
    std::vector<bool> isPrefix(kCodes, false);
    for (unsigned c = kFirstFree; c < kCodes; ++c)
      if (used[c]) isPrefix[prefix[c]] = true;
    for (unsigned c = kFirstFree; c < kCodes; ++c)
      if (used[c] && !isPrefix[c]) {
        used[c] = false;
        // The link from the parent must go too, or matching would walk to a freed code.
        child[std::size_t(prefix[c]) * 256 + last[c]] = -1;
      }
    nextFree = kFirstFree;
    while (nextFree < kCodes && used[nextFree]) ++nextFree;
  }
};

}  // namespace

// The table mirrors the decoder's: the entry for the previous code is added
// when the next code is chosen. The step that fills the table writes a
// single byte and a partial clear follows it, so the code read just before
// a clear is never one the clear frees.
std::string ShrinkBytes(const std::string& text) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  auto table = std::make_unique<ShrinkTable>();
  BitWriter out;
  unsigned width = 9;
  auto emit = [&](unsigned code) {
    // The pair 256, 1 tells the reader that codes grow by one bit. Before the first code of 512 or
    // more it is written in nine bits, and the code itself then takes ten.
    while (code >= (1u << width)) {
      out.Put(256, width);
      out.Put(1, width);
      ++width;
    }
    out.Put(code, width);
  };
  int previous = -1;
  std::size_t pos = 0;
  while (pos < n) {
    // Added before the search below, which may use it at once: "aaa" becomes 97 and then 257, the
    // entry just made from 97 and the second a.
    if (previous >= 0) table->Add(unsigned(previous), data[pos]);
    const bool clearAfter = table->nextFree >= kCodes;
    unsigned code = data[pos];
    std::size_t len = 1;
    if (!clearAfter)
      while (pos + len < n && table->child[std::size_t(code) * 256 + data[pos + len]] >= 0)
        code = unsigned(table->child[std::size_t(code) * 256 + data[pos + len++]]);
    emit(code);
    pos += len;
    previous = int(code);
    // 256, 2 orders the reader to clear. The own table has to be cleared at the same point, or
    // later codes would stand for different strings on the two sides.
    if (clearAfter) {
      out.Put(256, width);
      out.Put(2, width);
      table->PartialClear();
    }
  }
  return out.Finish();
}

// ---- Implode -----------------------------------------------------------

namespace {

struct Tree {
  std::vector<unsigned char> lengths;
  std::vector<std::uint32_t> codes;  // left aligned in 16 bits
};

// Bit lengths spread over the values so that equal lengths are not in runs
// of neighbours: a complete code of the sizes given.
Tree MakeTree(unsigned values, const std::vector<std::pair<unsigned, unsigned>>& countAndBits,
              unsigned stride) {
  Tree t;
  std::vector<unsigned char> byRank;
  for (auto [count, bits] : countAndBits) byRank.insert(byRank.end(), count, (unsigned char)bits);
  t.lengths.assign(values, 0);
  // The counts must add up to `values`, and stride must share no factor with it, so that each
  // value gets exactly one length. With 64 values and stride 7, rank 10 lands on 70 % 64 = 6.
  for (unsigned v = 0; v < values; ++v) t.lengths[(v * stride) % values] = byRank[v];
  std::vector<unsigned> order(values);
  std::iota(order.begin(), order.end(), 0u);
  // Stable, so values of equal length stay in numerical order and the codes follow from the
  // lengths alone.
  std::stable_sort(order.begin(), order.end(),
                   [&](unsigned a, unsigned b) { return t.lengths[a] < t.lengths[b]; });
  t.codes.assign(values, 0);
  std::uint32_t code = 0, step = 0;
  unsigned lastBits = 0;
  // Codes are dealt from the longest to the shortest, starting at zero, and each code moves the
  // next one up by the space it covers in 16 bits. For the length tree that is 32 * 512 + 16 *
  // 1024 + 16 * 2048 = 65536, so no bit pattern is left over.
  for (unsigned i = values; i-- > 0;) {
    code += step;
    if (t.lengths[order[i]] != lastBits) {
      lastBits = t.lengths[order[i]];
      step = 1u << (16 - lastBits);
    }
    t.codes[order[i]] = code;
  }
  return t;
}

void WriteTree(BitWriter& out, const Tree& t) {
  std::vector<unsigned char> runs;
  for (std::size_t i = 0; i < t.lengths.size();) {
    std::size_t j = i;
    while (j < t.lengths.size() && j - i < 16 && t.lengths[j] == t.lengths[i]) ++j;
    // High half: run length less one; low half: bit length less one. Two neighbours of 7 bits give
    // 0x16.
    runs.push_back((unsigned char)(((j - i - 1) << 4) | (t.lengths[i] - 1)));
    i = j;
  }
  out.Put(unsigned(runs.size() - 1), 8);
  for (unsigned char r : runs) out.Put(r, 8);
}

void PutCode(BitWriter& out, const Tree& t, unsigned value) {
  const unsigned bits = t.lengths[value];
  const std::uint32_t code = t.codes[value] >> (16 - bits);
  // Prefix codes go out highest bit first, against the order of BitWriter, hence one bit at a
  // time.
  for (unsigned b = bits; b-- > 0;) out.Put((code >> b) & 1u, 1);
}

}  // namespace

std::string ImplodeBytes(const std::string& text, const ImplodeSettings& s) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  const Tree literals = MakeTree(256, {{64, 7}, {64, 8}, {128, 9}}, 37);
  const Tree lengths = MakeTree(64, {{16, 5}, {16, 6}, {32, 7}}, 7);
  const Tree distances = MakeTree(64, {{8, 4}, {8, 5}, {16, 7}, {32, 8}}, 11);
  // The distance tree has 64 values, so 6 raw bits reach 64 * 64 = 4096 back and 7 bits reach
  // 8192, the two window sizes.
  const unsigned lowBits = s.largeWindow ? 7 : 6;
  const std::size_t window = s.largeWindow ? 8192 : 4096;
  const unsigned minMatch = s.literalTree ? 3 : 2;
  const std::size_t maxMatch = minMatch + 63 + 255;
  BitWriter out;
  if (s.literalTree) WriteTree(out, literals);
  WriteTree(out, lengths);
  WriteTree(out, distances);
  // For the small window and two trees, distance 100 and length 70 give d = 99, written as raw
  // bits 35 and tree value 1, and l = 68, written as value 63 and an extra byte of 5.
  auto match = [&](std::size_t distance, std::size_t length) {
    out.Put(0, 1);
    const std::size_t d = distance - 1;
    out.Put(unsigned(d & ((1u << lowBits) - 1)), lowBits);
    PutCode(out, distances, unsigned(d >> lowBits));
    const std::size_t l = length - minMatch;
    PutCode(out, lengths, unsigned(std::min<std::size_t>(l, 63)));
    if (l >= 63) out.Put(unsigned(l - 63), 8);
  };
  std::size_t pos = 0;
  if (s.matchBeforeStart) {
    std::size_t zeros = 0;
    while (zeros < n && zeros < maxMatch && data[zeros] == 0) ++zeros;
    if (zeros >= minMatch) {
      // Half a window back lies wholly before the first byte, as a match is at most 321 long. The
      // reader has to supply zeros there.
      match(window / 2, zeros);
      pos = zeros;
    }
  }
  // Greedy matching over a hash of the next three bytes, chains bounded.
  constexpr unsigned kHashBits = 15;
  // `head` holds the newest position for a hash and `prev` the one before it with the same hash;
  // -1 ends a chain.
  std::vector<long long> head(1u << kHashBits, -1), prev(n, -1);
  auto hash = [&](std::size_t i) {
    return ((unsigned(data[i]) << 10) ^ (unsigned(data[i + 1]) << 5) ^ data[i + 2]) &
           ((1u << kHashBits) - 1);
  };
  auto insert = [&](std::size_t i) {
    // The hash reads three bytes, so the last two positions are never entered.
    if (i + 2 >= n) return;
    const unsigned h = hash(i);
    prev[i] = head[h];
    head[h] = (long long)i;
  };
  // The zeros already covered must enter the chains as well, so that later data can match them.
  for (std::size_t i = 0; i < pos; ++i) insert(i);
  while (pos < n) {
    std::size_t bestLen = 0, bestDist = 0;
    if (pos + 2 < n) {
      int chain = 32;
      for (long long c = head[hash(pos)]; c >= 0 && chain-- > 0; c = prev[std::size_t(c)]) {
        const std::size_t dist = pos - std::size_t(c);
        // Chains run from new to old, so everything further along is out of reach too.
        if (dist > window) break;
        // Compared from the first byte, since different bytes can share a hash. A match may
        // overlap itself: in "aaaa", position 1 matches at distance 1 for 3 bytes.
        std::size_t len = 0;
        while (len < maxMatch && pos + len < n && data[std::size_t(c) + len] == data[pos + len]) ++len;
        if (len > bestLen) {
          bestLen = len;
          bestDist = dist;
        }
      }
    }
    if (bestLen >= minMatch) {
      match(bestDist, bestLen);
      for (std::size_t i = 0; i < bestLen; ++i) insert(pos + i);
      pos += bestLen;
    } else {
      out.Put(1, 1);
      if (s.literalTree)
        PutCode(out, literals, data[pos]);
      else
        out.Put(data[pos], 8);
      insert(pos);
      ++pos;
    }
  }
  return out.Finish();
}

// ---- ZIP container -------------------------------------------------------

namespace {

void U16(std::string& s, unsigned v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
void U32(std::string& s, std::uint32_t v) {
  U16(s, v & 0xFFFF);
  U16(s, v >> 16);
}

}  // namespace

std::string ZipOf(const std::vector<ZipMember>& members) {
  std::string zip, central;
  constexpr unsigned kDosTime = (10u << 11) | (30u << 5), kDosDate = ((1993u - 1980) << 9) | (5u << 5) | 17;
  for (const ZipMember& m : members) {
    // Taken over the unpacked bytes, so a reader can check its decoded result.
    const std::uint32_t crc = std::uint32_t(
        crc32(0, reinterpret_cast<const Bytef*>(m.data.data()), uInt(m.data.size())));
    // Must be read before the member is appended, as it is where its local header will start.
    const std::uint32_t offset = std::uint32_t(zip.size());
    std::string common;
    U16(common, 10);  // version needed
    U16(common, m.flags);
    U16(common, m.method);
    U16(common, kDosTime);
    U16(common, kDosDate);
    U32(common, crc);
    U32(common, std::uint32_t(m.packed.size()));
    U32(common, std::uint32_t(m.data.size()));
    U16(common, unsigned(m.name.size()));
    U16(common, 0);  // extra
    zip += "PK\3\4" + common + m.name + m.packed;
    central += "PK\1\2";
    U16(central, 10);  // made by: MS-DOS, 1.0
    central += common;
    U16(central, 0);  // comment
    U16(central, 0);  // disk
    U16(central, 0);  // internal attributes
    U32(central, 0);  // external attributes
    U32(central, offset);
    central += m.name;
  }
  const std::uint32_t cdOffset = std::uint32_t(zip.size());
  zip += central;
  zip += "PK\5\6";
  U16(zip, 0);
  U16(zip, 0);
  U16(zip, unsigned(members.size()));
  U16(zip, unsigned(members.size()));
  U32(zip, std::uint32_t(central.size()));
  U32(zip, cdOffset);
  U16(zip, 0);
  return zip;
}

}  // namespace tvtest
