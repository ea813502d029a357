#include "import/zip_archive.h"

#include <algorithm>
#include <sys/stat.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "import/zip_bit_input.h"
#include "import/zip_explode.h"
#include "import/zip_unshrink.h"
#include "shell/bytes.h"
#include "shell/paths.h"

namespace tv {

namespace {

using bytes::U16LE;
using bytes::U32LE;

constexpr std::size_t kEOCDSize = 22;
constexpr std::size_t kSearchWindow = 4096;
// The end record closes with a comment whose length is a 16-bit field, so the record starts at
// most this far from the end of the file.
constexpr std::size_t kMaxCommentSearch = 65535 + kEOCDSize;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kSelfExtractScan = 256 * 1024 * 3 / 4;
constexpr std::size_t kChunk = 256 * 1024;

// Compression methods.
constexpr std::uint16_t kMethodStored = 0, kMethodShrunk = 1, kMethodImploded = 6,
                        kMethodDeflated = 8;
// General-purpose flag bits.
constexpr std::uint16_t kFlagEncrypted = 0x0001;
// Hosts of "version made by" whose external attributes carry a mode.
constexpr unsigned kHostUnix = 3;
constexpr std::uint32_t kDosReadOnly = 0x01;
// Extra field holding Unix times (UTC seconds); bit 0 of its flags byte
// says the modification time is there.
constexpr std::uint16_t kExtendedTimestampTag = 0x5455;
constexpr unsigned char kExtendedTimestampHasModified = 0x01;

struct tZipEntry {
  std::string name;
  std::uint16_t madeBy = 0, flags = 0, method = 0, dosTime = 0, dosDate = 0;
  std::uint32_t crc = 0, externalAttributes = 0;
  std::uint64_t compressedSize = 0, size = 0, localOffset = 0;
  std::int64_t unixModified = -1;  // from the extended timestamp, when present
};

// The modification time of an extended timestamp field among `extra`, or -1.
std::int64_t ExtendedTimestamp(const unsigned char* extra, std::size_t n) {
  std::size_t p = 0;
  while (n - p >= 4) {
    const std::uint16_t tag = U16LE(extra + p), len = U16LE(extra + p + 2);
    p += 4;
    if (len > n - p) break;
    if (tag == kExtendedTimestampTag && len >= 5 && (extra[p] & kExtendedTimestampHasModified))
      return std::int32_t(U32LE(extra + p + 1));
    p += len;
  }
  return -1;
}

// Owns the handle and closes it, so it is passed by reference: a copy would close it twice. size
// must be set before ReadAt is used, since it bounds each read.
struct tZipFile {
  std::FILE* f = nullptr;
  std::uint64_t size = 0;
  ~tZipFile() {
    if (f) std::fclose(f);
  }
  bool ReadAt(std::uint64_t offset, void* data, std::size_t n) {
    if (offset > size || n > size - offset) return false;
    if (fseeko(f, off_t(offset), SEEK_SET) != 0) return false;
    return std::fread(data, 1, n, f) == n;
  }
};

std::string CodeText(int code) {
  switch (code) {
    case zip_code::CRCError: return "CRC error";
    case zip_code::WriteError: return "write error";
    case zip_code::ReadError: return "read error";
    case zip_code::BadLocalHeader: return "bad ZIP file (local header)";
    case zip_code::MethodNotSupported: return "method not supported";
    case zip_code::Encrypted: return "encrypted";
    case zip_code::BadCentralDirectory: return "internal error (central directory)";
    case zip_code::NotAZipFile: return "not a ZIP file";
    case zip_code::HeaderTooLarge: return "header too large";
    case zip_code::CannotOpen: return "ZIP file cannot be opened";
    case zip_code::MissingParameter: return "missing parameter";
    default: return "error";
  }
}

std::string Coded(int code, const std::string& text) {
  std::string line = "(";
  line += std::to_string(code);
  line += ") ";
  line += text;
  return line;
}

// The local header at the start, or within the first three quarters of the
// first 256 KB after a self-extracting stub; an archive of no entries starts
// with its end record.
bool StartsLikeZip(tZipFile& z) {
  std::vector<unsigned char> head(std::size_t(std::min<std::uint64_t>(z.size, kSelfExtractScan)));
  if (head.size() < 4 || !z.ReadAt(0, head.data(), head.size())) return false;
  if (std::memcmp(head.data(), "PK\5\6", 4) == 0) return true;
  for (std::size_t i = 0; i + 4 <= head.size(); ++i)
    if (head[i] == 'P' && std::memcmp(head.data() + i, "PK\3\4", 4) == 0) return true;
  return false;
}

// Finds the end record searching backwards in overlapping windows.
bool FindEndRecord(tZipFile& z, std::uint64_t& at, unsigned char rec[kEOCDSize]) {
  if (z.size < kEOCDSize) return false;
  const std::uint64_t lowest = z.size > kMaxCommentSearch ? z.size - kMaxCommentSearch : 0;
  std::uint64_t end = z.size;
  std::vector<unsigned char> window(kSearchWindow);
  while (end > lowest) {
    const std::uint64_t start = end - lowest > kSearchWindow ? end - kSearchWindow : lowest;
    const std::size_t n = std::size_t(end - start);
    if (!z.ReadAt(start, window.data(), n)) return false;
    // The first candidate is the last place a whole record fits, 4096 - 22 = 4074 in a full
    // window, and i counts down so that the match nearest the end of the file wins. A window under
    // 22 bytes has no candidate.
    for (std::size_t i = n >= kEOCDSize ? n - kEOCDSize + 1 : 0; i-- > 0;) {
      if (std::memcmp(window.data() + i, "PK\5\6", 4) != 0) continue;
      if (start + i + kEOCDSize > z.size) continue;
      at = start + i;
      return z.ReadAt(at, rec, kEOCDSize);
    }
    if (start == lowest) break;
    // The next window ends 21 bytes into this one, so a record starting one byte before start lies
    // wholly inside it.
    end = start + kEOCDSize - 1;  // overlap so a record across windows is seen
  }
  return false;
}

int ReadDirectory(tZipFile& z, std::vector<tZipEntry>& entries, std::uint64_t& prefix,
                  std::uint64_t& directoryStart, std::string& why) {
  std::uint64_t at = 0;
  unsigned char rec[kEOCDSize];
  if (!FindEndRecord(z, at, rec)) {
    why = "no end of central directory record";
    return zip_code::NotAZipFile;
  }
  const std::uint16_t disk = U16LE(rec + 4), cdDisk = U16LE(rec + 6);
  const std::uint16_t onDisk = U16LE(rec + 8), count = U16LE(rec + 10);
  const std::uint32_t cdSize = U32LE(rec + 12), cdOffset = U32LE(rec + 16);
  if (disk != 0 || cdDisk != 0 || onDisk != count) {
    why = "multi-part archives are not supported";
    return zip_code::BadCentralDirectory;
  }
  if (count == 0xFFFF || cdSize == 0xFFFFFFFFu || cdOffset == 0xFFFFFFFFu) {
    why = "ZIP64 archives are not supported";
    return zip_code::BadCentralDirectory;
  }
  if (cdSize > at || std::uint64_t(count) * kCentralHeaderSize > cdSize) {
    why = "central directory larger than the file";
    return zip_code::BadCentralDirectory;
  }
  directoryStart = at - cdSize;
  if (directoryStart < cdOffset) {
    why = "central directory offset beyond its place";
    return zip_code::BadCentralDirectory;
  }
  // Bytes before the archive proper (a self-extracting stub) shift every
  // offset the directory gives.
  prefix = directoryStart - cdOffset;
  std::vector<unsigned char> cd(cdSize);
  if (!z.ReadAt(directoryStart, cd.data(), cd.size())) {
    why = "central directory cannot be read";
    return zip_code::BadCentralDirectory;
  }
  std::size_t p = 0;
  entries.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    if (cd.size() - p < kCentralHeaderSize || std::memcmp(cd.data() + p, "PK\1\2", 4) != 0) {
      why = "central directory entry " + std::to_string(i + 1) + " damaged";
      return zip_code::BadCentralDirectory;
    }
    const unsigned char* h = cd.data() + p;
    tZipEntry e;
    e.madeBy = U16LE(h + 4);
    e.flags = U16LE(h + 8);
    e.method = U16LE(h + 10);
    e.dosTime = U16LE(h + 12);
    e.dosDate = U16LE(h + 14);
    e.crc = U32LE(h + 16);
    e.compressedSize = U32LE(h + 20);
    e.size = U32LE(h + 24);
    const std::size_t nameLen = U16LE(h + 28), extraLen = U16LE(h + 30), commentLen = U16LE(h + 32);
    e.externalAttributes = U32LE(h + 38);
    e.localOffset = U32LE(h + 42);
    const std::size_t recordLen = kCentralHeaderSize + nameLen + extraLen + commentLen;
    if (recordLen > cd.size() - p) {
      why = "central directory entry " + std::to_string(i + 1) + " runs past the directory";
      return zip_code::BadCentralDirectory;
    }
    e.name.assign(reinterpret_cast<const char*>(h + kCentralHeaderSize), nameLen);
    e.unixModified = ExtendedTimestamp(h + kCentralHeaderSize + nameLen, extraLen);
    if (e.compressedSize == 0xFFFFFFFFu || e.size == 0xFFFFFFFFu || e.localOffset == 0xFFFFFFFFu) {
      why = e.name + ": ZIP64 entries are not supported";
      return zip_code::BadCentralDirectory;
    }
    entries.push_back(std::move(e));
    p += recordLen;
  }
  return zip_code::OK;
}

// DOS time packs hours, minutes and two-second steps into 5, 6 and 5 bits: 0x6B2F gives 13:25:30.
// The date holds years since 1980, month and day. The fields are read as local time, and a zero
// month or day, or a negative result, gives 0.
std::time_t DosTime(std::uint16_t date, std::uint16_t time) {
  std::tm tm{};
  tm.tm_year = ((date >> 9) & 0x7F) + 80;
  tm.tm_mon = ((date >> 5) & 0x0F) - 1;
  tm.tm_mday = date & 0x1F;
  tm.tm_hour = (time >> 11) & 0x1F;
  tm.tm_min = (time >> 5) & 0x3F;
  tm.tm_sec = (time & 0x1F) * 2;
  tm.tm_isdst = -1;
  if (tm.tm_mon < 0 || tm.tm_mday == 0) return 0;
  std::time_t t = std::mktime(&tm);
  return t < 0 ? 0 : t;
}

bool IsLinkEntry(const tZipEntry& e) {
  const unsigned host = e.madeBy >> 8;
  return host == kHostUnix && ((e.externalAttributes >> 16) & S_IFMT) == S_IFLNK;
}

// The only permission taken from the archive: whether the file may be
// written. A Unix mode decides when the entry carries one, the DOS
// read-only attribute otherwise.
bool IsReadOnlyEntry(const tZipEntry& e) {
  const std::uint32_t mode = e.externalAttributes >> 16;
  if ((e.madeBy >> 8) == kHostUnix && mode != 0) return (mode & 0222) == 0;
  return (e.externalAttributes & kDosReadOnly) != 0;
}

std::time_t EntryModified(const tZipEntry& e) {
  if (e.unixModified > 0) return std::time_t(e.unixModified);
  return DosTime(e.dosDate, e.dosTime);
}

bool IsSupportedMethod(std::uint16_t method) {
  return method == kMethodStored || method == kMethodShrunk || method == kMethodImploded ||
         method == kMethodDeflated;
}

// Streams one entry's data into `out`, checking size and CRC-32 as it goes.
// Returns a code; `why` says more for a failure.
int CopyEntryData(tZipFile& z, std::uint64_t dataStart, const tZipEntry& e, tEntryWriter& out,
                  const tUnpackOptions& options, double& shown, std::string& why) {
  // Buffers the size of the entry's data (up to kChunk), not whole chunks
  // for each small entry.
  const auto sized = [](std::uint64_t bytes) {
    return std::size_t(std::clamp<std::uint64_t>(bytes, 4096, kChunk));
  };
  std::vector<unsigned char> in(sized(e.compressedSize)), buf(sized(e.size));
  if (fseeko(z.f, off_t(dataStart), SEEK_SET) != 0) return zip_code::ReadError;
  std::uint64_t inLeft = e.compressedSize, produced = 0;
  uLong crc = crc32(0L, Z_NULL, 0);
  auto emit = [&](const unsigned char* p, std::size_t n) -> int {
    produced += n;
    if (produced > e.size) {
      why = "data expand beyond the declared " + ByteCountText(e.size);
      return zip_code::CRCError;
    }
    crc = crc32(crc, p, uInt(n));
    if (options.progress && z.size > 0)
      ReportUnpackProgress(options, double(ftello(z.f)) / double(z.size), shown);
    if (!out.Write(p, n)) {
      why = out.Error();
      return zip_code::WriteError;
    }
    return zip_code::OK;
  };
  if (e.method == kMethodShrunk || e.method == kMethodImploded) {
    tZipBitInput bits([&](unsigned char* into, std::size_t n) -> long long {
      const std::size_t step = std::size_t(std::min<std::uint64_t>(inLeft, n));
      if (step == 0) return 0;
      if (std::fread(into, 1, step, z.f) != step) return -1;
      inLeft -= step;
      return (long long)step;
    });
    int sinkCode = zip_code::OK;
    const tDecodedSink sink = [&](const unsigned char* p, std::size_t n) {
      sinkCode = emit(p, n);
      return sinkCode == zip_code::OK;
    };
    const tDecodeStatus status =
        e.method == kMethodShrunk
            ? Unshrink(bits, e.size, sink, why)
            : Explode(bits, ImplodeOptionsFromFlags(e.flags), e.size, sink, why);
    switch (status) {
      case tDecodeStatus::Done: break;
      case tDecodeStatus::SinkStopped: return sinkCode;
      case tDecodeStatus::ReadFailed: return zip_code::ReadError;
      case tDecodeStatus::DamagedData:
        why = "damaged compressed data (" + why + ")";
        return zip_code::CRCError;
    }
  } else if (e.method == kMethodStored) {
    if (e.compressedSize != e.size) {
      why = "stored entry with two different sizes";
      return zip_code::BadLocalHeader;
    }
    while (inLeft > 0) {
      std::size_t step = std::size_t(std::min<std::uint64_t>(inLeft, in.size()));
      if (std::fread(in.data(), 1, step, z.f) != step) return zip_code::ReadError;
      inLeft -= step;
      if (int rc = emit(in.data(), step)) return rc;
    }
  } else {
    z_stream s;
    std::memset(&s, 0, sizeof s);
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return zip_code::SeriousError;
    struct End {
      z_stream* s;
      ~End() { inflateEnd(s); }
    } end{&s};
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
      if (s.avail_in == 0) {
        if (inLeft == 0) {
          why = "compressed data end early";
          return zip_code::CRCError;
        }
        std::size_t step = std::size_t(std::min<std::uint64_t>(inLeft, in.size()));
        if (std::fread(in.data(), 1, step, z.f) != step) return zip_code::ReadError;
        inLeft -= step;
        s.next_in = in.data();
        s.avail_in = uInt(step);
      }
      s.next_out = buf.data();
      s.avail_out = uInt(buf.size());
      rc = inflate(&s, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
        why = std::string("damaged compressed data (") + (s.msg ? s.msg : "zlib") + ")";
        return zip_code::CRCError;
      }
      if (std::size_t n = buf.size() - s.avail_out)
        if (int r = emit(buf.data(), n)) return r;
    }
  }
  if (produced != e.size) {
    why = "holds " + ByteCountText(produced) + ", the directory says " + ByteCountText(e.size);
    return zip_code::CRCError;
  }
  if (std::uint32_t(crc) != e.crc) {
    why = "CRC-32 does not match";
    return zip_code::CRCError;
  }
  return zip_code::OK;
}

}  // namespace

