/*
 * Turns archive entry names into paths under a target folder and writes each entry there through a
 * temporary file. A name goes through SafeEntryPath first; its result is what the tEntryWriter
 * constructor expects, which makes the folders and opens the temporary file. Write then collects
 * bytes in a buffer, and Commit flushes, closes and renames. The first error text stops later
 * Write and Commit calls, and the destructor removes whatever was not renamed. The byte total
 * belongs to the caller, so one cap can span many entries.
 */
#include "import/unpack_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/paths.h"
#include "shell/temp_files.h"

namespace tv {

namespace {

constexpr std::size_t kWriteBuffer = 1 << 20;

// The target folder with its slash; an empty target is the current folder.
std::string TargetWithSlash(const std::string& folder) {
  return WithSlash(folder.empty() ? std::string(".") : folder);
}

}  // namespace

// Hands out a reference to one static value: assigning to it changes the cap of options built
// afterwards, while existing ones keep theirs.
std::uint64_t& DefaultUnpackLimit() {
  static std::uint64_t limit = kDefaultUnpackCap;
  return limit;
}

void ReportUnpackProgress(const tUnpackOptions& options, double fraction, double& last) {
  // `last` moves only when a report is made, so small steps add up: from 0, 0.006 is silent and
  // 0.012 is reported.
  if (!options.progress || fraction < last + 0.01) return;
  last = fraction;
  options.progress(fraction);
}

std::string ByteCountText(std::uint64_t n) { return std::to_string(n) + " bytes"; }

std::string SafeEntryPath(const std::string& entryName, std::string& why) {
  if (entryName.empty()) {
    why = "empty name";
    return "";
  }
  if (entryName[0] == '/' || entryName[0] == '\\') {
    why = "absolute name refused";
    return "";
  }
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&]() -> bool {
    if (part.empty() || part == ".") {
      part.clear();
      return true;
    }
    if (part == "..") {
      why = "name climbs out of the target folder";
      return false;
    }
    parts.push_back(part);
    part.clear();
    return true;
  };
  // Unsigned, so that bytes from 0x80 up (UTF-8 names) do not count as negative and fall under the
  // control character test.
  for (unsigned char c : entryName) {
    if (c == '/' || c == '\\') {
      if (!flush()) return "";
      continue;
    }
    if (c < 0x20 || c == 0x7F) {
      why = "control character in name";
      return "";
    }
    // Only a single letter at the start of the path counts: "C:x" is refused, "ab:c" and "dir/C:x"
    // pass.
    if (c == ':' && parts.empty() && part.size() == 1 &&
        ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'))) {
      why = "drive letter refused";
      return "";
    }
    part += char(c);
  }
  // The last part has no separator after it; without this call "a/b" would lose "b" and a final
  // ".." would go unchecked.
  if (!flush()) return "";
  if (parts.empty()) {
    why = "empty name";
    return "";
  }
  std::string out;
  for (const auto& p : parts) {
    if (p.size() > 255) {
      why = "name part too long";
      return "";
    }
    out += out.empty() ? p : "/" + p;
  }
  return out;
}

bool MakeFoldersInside(const std::string& target, const std::string& relativeFolder,
                       std::string& why) {
  std::string path = TargetWithSlash(target);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    // The target itself is the user's choice: made with its parents.
    std::string sofar;
    // mkdir fails harmlessly for parents that exist, so its result is ignored and the stat
    // afterwards decides.
    for (std::size_t i = 0; i < path.size(); ++i) {
      sofar += path[i];
      if (path[i] == '/' && sofar.size() > 1) mkdir(sofar.c_str(), 0777);
    }
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      why = "cannot create folder " + path;
      return false;
    }
  } else if (!S_ISDIR(st.st_mode)) {
    why = path + " is not a folder";
    return false;
  }
  std::size_t start = 0;
  while (start < relativeFolder.size()) {
    std::size_t end = relativeFolder.find('/', start);
    if (end == std::string::npos) end = relativeFolder.size();
    path += relativeFolder.substr(start, end - start) + "/";
    start = end + 1;
    // The slash is cut off because lstat on "link/" would follow the link and report the folder
    // behind it.
    if (lstat(path.substr(0, path.size() - 1).c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        why = "not a real folder: " + path;
        return false;
      }
      continue;
    }
    // EEXIST means something appeared since the lstat above; the next check finds out whether it
    // is a folder.
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
      why = "cannot create folder " + path + ": " + std::strerror(errno);
      return false;
    }
    if (lstat(path.substr(0, path.size() - 1).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      why = "not a real folder: " + path;
      return false;
    }
  }
  return true;
}

