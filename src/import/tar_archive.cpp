#include "import/tar_archive.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace tv {

namespace {

constexpr std::size_t kBlock = 512;
constexpr std::size_t kChunk = 1 << 20;
// A GNU long name longer than this is not a name.
constexpr std::uint64_t kMaxLongName = 4096;
// Padding read after the closing blocks, looking for the end of a
// compressed stream; more than this is not looked at.
constexpr std::uint64_t kMaxClosingBytes = 4ull << 20;
// Extended headers hold a few records; more than this is not one.
constexpr std::uint64_t kMaxPaxHeader = 65536;

constexpr unsigned char kBase256Marker = 0x80;  // GNU: a binary number follows
constexpr unsigned char kBase256Negative = 0x40;

// Octal digits of a numeric field (blanks before them, blanks or NULs
// after, as writers differ), or a GNU base-256 number when the first byte
// has its top bit (the rest of that byte and the following bytes, big
// endian). False when the field holds anything else, is negative or
// overflows.
bool NumericField(const unsigned char* p, std::size_t n, std::uint64_t& value) {
  value = 0;
  if (n && (p[0] & kBase256Marker)) {
    if (p[0] & kBase256Negative) return false;
    value = p[0] & 0x3F;
    for (std::size_t i = 1; i < n; ++i) {
      if (value >> 56) return false;
      value = (value << 8) | p[i];
    }
    return true;
  }
  std::size_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  bool digits = false;
  for (; i < n; ++i) {
    if (p[i] == 0 || p[i] == ' ') break;
    if (p[i] < '0' || p[i] > '7') return false;
    if (value >> 60) return false;
    value = value * 8 + (p[i] - '0');
    digits = true;
  }
  for (; i < n; ++i)
    if (p[i] != 0 && p[i] != ' ') return false;
  (void)digits;  // a field of blanks or NULs is zero
  return true;
}

bool ChecksumMatches(const unsigned char* h) {
  std::uint64_t stored = 0;
  if (!NumericField(h + 148, 8, stored)) return false;
  long unsignedSum = 0, signedSum = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    unsigned char c = (i >= 148 && i < 156) ? ' ' : h[i];
    unsignedSum += c;
    signedSum += static_cast<signed char>(c);
  }
  return long(stored) == unsignedSum || long(stored) == signedSum;
}

std::string FieldText(const unsigned char* p, std::size_t n) {
  std::size_t len = 0;
  while (len < n && p[len]) ++len;
  return std::string(reinterpret_cast<const char*>(p), len);
}

// Characters a file name here cannot sensibly hold (control characters)
// become "_"; separators stay for SafeEntryPath to judge.
std::string WithAllowedCharacters(std::string name) {
  for (char& c : name)
    if ((unsigned char)c < 0x20 || c == 0x7F) c = '_';
  return name;
}

std::uint64_t Padded(std::uint64_t size) { return (size + kBlock - 1) / kBlock * kBlock; }

// The "path" and "size" records of a pax extended header ("LEN key=value\n"
// records); false when the records do not add up.
bool ParsePaxRecords(const std::string& text, std::string& path, std::string& size) {
  std::size_t at = 0;
  while (at < text.size() && text[at] != '\0') {
    std::size_t len = 0, i = at;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && len < (1u << 20))
      len = len * 10 + std::size_t(text[i++] - '0');
    if (i >= text.size() || text[i] != ' ' || len <= i - at + 1 || len > text.size() - at)
      return false;
    const std::string record = text.substr(i + 1, at + len - i - 2);  // without the newline
    const std::size_t eq = record.find('=');
    if (eq != std::string::npos) {
      if (record.compare(0, eq, "path") == 0) path = record.substr(eq + 1);
      if (record.compare(0, eq, "size") == 0) size = record.substr(eq + 1);
    }
    at += len;
  }
  return true;
}

}  // namespace