// The whole entry name is matched, folders included, without regard to case. On a mismatch the
// last "*" takes in one more character and matching resumes after it: for "*.dem" and "a.b.dem" it
// grows through "a" and "a." to "a.b", after which ".dem" fits.
bool ZipMaskMatches(const std::string& mask, const std::string& name) {
  if (mask.empty() || mask == "*.*" || mask == "*") return true;
  // Iterative wildcard match with one backtrack point.
  std::size_t m = 0, n = 0, star = std::string::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || same(mask[m], name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      mark = n;
    } else if (star != std::string::npos) {
      m = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

tUnpackResult UnzipFile(const std::string& archive, const tUnpackOptions& options,
                        const std::string& mask) {
  tUnpackResult result;
  if (archive.empty()) {
    result.Stop(Coded(zip_code::MissingParameter, CodeText(zip_code::MissingParameter)),
                zip_code::MissingParameter);
    return result;
  }
  tZipFile z;
  z.f = std::fopen(archive.c_str(), "rb");
  if (!z.f) {
    result.Stop(Coded(zip_code::CannotOpen, "Can't open: " + archive), zip_code::CannotOpen);
    return result;
  }
  const long long size = FileSize(archive);
  z.size = size < 0 ? 0 : std::uint64_t(size);
  if (!StartsLikeZip(z)) {
    result.Stop(Coded(zip_code::NotAZipFile, CodeText(zip_code::NotAZipFile) + ": " + archive),
                zip_code::NotAZipFile);
    return result;
  }
  std::vector<tZipEntry> entries;
  std::uint64_t prefix = 0, directoryStart = 0;
  std::string why;
  if (int code = ReadDirectory(z, entries, prefix, directoryStart, why)) {
    result.Stop(Coded(code, CodeText(code) + ": " + why), code);
    return result;
  }
  if (!MakeFoldersInside(options.targetFolder, "", why)) {
    result.Stop(Coded(zip_code::WriteError, why), zip_code::WriteError);
    return result;
  }
  auto tell = [&](int event, const std::string& name) {
    if (options.entryEvent) options.entryEvent(event, name);
  };
  tell(zip_code::Starting, archive);
  std::uint64_t total = 0;
  double shown = 0;
  for (const tZipEntry& e : entries) {
    if (!ZipMaskMatches(mask, e.name)) continue;
    tell(zip_code::FileStarting, e.name);
    // A refused entry is skipped; one that was begun and went wrong failed.
    auto fail = [&](int code, const std::string& text) {
      result.Fail(Coded(code, e.name + ": " + text));
      const bool begun = code == zip_code::CRCError || code == zip_code::WriteError ||
                         code == zip_code::ReadError || code == zip_code::SeriousError;
      tell(begun ? zip_code::FileFailed : zip_code::FileSkipped, e.name);
    };
    std::string relative = SafeEntryPath(e.name, why);
    if (relative.empty()) {
      fail(zip_code::FileSkipped, why);
      continue;
    }
    if (IsLinkEntry(e)) {
      fail(zip_code::FileSkipped, "link not created");
      continue;
    }
    if (e.flags & kFlagEncrypted) {
      fail(zip_code::Encrypted, CodeText(zip_code::Encrypted));
      continue;
    }
    const char last = e.name.back();
    if (last == '/' || last == '\\') {
      if (!MakeFoldersInside(options.targetFolder, relative, why))
        fail(zip_code::WriteError, why);
      else
        tell(zip_code::FileCompleted, e.name);
      continue;
    }
    if (!IsSupportedMethod(e.method)) {
      fail(zip_code::MethodNotSupported,
           CodeText(zip_code::MethodNotSupported) + " (" + std::to_string(e.method) + ")");
      continue;
    }
    // The directory's word on the size is checked against the cap before
    // anything is written, and against the data while they flow.
    if (e.size > options.maxTotalBytes - std::min(total, options.maxTotalBytes)) {
      result.Stop(Coded(zip_code::WriteError, e.name + ": output exceeds the limit of " +
                                                  ByteCountText(options.maxTotalBytes)),
                  zip_code::WriteError);
      tell(zip_code::FileFailed, e.name);
      break;
    }
    unsigned char lh[kLocalHeaderSize];
    const std::uint64_t local = prefix + e.localOffset;
    if (local >= directoryStart || !z.ReadAt(local, lh, sizeof lh)) {
      result.Stop(Coded(zip_code::ReadError, e.name + ": local header outside the archive"),
                  zip_code::ReadError);
      tell(zip_code::FileFailed, e.name);
      break;
    }
    if (std::memcmp(lh, "PK\3\4", 4) != 0) {
      result.Stop(Coded(zip_code::BadLocalHeader, e.name + ": " + CodeText(zip_code::BadLocalHeader)),
                  zip_code::BadLocalHeader);
      tell(zip_code::FileFailed, e.name);
      break;
    }
    // A name and extra field running past the end of the file: this entry
    // cannot be read, the others may.
    const std::uint64_t dataStart = local + kLocalHeaderSize + U16LE(lh + 26) + U16LE(lh + 28);
    if (dataStart > z.size) {
      fail(zip_code::HeaderTooLarge, CodeText(zip_code::HeaderTooLarge) + " (" +
                                         ByteCountText(dataStart - local) + " from " +
                                         ByteCountText(z.size - local) + " left in the file)");
      continue;
    }
    if (dataStart > directoryStart || e.compressedSize > directoryStart - dataStart) {
      result.Stop(Coded(zip_code::ReadError, e.name + ": data run past the archive (" +
                                                 ByteCountText(e.compressedSize) + " claimed)"),
                  zip_code::ReadError);
      tell(zip_code::FileFailed, e.name);
      break;
    }
    tEntryWriter out(options, relative, total);
    if (!out.IsOpen()) {
      fail(zip_code::WriteError, out.Error());
      continue;
    }
    why.clear();
    int code = CopyEntryData(z, dataStart, e, out, options, shown, why);
    if (code == zip_code::OK && !out.Commit(EntryModified(e), IsReadOnlyEntry(e))) {
      code = zip_code::WriteError;
      why = out.Error();
    }
    if (code == zip_code::OK) {
      ++result.filesWritten;
      result.written.push_back(out.Path());
      tell(zip_code::FileCompleted, e.name);
      continue;
    }
    fail(code, why.empty() ? CodeText(code) : why);
    if (code == zip_code::ReadError || code == zip_code::SeriousError ||
        out.Error().rfind("output exceeds", 0) == 0) {
      result.stopped = true;
      result.code = code;
      break;
    }
  }
  if (!result.stopped) tell(zip_code::AllCompleted, archive);
  return result;
}

}  // namespace tv
