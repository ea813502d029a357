#include "import/tar_archive.h"

#include <algorithm>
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

bool AllZero(const unsigned char* block) {
  for (std::size_t i = 0; i < kBlock; ++i)
    if (block[i]) return false;
  return true;
}

// A pax "size" record's decimal digits; false when they are not a size.
bool PaxSizeValue(const std::string& digits, std::uint64_t& value) {
  std::uint64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9' || (v >> 58)) return false;
    v = v * 10 + std::uint64_t(c - '0');
  }
  value = v;
  return true;
}

// What an entry's header says, after the long name or extended header that
// went before it.
struct tTarEntry {
  std::uint64_t size = 0;
  std::uint64_t mtime = 0;
  char type = 0;
  std::string name;
};

// Reads one archive header after another and writes the files they
// describe. Each step returns false when unpacking stops (the reason is in
// the result).
class tTarUnpacker {
public:
  tTarUnpacker(tByteSource& in, const tUnpackOptions& options)
      : in_(in), options_(options) {}

  tUnpackResult Run() {
    std::string why;
    if (!MakeFoldersInside(options_.targetFolder, "", why)) {
      result_.Stop(why);
      return result_;
    }
    unsigned char h[kBlock];
    for (;;) {
      const tHeaderRead read = ReadHeader(h);
      if (read == tHeaderRead::End) break;
      if (read == tHeaderRead::Stopped) break;
      if (AllZero(h)) {
        DrainClosingBlocks();
        break;
      }
      // A block without a name is no entry (padding some writers leave, a
      // damaged header): passed over, the archive goes on.
      if (h[0] == 0 && longName_.empty()) {
        if (!SkipNamelessBlock(h)) break;
        continue;
      }
      tTarEntry entry;
      if (!ParseHeader(h, entry) || !CheckSizeAgainstInput(entry)) break;
      if (!UnpackEntry(entry)) break;
    }
    return result_;
  }

private:
  enum class tHeaderRead { Read, End, Stopped };

  // A clean end of input where a header would be is an archive without its
  // closing zero blocks: accepted, as tar accepts it.
  tHeaderRead ReadHeader(unsigned char* h) {
    const long long got = in_.Read(h, kBlock);
    if (got == 0) return tHeaderRead::End;
    if (got < 0 || (got < (long long)kBlock && !in_.ReadFull(h + got, kBlock - std::size_t(got)))) {
      result_.Stop("the archive ends inside a header (" + in_.Error() + ")");
      return tHeaderRead::Stopped;
    }
    return tHeaderRead::Read;
  }

  // What follows the closing blocks is padding and, for a compressed
  // archive, the length and CRC-32 that close the stream: read (up to a
  // bound) so that an archive cut before them is not taken as whole.
  void DrainClosingBlocks() {
    long long n = 0;
    std::uint64_t drained = 0;
    GrowChunk(0);  // what is already there, at least one block of reads
    while (drained < kMaxClosingBytes && (n = in_.Read(chunk_.data(), chunk_.size())) > 0)
      drained += std::uint64_t(n);
    if (n < 0) result_.Stop("after the closing blocks: " + in_.Error());
  }

  // A nameless block that is still a whole header of a file passes over
  // that file's data too (when the input holds it).
  bool SkipNamelessBlock(const unsigned char* h) {
    std::uint64_t skipped = 0;
    if (ChecksumMatches(h) && NumericField(h + 124, 12, skipped) && h[156] != '5' && h[156] != '1' &&
        h[156] != '2') {
      const long long left = in_.Remaining();
      if (left >= 0 && Padded(skipped) > std::uint64_t(left)) skipped = 0;
      if (!in_.Skip(Padded(skipped))) {
        result_.Stop("the archive ends inside an entry (" + in_.Error() + ")");
        return false;
      }
    }
    return true;
  }

  // The header's fields, with the name and size a long name or extended
  // header gave before it.
  bool ParseHeader(const unsigned char* h, tTarEntry& entry) {
    if (!ChecksumMatches(h)) {
      result_.Stop("damaged header (checksum mismatch)");
      return false;
    }
    if (!NumericField(h + 124, 12, entry.size)) {
      result_.Stop("damaged header (size field)");
      return false;
    }
    NumericField(h + 136, 12, entry.mtime);
    entry.type = char(h[156]);
    entry.name = FieldText(h, 100);
    if (std::memcmp(h + 257, "ustar", 5) == 0) {
      std::string prefix = FieldText(h + 345, 155);
      if (!prefix.empty()) entry.name = prefix + "/" + entry.name;
    }
    if (!longName_.empty()) {
      entry.name = longName_;
      longName_.clear();
    }
    if (!paxSize_.empty()) {
      // The extended header's size stands for this entry's, which the
      // ustar field may not be able to hold.
      const bool valid = PaxSizeValue(paxSize_, entry.size);
      paxSize_.clear();
      if (!valid) {
        result_.Stop(entry.name + ": damaged extended header (size)");
        return false;
      }
    }
    return true;
  }

  // What the archive says against what the file holds: no entry may claim
  // more than is left.
  bool CheckSizeAgainstInput(const tTarEntry& entry) {
    const long long left = in_.Remaining();
    if (left >= 0 && entry.size > std::uint64_t(left)) {
      result_.Stop(entry.name + ": header claims " + ByteCountText(entry.size) + " but only " +
                   ByteCountText(std::uint64_t(left)) + " follow");
      return false;
    }
    return true;
  }

