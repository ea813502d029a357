#include "shell/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tv {

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
  std::string templ = target_ + ".tmp-XXXXXX";
  int fd = mkstemp(templ.data());
  if (fd < 0) {
    error_ = std::strerror(errno);
    return;
  }
  // mkstemp creates 0600; a DEM file is an ordinary user file.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  temp_ = templ;
  file_ = fdopen(fd, "wb");
  if (!file_) {
    error_ = std::strerror(errno);
    close(fd);
    unlink(temp_.c_str());
    temp_.clear();
    return;
  }
  // Writers hand over a value or a column at a time; a large buffer turns
  // that into a few large writes instead of thousands of page-sized ones.
  // (The C library ignores a size given without a buffer.) The buffer is
  // left uninitialised: writers of large blocks pass it by, and its pages
  // are then never touched.
  buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
}

AtomicFile::~AtomicFile() {
  if (file_) std::fclose(file_);
  if (!temp_.empty()) unlink(temp_.c_str());
}

bool AtomicFile::Write(const void* data, std::size_t n) {
  if (!file_ || failed_) return false;
  if (n && std::fwrite(data, 1, n, file_) != n) {
    failed_ = true;
    error_ = std::strerror(errno);
  }
  return !failed_;
}

bool AtomicFile::Commit() {
  if (!file_) return false;
  bool ok = !failed_ && std::fflush(file_) == 0 && !std::ferror(file_);
  if (ok && sync_ && fsync(fileno(file_)) != 0) ok = false;
  if (!ok && error_.empty()) error_ = std::strerror(errno);
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    error_ = std::strerror(errno);
  }
  file_ = nullptr;
  if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
    ok = false;
    error_ = std::strerror(errno);
  }
  if (ok) {
    temp_.clear();
  } else {
    unlink(temp_.c_str());
    temp_.clear();
  }
  return ok;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& data) {
  AtomicFile f(path);
  return f.Write(data) && f.Commit();
}

}  // namespace tv
