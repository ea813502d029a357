/*
 * Presents plain and gzip files as one pull-style byte stream and uses that stream to unpack a
 * gzip file to disk. A caller opens a source, calls Read until it gives 0, and takes the reason
 * from Error() after a -1. ReadFull and Skip are built on Read alone, so they serve both kinds of
 * source. A source owns its FILE and closes it when destroyed. GunzipInto pumps chunks from a gzip
 * source into a tEntryWriter and commits at the end of the stream; GunzipToFile wraps it for a
 * single destination path.
 */
#include "import/gzip_stream.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "import/unpack_target.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr std::size_t kInputBuffer = 256 * 1024;

class tPlainSource : public tByteSource {
public:
  tPlainSource(std::FILE* f, long long size) : file_(f), size_(size), left_(size) {}
  ~tPlainSource() override { std::fclose(file_); }
  long long Read(void* data, std::size_t n) override {
    std::size_t got = std::fread(data, 1, n, file_);
    // A short count alone just means the end of the file; ferror tells a real failure apart.
    if (got < n && std::ferror(file_)) {
      error_ = "read error";
      return -1;
    }
    left_ -= (long long)got;
    return (long long)got;
  }
  // The size was measured at opening, so a file that yields more bytes than that drives left_
  // below zero; callers see 0.
  long long Remaining() const override { return left_ < 0 ? 0 : left_; }
  double Fraction() const override {
    return size_ > 0 ? 1.0 - double(Remaining()) / double(size_) : 1;
  }

private:
  std::FILE* file_;
  long long size_, left_;
};

// ok_ is true just while z_ holds a live inflate state. Fail() ends that state and clears the
// flag, so the destructor does not end it a second time and later Reads return -1 at once.
class tGzipSource : public tByteSource {
public:
  tGzipSource(std::FILE* f, long long size) : file_(f), size_(size), in_(kInputBuffer) {
    std::memset(&z_, 0, sizeof z_);
    // Adding 16 to the window bits makes zlib expect a gzip header and check the CRC-32 and length
    // in the trailer before it reports Z_STREAM_END.
    ok_ = inflateInit2(&z_, 16 + MAX_WBITS) == Z_OK;
    if (!ok_) error_ = "zlib could not start";
  }
  ~tGzipSource() override {
    if (ok_) inflateEnd(&z_);
    std::fclose(file_);
  }

  // Inflates straight into the caller's buffer; input not yet used stays in in_ for the next call.
  // When an error comes up midway, the call returns -1 and does not report the bytes it had
  // already produced.
  long long Read(void* data, std::size_t n) override {
    if (!ok_) return -1;
    if (done_ || n == 0) return 0;
    z_.next_out = static_cast<Bytef*>(data);
    z_.avail_out = uInt(std::min<std::size_t>(n, 1u << 30));
    while (z_.avail_out > 0) {
      if (z_.avail_in == 0 && !Refill()) return -1;
      if (z_.avail_in == 0) {
        // The file ended inside a member.
        if (memberOutput_ > 0 || !atMemberStart_) return Fail("the file ends early (truncated)");
        done_ = true;
        break;
      }
      // Cleared before inflate runs, so running out of input from here on counts as truncation
      // until the member's trailer has been reached.
      atMemberStart_ = false;
      int rc = inflate(&z_, Z_NO_FLUSH);
      memberOutput_ = 1;
      if (rc == Z_STREAM_END) {
        // Another member may follow; anything else after the last member
        // is ignored, as gzip itself does.
        if (z_.avail_in == 0 && !Refill()) return -1;
        if (z_.avail_in >= 2 && z_.next_in[0] == 0x1F && z_.next_in[1] == 0x8B) {
          inflateReset(&z_);
          atMemberStart_ = true;
          memberOutput_ = 0;
          continue;
        }
        // Bytes produced so far are still returned by this call; the next one returns 0.
        done_ = true;
        break;
      }
      if (rc == Z_BUF_ERROR) continue;  // needs input; loop refills
      if (rc != Z_OK) return Fail(std::string("damaged data (") + (z_.msg ? z_.msg : "zlib") + ")");
    }
    return (long long)(n - z_.avail_out);
  }

  double Fraction() const override {
    // Bytes read but not yet inflated do not count: with 256 KB read from a 1024 KB file and 64 KB
    // of that still waiting, the result is 192 / 1024 = 0.1875.
    return size_ > 0 ? double(consumed_ - z_.avail_in) / double(size_) : 1;
  }

private:
  long long Fail(const std::string& why) {
    error_ = why;
    ok_ = false;
    inflateEnd(&z_);
    return -1;
  }
  // Call only when avail_in is 0, because the buffer is overwritten. False means a read error; at
  // the end of the file the result is true with avail_in still 0, which Read tests separately.
  bool Refill() {
    if (eof_) return true;
    std::size_t got = std::fread(in_.data(), 1, in_.size(), file_);
    if (got < in_.size()) {
      if (std::ferror(file_)) {
        Fail("read error");
        return false;
      }
      eof_ = true;
    }
    z_.next_in = in_.data();
    z_.avail_in = uInt(got);
    consumed_ += (long long)got;
    return true;
  }