tEntryWriter::tEntryWriter(const tUnpackOptions& options, const std::string& relativePath,
                           std::uint64_t& totalWritten)
    : options_(options), total_(totalWritten) {
  const std::size_t slash = relativePath.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : relativePath.substr(0, slash);
  if (!MakeFoldersInside(options.targetFolder, folder, error_)) return;
  path_ = TargetWithSlash(options.targetFolder) + relativePath;
  struct stat st {};
  // lstat also finds a link whose target is gone, so that counts as an existing file too.
  if (lstat(path_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error_ = "a folder of that name exists";
      return;
    }
    if (!options.confirmOverwrite || !options.confirmOverwrite(path_)) {
      keptExisting_ = true;
      error_ = "file exists and was not replaced";
      return;
    }
  }
  std::string dir = TargetWithSlash(options.targetFolder) + folder;
  // In the destination's own folder, because rename cannot cross file systems. mkstemp overwrites
  // the X's in place.
  temp_ = WithSlash(dir) + ".tolvane-part-XXXXXX";
  fd_ = mkstemp(temp_.data());
  if (fd_ < 0) {
    error_ = std::string("cannot create a file in ") + dir + ": " + std::strerror(errno);
    temp_.clear();
    return;
  }
  RememberTempFile(temp_);
  // An ordinary user file: the archive's own mode bits (exec, setuid) are
  // never applied.
  mode_t mask = umask(0);
  umask(mask);
  // mkstemp creates the file as 0600; with a umask of 022 this makes it 0644.
  fchmod(fd_, 0666 & ~mask);
  buffer_.reserve(kWriteBuffer);
}

tEntryWriter::~tEntryWriter() {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    ForgetTempFile(temp_);
  }
}

bool tEntryWriter::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = std::string("write error: ") + std::strerror(errno);
      return false;
    }
    done += std::size_t(n);
  }
  buffer_.clear();
  return true;
}

bool tEntryWriter::Write(const void* data, std::size_t n) {
  if (fd_ < 0 || !error_.empty()) return false;
  // Compares with the room left, since total_ + n could wrap around. With a cap of 100 and 90
  // written, 10 more pass and 11 fail.
  if (n > options_.maxTotalBytes - std::min(total_, options_.maxTotalBytes)) {
    error_ = "output exceeds the limit of " + ByteCountText(options_.maxTotalBytes);
    return false;
  }
  total_ += n;
  const auto* p = static_cast<const unsigned char*>(data);
  if (buffer_.size() + n > kWriteBuffer && !Flush()) return false;
  // The buffer is empty here: anything in it would have pushed the sum over kWriteBuffer and been
  // flushed above.
  if (n >= kWriteBuffer) {
    buffer_.assign(p, p + n);
    return Flush();
  }
  buffer_.insert(buffer_.end(), p, p + n);
  return true;
}

bool tEntryWriter::Commit(std::time_t modified, bool readOnly) {
  if (fd_ < 0 || !error_.empty()) return false;
  if (!Flush()) return false;
  if (readOnly) {
    struct stat st {};
    // Keeps the read bits only: 0644 becomes 0444.
    if (fstat(fd_, &st) == 0) fchmod(fd_, st.st_mode & 0666 & ~mode_t(0222));
  }
  // close can report a delayed write error, so it comes before the rename. Resetting fd_ keeps the
  // destructor from closing it twice.
  if (close(fd_) != 0) {
    fd_ = -1;
    error_ = std::string("write error: ") + std::strerror(errno);
    return false;
  }
  fd_ = -1;
  // rename replaces a link at the destination instead of writing through it.
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
    error_ = std::string("cannot rename into place: ") + std::strerror(errno);
    return false;
  }
  ForgetTempFile(temp_);
  temp_.clear();
  if (modified > 0) {
    struct timespec times[2];
    times[0].tv_sec = modified;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    // The result is ignored: the entry is already in place, and a file time that cannot be set
    // does not fail it.
    utimensat(AT_FDCWD, path_.c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
  return true;
}

}  // namespace tv
