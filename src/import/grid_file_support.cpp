/*
 * Opens, reads and maps grid files for the readers, and gives a dataset its size before its cells
 * are filled. A reader tests its tInputFile first, because Line uses the stream without checking
 * it. PrepareGrid belongs after the header is parsed and before the first cell is stored.
 */
#include "import/grid_file_support.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/companion_files.h"
#include "core/dem_dataset.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv {

tReadResult RefuseGrid(const std::string& why) {
  LogLine(why);
  return tReadResult::Failed(why);
}

tInputFile::tInputFile(const std::string& path) : f_(std::fopen(path.c_str(), "rb")) {
  // Text grids are read a line at a time from blocks this large.
  if (f_) std::setvbuf(f_, nullptr, _IOFBF, kBlockBytes);
}

bool tInputFile::Line(std::string& line, std::size_t maxLength) {
  // Characters come straight from the stream's block (no lock taken per
  // character: the file is this object's alone).
  line.clear();
  // False only when nothing is left to read: a last line without a line end still returns true,
  // and the call after it returns false.
  int c = getc_unlocked(f_);
  if (c == EOF) return false;
  while (c != EOF && c != '\n' && c != '\r') {
    if (line.size() < maxLength) line.push_back(char(c));
    c = getc_unlocked(f_);
  }
  // The character after a CR is taken only if it is LF, else put back: "a\rb" gives "a" then "b",
  // and "a\r\nb" gives the same two lines.
  if (c == '\r') {
    int d = getc_unlocked(f_);
    if (d != '\n' && d != EOF) std::ungetc(d, f_);
  }
  return true;
}

std::string CompanionPath(const std::string& path, const std::string& ext) {
  const PathParts kept = SplitPathKeepCase(path);
  const std::string found = CompanionFile(kept.dir, kept.name, ext, kept.ext);
  return FileExists(found) ? found : "";
}

tMappedFile::tMappedFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    // The mapping outlives the descriptor, which is closed whether or not this works; the
    // destructor unmaps it.
    void* p = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      data_ = static_cast<const char*>(p);
      size_ = std::size_t(st.st_size);
      ::madvise(p, size_, MADV_SEQUENTIAL);
    }
  }
  ::close(fd);
}

tMappedFile::~tMappedFile() {
  if (data_) ::munmap(const_cast<char*>(data_), size_);
}

bool WantGrid() { return Flags().readGrid; }

tReadResult PrepareGrid(tDEMDataSet& dem, long long cols, long long rows, int minCount) {
  // These bounds also keep the casts to 16 bits below from changing a count.
  if (cols < minCount || rows < minCount || cols > kMaxDEMColumns || rows > kMaxDEMRows)
    return RefuseGrid("Grid of " + IntToText(cols) + " by " + IntToText(rows) +
                      " points is outside " + IntToText(minCount) + " to " + IntToText(kMaxDEMColumns));
  dem.DEMHeader.ColCount = std::int16_t(cols);
  dem.DEMHeader.RowCount = std::int16_t(rows);
  if (WantGrid() && !dem.AllocateGrid()) return tReadResult::Failed("DEM too large to load");
  return tReadResult::Loaded();
}

}  // namespace tv
