// ZIP archives: the central directory is found from the end of the file,
// checked against the file, and each entry is streamed from its local
// header: stored, shrunk and imploded entries through the program's own
// decoders, deflated ones through zlib (data descriptors; a self-extracting
// stub before the first entry). Sizes and CRC-32 are checked against the
// directory as the data flow; other methods and encrypted entries are
// skipped with their report codes. A file keeps the entry's time (the
// extended timestamp when present, else the DOS date and time) and, of its
// permissions, only whether it is read-only.
#pragma once

#include <string>

#include "import/unpack_target.h"

namespace tv {

// Report codes of the extraction (events and results).
namespace zip_code {
constexpr int OK = 0, CRCError = -1, WriteError = -2, ReadError = -3, BadLocalHeader = -4,
              MethodNotSupported = -6, Encrypted = -7, BadCentralDirectory = -9,
              NoMoreEntries = -10, FileError = -11, NotAZipFile = -12, HeaderTooLarge = -13,
              CannotOpen = -14, SeriousError = -100, MissingParameter = -500;
constexpr int Starting = -1004, FileStarting = -1000, FileSkipped = -1001,
              FileCompleted = -1002, FileFailed = -1003, AllCompleted = -1005;
}  // namespace zip_code

// Whether `name` matches `mask` ("*" and "?", ignoring case; "" and "*.*"
// match everything).
bool ZipMaskMatches(const std::string& mask, const std::string& name);

// Extracts the entries of `archive` matching `mask` into
// options.targetFolder. result.code is 0, or the code that stopped the run
// (-500 empty name, -12 not a ZIP file, -9 inconsistent directory, -14
// cannot open, -3/-4 damaged entries); per-entry failures (-1 CRC, -2
// write, -6 method, -7 encrypted, sizes beyond the cap) are listed in
// result.problems with their code, and the run goes on (-13 for a local
// header whose name and extra field run past the end of the file).
tUnpackResult UnzipFile(const std::string& archive, const tUnpackOptions& options,
                        const std::string& mask = "*.*");

}  // namespace tv