  std::FILE* file_;
  long long size_ = 0, consumed_ = 0;
  std::vector<Bytef> in_;
  z_stream z_;
  bool ok_ = false, eof_ = false, done_ = false;
  bool atMemberStart_ = true;
  int memberOutput_ = 0;
};

}  // namespace

bool tByteSource::ReadFull(void* data, std::size_t n) {
  auto* p = static_cast<unsigned char*>(data);
  std::size_t done = 0;
  while (done < n) {
    long long got = Read(p + done, n - done);
    if (got < 0) return false;
    if (got == 0) {
      // Reaching the end is no error for Read, so the text is set here, unless the source already
      // gave one.
      if (error_.empty()) error_ = "the file ends early (truncated)";
      return false;
    }
    done += std::size_t(got);
  }
  return true;
}

// Skips by reading and discarding, at most 64 KB at a time, which needs no seeking and so works on
// inflated data too.
bool tByteSource::Skip(std::uint64_t n) {
  std::vector<unsigned char> scratch(std::min<std::uint64_t>(n, 65536));
  while (n > 0) {
    std::size_t step = std::size_t(std::min<std::uint64_t>(n, scratch.size()));
    if (!ReadFull(scratch.data(), step)) return false;
    n -= step;
  }
  return true;
}

std::unique_ptr<tByteSource> OpenPlainSource(const std::string& path, std::string& why) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = "Can't open: " + path;
    return nullptr;
  }
  return std::make_unique<tPlainSource>(f, FileSize(path));
}

bool IsGzipFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char magic[2] = {0, 0};
  bool yes = std::fread(magic, 1, 2, f) == 2 && magic[0] == 0x1F && magic[1] == 0x8B;
  std::fclose(f);
  return yes;
}

std::unique_ptr<tByteSource> OpenGzipSource(const std::string& path, std::string& why) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = "Can't open: " + path;
    return nullptr;
  }
  unsigned char magic[2] = {0, 0};
  if (std::fread(magic, 1, 2, f) != 2 || magic[0] != 0x1F || magic[1] != 0x8B) {
    std::fclose(f);
    why = "not a gzip file: " + path;
    return nullptr;
  }
  // inflate must see the header from its first byte, so the two bytes just tested are read again.
  std::rewind(f);
  return std::make_unique<tGzipSource>(f, FileSize(path));
}

tUnpackResult GunzipInto(const std::string& source, const std::string& outputName,
                         const tUnpackOptions& options) {
  tUnpackResult result;
  std::string why;
  std::unique_ptr<tByteSource> in = OpenGzipSource(source, why);
  if (!in) {
    result.Stop(why);
    return result;
  }
  std::string relative = SafeEntryPath(outputName, why);
  if (relative.empty()) {
    result.Fail(outputName + ": " + why);
    return result;
  }
  std::uint64_t total = 0;
  tEntryWriter out(options, relative, total);
  if (!out.IsOpen()) {
    result.Fail(outputName + ": " + out.Error());
    return result;
  }
  std::vector<unsigned char> chunk(kInputBuffer);
  double shown = 0;
  for (;;) {
    ReportUnpackProgress(options, in->Fraction(), shown);
    long long n = in->Read(chunk.data(), chunk.size());
    if (n < 0) {
      result.Fail(outputName + ": " + in->Error());
      return result;
    }
    // Only a clean end leads on to Commit; damaged or truncated data gave -1 above and returned
    // without it.
    if (n == 0) break;
    if (!out.Write(chunk.data(), std::size_t(n))) {
      result.Fail(outputName + ": " + out.Error());
      return result;
    }
  }
  if (!out.Commit()) {
    result.Fail(outputName + ": " + out.Error());
    return result;
  }
  ++result.filesWritten;
  result.written.push_back(out.Path());
  return result;
}

bool GunzipToFile(const std::string& source, const std::string& destination,
                  std::uint64_t maxBytes, std::string& why) {
  const PathParts parts = SplitPathKeepCase(destination);
  tUnpackOptions options;
  // A bare file name has no folder part and goes to the current folder.
  options.targetFolder = parts.dir.empty() ? "./" : parts.dir;
  options.maxTotalBytes = maxBytes;
  // Nobody is asked here: the caller has already settled that the destination may be replaced.
  options.confirmOverwrite = [](const std::string&) { return true; };
  const tUnpackResult result = GunzipInto(source, parts.name + parts.ext, options);
  // `why` is changed only on failure, and then takes the first problem recorded.
  if (!result.Succeeded()) why = result.problems.empty() ? "failed" : result.problems.front();
  return result.Succeeded();
}

}  // namespace tv
