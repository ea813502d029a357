/*
 * Maps a regular file into memory and keeps pointer, size and open flag in step, with Open closing
 * any earlier mapping first. An empty file is open with a null pointer, so the flag, not the
 * pointer, tells whether Open worked.
 */
#include "shell/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

bool tMappedFile::Open(const std::string& path, bool readAhead) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // A folder can also be opened for reading, so the type is checked before the size is used.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  size_ = std::size_t(st.st_size);
  // mmap refuses a length of zero.
  if (size_ > 0) {
    void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | (readAhead ? MAP_POPULATE : 0), fd, 0);
    if (p == MAP_FAILED) {
      ::close(fd);
      size_ = 0;
      return false;
    }
    data_ = static_cast<const std::uint8_t*>(p);
  }
  ::close(fd);
  open_ = true;
  return true;
}

void tMappedFile::Release(std::uint64_t offset, std::uint64_t length) const {
  if (!data_ || !Holds(offset, length) || length == 0) return;
  // The mapping is private and never written: its pages are the file's,
  // so dropping them loses nothing.
  static const std::uint64_t page = std::uint64_t(::sysconf(_SC_PAGESIZE));
  // madvise needs a page-aligned start: with 4096-byte pages, offset 5000 is rounded down to 4096.
  const std::uint64_t first = offset / page * page, end = offset + length;
  ::madvise(const_cast<std::uint8_t*>(data_) + first, std::size_t(end - first), MADV_DONTNEED);
}

void tMappedFile::Close() {
  if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  open_ = false;
}

}  // namespace tv
