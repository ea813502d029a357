// What every archive extractor shares: the limits of one unpacking, the
// check that turns an entry name into a path inside the target folder, and
// the writing of one entry under a temporary name that only a complete,
// verified entry turns into the real file.
//
// An archive is hostile until proven otherwise: its names may climb out of
// the target ("..", absolute names, drive letters, backslashes), its links
// may point anywhere, its sizes may lie and its data may expand a
// thousandfold. Nothing here follows a link, creates one, or applies the
// archive's permission bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// The output of one archive stops here unless told otherwise.
constexpr std::uint64_t kDefaultUnpackCap = 4ull << 30;  // 4 GiB

// The cap new unpackings start from; tests lower it to try the bombs
// through the loader. Not a setting: nothing stores it.
std::uint64_t& DefaultUnpackLimit();

struct tUnpackOptions {
  std::string targetFolder;  // where the entries go; created when missing
  std::uint64_t maxTotalBytes = DefaultUnpackLimit();
  // Asked for an entry whose file already exists (path as written); true
  // replaces it. Without one an existing file is kept and the entry fails.
  std::function<bool(const std::string& path)> confirmOverwrite;
  // Told how far through the archive the unpacking is (0..1), at most once
  // per percent; optional.
  std::function<void(double fraction)> progress;
  // Told of each step of an extraction that reports entry by entry: the
  // ZIP report codes Starting and AllCompleted with the archive's name,
  // FileStarting, FileSkipped, FileCompleted and FileFailed with the
  // entry's; optional.
  std::function<void(int event, const std::string& name)> entryEvent;
};

// Calls options.progress when `fraction` moved a percent past `last`.
void ReportUnpackProgress(const tUnpackOptions& options, double fraction, double& last);

// What became of one archive.
struct tUnpackResult {
  int filesWritten = 0;
  int entriesFailed = 0;       // skipped or failed entries
  bool stopped = false;        // the archive itself could not be read to its end
  int code = 0;                // ZIP report code of a stop (0 otherwise)
  std::vector<std::string> written;   // full paths, in archive order
  std::vector<std::string> problems;  // one line per failed entry or stop
  bool Succeeded() const { return entriesFailed == 0 && !stopped; }
  void Fail(const std::string& line) {
    ++entriesFailed;
    problems.push_back(line);
  }
  void Stop(const std::string& line, int stopCode = 0) {
    stopped = true;
    code = stopCode;
    problems.push_back(line);
  }
};

// The entry name as a relative path of plain components joined by '/':
// split on both '/' and '\', "." and empty parts dropped. Empty, with the
// reason, for absolute names, drive letters, ".." parts and control
// characters.
std::string SafeEntryPath(const std::string& entryName, std::string& why);

// Creates `relativeFolder` (a SafeEntryPath result) inside `target`, one
// level at a time, refusing any level that exists as something other than a
// real folder (a link above all). Empty `relativeFolder` checks the target.
bool MakeFoldersInside(const std::string& target, const std::string& relativeFolder,
                       std::string& why);

// One entry being written: a temporary file beside its destination that
// Commit renames into place. Destroying it uncommitted removes the
// temporary file, so a failed entry leaves nothing behind. Every byte
// passes the archive's total cap.
class tEntryWriter {
public:
  // `relativePath` from SafeEntryPath. Check IsOpen and Error afterwards.
  tEntryWriter(const tUnpackOptions& options, const std::string& relativePath,
               std::uint64_t& totalWritten);
  ~tEntryWriter();
  tEntryWriter(const tEntryWriter&) = delete;
  tEntryWriter& operator=(const tEntryWriter&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // False when the write failed or the cap is reached (Error says which).
  bool Write(const void* data, std::size_t n);
  // Renames into place and sets the modification time when given (> 0);
  // `readOnly` takes the write permission away (nothing else of the
  // archive's permissions is ever applied).
  bool Commit(std::time_t modified = 0, bool readOnly = false);
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }
  // True when the refusal was the existing file being kept.
  bool KeptExisting() const { return keptExisting_; }

private:
  bool Flush();
  const tUnpackOptions& options_;
  std::uint64_t& total_;
  std::string path_, temp_, error_;
  int fd_ = -1;
  bool keptExisting_ = false;
  std::vector<unsigned char> buffer_;
};

// The text of a byte count for messages: "67108864 bytes".
std::string ByteCountText(std::uint64_t n);

}  // namespace tv
