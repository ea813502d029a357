// A whole file mapped read-only into memory. Readers of binary formats bound
// every access by Size(), so a lying offset or count is caught before any
// byte is touched; an empty or missing file maps to nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tv {

class tMappedFile {
public:
  tMappedFile() = default;
  explicit tMappedFile(const std::string& path, bool readAhead = false) { Open(path, readAhead); }
  ~tMappedFile() { Close(); }
  tMappedFile(const tMappedFile&) = delete;
  tMappedFile& operator=(const tMappedFile&) = delete;

  // False when the file cannot be opened or mapped (an empty file opens
  // with Size() 0). `readAhead` reads the whole file in at once, for
  // readers that will touch every byte.
  bool Open(const std::string& path, bool readAhead = false);
  void Close();
  bool IsOpen() const { return open_; }
  const std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  // Whether [offset, offset + length) lies inside the file.
  bool Holds(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  // Gives back the memory of the pages spanning [offset, offset + length)
  // once a reader is done with them; the bytes stay readable (touched
  // again, they are read from the file again).
  void Release(std::uint64_t offset, std::uint64_t length) const;

private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool open_ = false;
};

}  // namespace tv
