// Writes a file beside its target under a temporary name and renames it into
// place on Commit(), so that a writer that stops half-way (a No to a later
// question, a full disk) leaves the old file intact. Destroying an
// uncommitted AtomicFile removes the temporary file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace tv {

class AtomicFile {
public:
  explicit AtomicFile(std::string target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  std::FILE* Stream() { return file_; }
  bool Write(const void* data, std::size_t n);
  bool Write(const std::string& s) { return Write(s.data(), s.size()); }
  // Flushes, closes and renames into place. False (temporary removed) when
  // any write or the rename failed.
  bool Commit();
  // Whether Commit first waits until the data is on the disk (the default).
  // Without it the file still appears whole or not at all, but a system
  // crash soon after may lose it: for large files that can be made again.
  void SetSync(bool on) { sync_ = on; }
  const std::string& Target() const { return target_; }
  const std::string& Error() const { return error_; }

private:
  std::string target_, temp_, error_;
  std::FILE* file_ = nullptr;
  static constexpr std::size_t kBufferSize = std::size_t(1) << 20;
  std::unique_ptr<char[]> buffer_;  // the stream's buffer; the stream is closed first
  bool failed_ = false;
  bool sync_ = true;
};

// Whole-file helpers.
bool ReadWholeFile(const std::string& path, std::string& out);
bool WriteFileAtomically(const std::string& path, const std::string& data);

}  // namespace tv