  // The data of an entry, its padding included, as text; false (stopped
  // with `what` named) when the archive ends first.
  bool ReadEntryText(const tTarEntry& entry, const std::string& what, std::string& text) {
    text.assign(std::size_t(Padded(entry.size)), '\0');
    if (!in_.ReadFull(text.data(), text.size())) {
      result_.Stop("the archive ends inside " + what);
      return false;
    }
    text.resize(std::size_t(entry.size));
    return true;
  }

  // A pax extended header: the path and size of the next entry.
  bool ReadPaxHeader(const tTarEntry& entry) {
    if (entry.size > kMaxPaxHeader) {
      result_.Stop("extended header of " + ByteCountText(entry.size) + " refused");
      return false;
    }
    std::string text, path;
    if (!ReadEntryText(entry, "an extended header", text)) return false;
    if (!ParsePaxRecords(text, path, paxSize_)) {
      result_.Stop("damaged extended header");
      return false;
    }
    if (!path.empty()) longName_ = path;
    return true;
  }

  // A GNU long name: the name of the next entry.
  bool ReadLongName(const tTarEntry& entry) {
    if (entry.size > kMaxLongName) {
      result_.Stop("long name of " + ByteCountText(entry.size) + " refused");
      return false;
    }
    std::string text;
    if (!ReadEntryText(entry, "a long name", text)) return false;
    longName_ = FieldText(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return true;
  }

  bool SkipEntryData(const tTarEntry& entry, const std::string& endedMessage) {
    if (in_.Skip(Padded(entry.size))) return true;
    result_.Stop(endedMessage);
    return false;
  }

  std::string EndedInsideEntry() const { return "the archive ends inside an entry (" + in_.Error() + ")"; }

  // One entry: a header of the next one, a file, a folder, or something
  // that is not unpacked (links, devices), which is reported.
  bool UnpackEntry(const tTarEntry& entry) {
    const char type = entry.type;
    const std::string& name = entry.name;
    if (type == 'x') return ReadPaxHeader(entry);
    if (type == 'L') return ReadLongName(entry);
    const bool regular = type == '0' || type == '\0' || type == '7';
    const bool folder = type == '5';
    if (!regular && !folder) {
      if (type != 'g' && type != 'K')
        result_.Fail(name + ": " +
                     (type == '1' || type == '2' ? "link not created"
                                                 : "device, fifo or unknown entry type skipped"));
      return SkipEntryData(entry, EndedInsideEntry());
    }
    if (folder && name.find_first_not_of("./\\") == std::string::npos) return true;  // "./" itself
    std::string why;
    const std::string relative = SafeEntryPath(WithAllowedCharacters(name), why);
    if (relative.empty()) {
      result_.Fail(name + ": " + why);
      return SkipEntryData(entry, EndedInsideEntry());
    }
    if (folder || (!name.empty() && (name.back() == '/' || name.back() == '\\') && entry.size == 0)) {
      if (!MakeFoldersInside(options_.targetFolder, relative, why)) result_.Fail(name + ": " + why);
      return SkipEntryData(entry, "the archive ends inside an entry");
    }
    return WriteFile(entry, relative);
  }

  // A file's data copied to `relative` in the target folder.
  bool WriteFile(const tTarEntry& entry, const std::string& relative) {
    const std::string& name = entry.name;
    if (entry.size > options_.maxTotalBytes - std::min(total_, options_.maxTotalBytes)) {
      result_.Stop(name + ": output exceeds the limit of " + ByteCountText(options_.maxTotalBytes));
      return false;
    }
    tEntryWriter out(options_, relative, total_);
    std::uint64_t todo = entry.size;
    bool ok = out.IsOpen();
    GrowChunk(todo);
    while (todo > 0) {
      std::size_t step = std::size_t(std::min<std::uint64_t>(todo, chunk_.size()));
      if (!in_.ReadFull(chunk_.data(), step)) {
        result_.Stop(name + ": the archive ends inside the entry (" + in_.Error() + ")");
        return false;
      }
      if (ok && !out.Write(chunk_.data(), step)) ok = false;
      todo -= step;
      ReportUnpackProgress(options_, in_.Fraction(), shown_);
    }
    if (!in_.Skip(Padded(entry.size) - entry.size)) {
      result_.Stop(name + ": the archive ends inside the entry padding");
      return false;
    }
    if (ok && out.Commit(std::time_t(entry.mtime))) {
      ++result_.filesWritten;
      result_.written.push_back(out.Path());
      return true;
    }
    result_.Fail(name + ": " + out.Error());
    if (out.Error().rfind("output exceeds", 0) == 0) {
      result_.stopped = true;
      return false;
    }
    return true;
  }

  tByteSource& in_;
  const tUnpackOptions& options_;
  tUnpackResult result_;
  // The copy buffer, grown to the largest entry met (up to kChunk bytes)
  // rather than made whole for archives of small files.
  std::vector<unsigned char> chunk_;
  void GrowChunk(std::uint64_t bytes) {
    const std::size_t wanted = std::size_t(std::clamp<std::uint64_t>(bytes, 4096, kChunk));
    if (chunk_.size() < wanted) chunk_.resize(wanted);
  }
  std::uint64_t total_ = 0;
  // Set by a long name or extended header for the entry after it.
  std::string longName_, paxSize_;
  double shown_ = 0;
};

}  // namespace

tUnpackResult UntarStream(tByteSource& in, const tUnpackOptions& options) {
  return tTarUnpacker(in, options).Run();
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