tUnpackResult UntarStream(tByteSource& in, const tUnpackOptions& options) {
  tUnpackResult result;
  std::string why;
  if (!MakeFoldersInside(options.targetFolder, "", why)) {
    result.Stop(why);
    return result;
  }
  std::uint64_t total = 0;
  std::vector<unsigned char> chunk(kChunk);
  unsigned char h[kBlock];
  std::string longName, paxSize;
  double shown = 0;
  for (;;) {
    long long got = 0;
    // A clean end of input where a header would be is an archive without
    // its closing zero blocks: accepted, as tar accepts it.
    got = in.Read(h, kBlock);
    if (got == 0) break;
    if (got < 0 || (got < (long long)kBlock && !in.ReadFull(h + got, kBlock - std::size_t(got)))) {
      result.Stop("the archive ends inside a header (" + in.Error() + ")");
      break;
    }
    bool allZero = true;
    for (unsigned char c : h)
      if (c) {
        allZero = false;
        break;
      }
    if (allZero) {
      // The closing blocks. What follows is padding and, for a compressed
      // archive, the length and CRC-32 that close the stream: read (up to a
      // bound) so that an archive cut before them is not taken as whole.
      long long n = 0;
      std::uint64_t drained = 0;
      while (drained < kMaxClosingBytes && (n = in.Read(chunk.data(), chunk.size())) > 0)
        drained += std::uint64_t(n);
      if (n < 0) result.Stop("after the closing blocks: " + in.Error());
      break;
    }
    // A block without a name is no entry (padding some writers leave, a
    // damaged header): passed over, the archive goes on.
    if (h[0] == 0 && longName.empty()) {
      std::uint64_t skipped = 0;
      if (ChecksumMatches(h) && NumericField(h + 124, 12, skipped) && h[156] != '5' &&
          h[156] != '1' && h[156] != '2') {
        const long long left = in.Remaining();
        if (left >= 0 && Padded(skipped) > std::uint64_t(left)) skipped = 0;
        if (!in.Skip(Padded(skipped))) {
          result.Stop("the archive ends inside an entry (" + in.Error() + ")");
          break;
        }
      }
      continue;
    }
    if (!ChecksumMatches(h)) {
      result.Stop("damaged header (checksum mismatch)");
      break;
    }
    std::uint64_t size = 0;
    if (!NumericField(h + 124, 12, size)) {
      result.Stop("damaged header (size field)");
      break;
    }
    std::uint64_t mtime = 0;
    NumericField(h + 136, 12, mtime);
    const char type = char(h[156]);
    std::string name = FieldText(h, 100);
    if (std::memcmp(h + 257, "ustar", 5) == 0) {
      std::string prefix = FieldText(h + 345, 155);
      if (!prefix.empty()) name = prefix + "/" + name;
    }
    if (!longName.empty()) {
      name = longName;
      longName.clear();
    }
    if (!paxSize.empty()) {
      // The extended header's size stands for this entry's, which the
      // ustar field may not be able to hold.
      std::uint64_t v = 0;
      for (char c : paxSize) {
        if (c < '0' || c > '9' || (v >> 58)) {
          v = ~0ull;
          break;
        }
        v = v * 10 + std::uint64_t(c - '0');
      }
      paxSize.clear();
      if (v == ~0ull) {
        result.Stop(name + ": damaged extended header (size)");
        break;
      }
      size = v;
    }
    // What the archive says against what the file holds: no entry may
    // claim more than is left.
    const long long left = in.Remaining();
    if (left >= 0 && size > std::uint64_t(left)) {
      result.Stop(name + ": header claims " + ByteCountText(size) + " but only " +
                  ByteCountText(std::uint64_t(left)) + " follow");
      break;
    }
    if (type == 'x') {  // pax extended header of the next entry
      if (size > kMaxPaxHeader) {
        result.Stop("extended header of " + ByteCountText(size) + " refused");
        break;
      }
      std::string text(std::size_t(Padded(size)), '\0');
      if (!in.ReadFull(text.data(), text.size())) {
        result.Stop("the archive ends inside an extended header");
        break;
      }
      text.resize(std::size_t(size));
      std::string path;
      if (!ParsePaxRecords(text, path, paxSize)) {
        result.Stop("damaged extended header");
        break;
      }
      if (!path.empty()) longName = path;
      continue;
    }
    if (type == 'L') {  // GNU long name of the next entry
      if (size > kMaxLongName) {
        result.Stop("long name of " + ByteCountText(size) + " refused");
        break;
      }
      std::string text(std::size_t(Padded(size)), '\0');
      if (!in.ReadFull(text.data(), text.size())) {
        result.Stop("the archive ends inside a long name");
        break;
      }
      text.resize(std::size_t(size));
      longName = FieldText(reinterpret_cast<const unsigned char*>(text.data()), text.size());
      continue;
    }
    const bool regular = type == '0' || type == '\0' || type == '7';
    const bool folder = type == '5';
    if (!regular && !folder) {
      if (type != 'g' && type != 'K')
        result.Fail(name + ": " +
                    (type == '1' || type == '2' ? "link not created"
                                                : "device, fifo or unknown entry type skipped"));
      if (!in.Skip(Padded(size))) {
        result.Stop("the archive ends inside an entry (" + in.Error() + ")");
        break;
      }
      continue;
    }
    if (folder && name.find_first_not_of("./\\") == std::string::npos) continue;  // "./" itself
    std::string relative = SafeEntryPath(WithAllowedCharacters(name), why);
    if (relative.empty()) {
      result.Fail(name + ": " + why);
      if (!in.Skip(Padded(size))) {
        result.Stop("the archive ends inside an entry (" + in.Error() + ")");
        break;
      }
      continue;
    }
    if (folder || (!name.empty() && (name.back() == '/' || name.back() == '\\') && size == 0)) {
      if (!MakeFoldersInside(options.targetFolder, relative, why)) result.Fail(name + ": " + why);
      if (!in.Skip(Padded(size))) {
        result.Stop("the archive ends inside an entry");
        break;
      }
      continue;
    }
    if (size > options.maxTotalBytes - std::min(total, options.maxTotalBytes)) {
      result.Stop(name + ": output exceeds the limit of " + ByteCountText(options.maxTotalBytes));
      break;
    }
    tEntryWriter out(options, relative, total);
    std::uint64_t todo = size;
    bool ok = out.IsOpen();
    bool broken = false;
    while (todo > 0) {
      std::size_t step = std::size_t(std::min<std::uint64_t>(todo, chunk.size()));
      if (!in.ReadFull(chunk.data(), step)) {
        broken = true;
        break;
      }
      if (ok && !out.Write(chunk.data(), step)) ok = false;
      todo -= step;
      ReportUnpackProgress(options, in.Fraction(), shown);
    }
    if (broken) {
      result.Stop(name + ": the archive ends inside the entry (" + in.Error() + ")");
      break;
    }
    if (!in.Skip(Padded(size) - size)) {
      result.Stop(name + ": the archive ends inside the entry padding");
      break;
    }
    if (ok && out.Commit(std::time_t(mtime))) {
      ++result.filesWritten;
      result.written.push_back(out.Path());
    } else {
      result.Fail(name + ": " + out.Error());
      if (out.Error().rfind("output exceeds", 0) == 0) {
        result.stopped = true;
        break;
      }
    }
  }
  return result;
}

tUnpackResult UntarFile(const std::string& archive, const tUnpackOptions& options) {
  std::string why;
  std::unique_ptr<tByteSource> in =
      IsGzipFile(archive) ? OpenGzipSource(archive, why) : OpenPlainSource(archive, why);
  if (!in) {
    tUnpackResult result;
    result.Stop(why);
    return result;
  }
  return UntarStream(*in, options);
}

}  // namespace tv
