// Small pieces every binary and text grid reader of this folder shares: a
// refusal that reaches the loader's message, an owned FILE, exact reads, and
// the companion file of a data file (same path and name, another extension).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

// Logs why a file was refused and returns it as a failed result (the loader
// shows the reason with the file name).
tReadResult RefuseGrid(const std::string& why);

class tInputFile {
public:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  explicit tInputFile(const std::string& path);
  ~tInputFile() {
    if (f_) std::fclose(f_);
  }
  tInputFile(const tInputFile&) = delete;
  tInputFile& operator=(const tInputFile&) = delete;
  explicit operator bool() const { return f_ != nullptr; }
  std::FILE* get() const { return f_; }
  bool Read(void* buf, std::size_t n) { return std::fread(buf, 1, n, f_) == n; }
  bool Seek(long long offset) { return fseeko(f_, off_t(offset), SEEK_SET) == 0; }
  // One text line without its end (CR, LF or CRLF); false at the end of the
  // file. Lines longer than `maxLength` are cut (the rest is skipped).
  bool Line(std::string& line, std::size_t maxLength = 65536);

private:
  std::FILE* f_;
};

// A whole file mapped read-only (no copy of large text grids); empty when
// the file cannot be mapped or is empty.
class tMappedFile {
public:
  explicit tMappedFile(const std::string& path);
  ~tMappedFile();
  tMappedFile(const tMappedFile&) = delete;
  tMappedFile& operator=(const tMappedFile&) = delete;
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {data_, size_}; }

private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

// The file beside `path` with the extension `ext` (e.g. ".DAT"), found
// whatever its case; empty when there is none.
std::string CompanionPath(const std::string& path, const std::string& ext);

// Sets the dataset's name, file and grid size, and allocates the grid unless
// only the header is wanted. Refuses sizes outside minCount..8401.
// Returns Loaded when the grid is ready, else the refusal.
tReadResult PrepareGrid(tDEMDataSet& dem, long long cols, long long rows, int minCount = 2);

// Whether the grid is to be read (Flags().readGrid).
bool WantGrid();

}  // namespace tv
